// Renders an SPC image with game-music-emu and with our machine the same way: 32 kHz,
// silence detection and play limit off, the same chunk size (both cores catch the DSP up
// at the end of each chunk, which decides when CPU writes to sample or echo memory are
// seen).
#pragma once
#include <gme/gme.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reference_level.h"
#include "spc_machine.h"
#include "stream_compare.h"

struct RenderResult {
    std::vector<int16_t> samples;  // interleaved stereo
    std::string error;             // empty when the image was accepted
    size_t ended_at_frame = 0;     // where the reference declared the track over (0: never)
};

constexpr size_t kRenderChunkFrames = 1024;

inline RenderResult render_reference(const std::vector<uint8_t>& image, size_t frames) {
    RenderResult r;
    Music_Emu* emu = nullptr;
    if (const char* err =
            gme_open_data(image.data(), static_cast<long>(image.size()), &emu, 32000)) {
        r.error = err;
        return r;
    }
    std::unique_ptr<Music_Emu, void (*)(Music_Emu*)> owner(emu, gme_delete);
    gme_ignore_silence(emu, 1);
    gme_set_autoload_playback_limit(emu, 0);
    if (const char* err = gme_start_track(emu, 0)) {
        r.error = err;
        return r;
    }
    r.samples.resize(frames * 2);
    for (size_t done = 0; done < frames; done += kRenderChunkFrames) {
        const size_t n = std::min(kRenderChunkFrames, frames - done);
        if (const char* err = gme_play(emu, static_cast<int>(n * 2), &r.samples[done * 2])) {
            r.error = err;
            r.samples.resize(done * 2);
            return r;
        }
        if (gme_track_ended(emu)) {
            // What it produced after giving up on the track is not emulation.
            r.ended_at_frame = done;
            r.samples.resize(done * 2);
            return r;
        }
    }
    return r;
}

inline RenderResult render_ours(const std::vector<uint8_t>& image, size_t frames) {
    RenderResult r;
    auto machine = std::make_unique<SpcMachine>();
    // The reference departs from the hardware in MUL YA's Z flag, in its image of the mapped
    // boot ROM (which its DSP sees too) and in making no read before a store to the DSP data
    // port; those are reproduced so the test measures all the rest.
    machine->set_reference_quirks(true);
    if (!machine->load_snapshot(image.data(), image.size())) {
        r.error = "not a complete SPC snapshot";
        return r;
    }
    r.samples.resize(frames * 2);
    for (size_t done = 0; done < frames; done += kRenderChunkFrames) {
        const size_t n = std::min(kRenderChunkFrames, frames - done);
        machine->render(&r.samples[done * 2], n);
    }
    apply_reference_level(r.samples);
    return r;
}

// Both renders of an image and how ours differs; `error` names a side that refused it.
struct ReferenceComparison {
    std::string error;
    size_t reference_ended_at_frame = 0;
    StreamDifference difference;
};

inline ReferenceComparison compare_with_reference(const std::vector<uint8_t>& image,
                                                  size_t frames) {
    ReferenceComparison c;
    const RenderResult expected = render_reference(image, frames);
    const RenderResult actual = render_ours(image, frames);
    if (!expected.error.empty() || !actual.error.empty())
        c.error = "reference: " + expected.error + "; ours: " + actual.error;
    c.reference_ended_at_frame = expected.ended_at_frame;
    c.difference = compare_streams(expected.samples, actual.samples);
    return c;
}
