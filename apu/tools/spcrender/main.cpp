// spcrender [options] IN.spc OUT.wav: renders an SPC file with the emulation library core,
// with every output format and option the library offers.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "pcm_file.h"
#include "progress_bar.h"
#include "render_options.h"
#include "snesapu_core.h"
#include "spc_machine.h"
#include "spc_input.h"

namespace {

constexpr size_t kChunkFrames = 4096;
constexpr uint64_t kTicksPerMs = 64;

// Song lengths in ticks, held to the library's 32-bit range (about 18 hours).
uint32_t ticks_of_ms(uint64_t ms) {
    const uint64_t ticks = ms * kTicksPerMs;
    return ticks > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(ticks);
}

int fail(const std::string& message) {
    std::fprintf(stderr, "spcrender: %s\n", message.c_str());
    return 1;
}

// Hands every output and emulation option to the library, as the player does.
void configure(SnesApu& apu, const RenderOptions& o) {
    apu.set_options(o.hq ? 3 : 1, o.channels, o.bits, int(o.rate), o.interpolation, o.option_bits);
    apu.set_speed(o.speed);
    apu.set_pitch_base(o.pitch);
    apu.set_separation(o.separation);
    apu.set_feedback_crosstalk(o.feedback);
    apu.set_amp(o.amp);
    for (int v = 0; v < 8; ++v) {
        uint8_t& flags =
            apu.voice_records()[v * VoiceRecordLayout::kSize + VoiceRecordLayout::kFlags];
        flags = uint8_t((flags & ~VoiceRecordLayout::kMuted) | ((o.mute >> v) & 1));
    }
}

}  // namespace

int main(int argc, char** argv) {
    RenderOptions options;
    std::string error;
    if (!parse_render_options(argc, argv, options, error)) {
        std::fprintf(stderr, "spcrender: %s\n%s", error.c_str(), render_usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(render_usage().c_str(), stdout);
        return 0;
    }

    SpcInput input;
    if (!load_spc_input(options.input, input, error)) return fail(error);

    if (input.image.size() < kSpcImageSize)
        return fail(options.input + ": not a usable SPC snapshot");
    auto apu = std::make_unique<SnesApu>();
    // Before the load: the switch decides what the load itself leaves under the boot ROM.
    apu->set_reference_mode(options.reference_quirks);
    if (!apu->load_spc(input.image.data()))
        return fail(options.input + ": not a usable SPC snapshot");
    configure(*apu, options);

    // Lengths are song time; at another speed the same song takes more or fewer frames.
    const double frames_per_ms = options.rate / 1000.0 * 65536.0 / options.speed;
    uint64_t frames;
    if (options.seconds_given) {
        frames = uint64_t(std::llround(options.seconds * 1000 * frames_per_ms));
        if (options.fade_given) {
            const uint64_t fade_ms = uint64_t(std::llround(options.fade * 1000));
            const uint64_t play_ms = uint64_t(std::llround(options.seconds * 1000)) - fade_ms;
            apu->set_length(ticks_of_ms(play_ms), ticks_of_ms(fade_ms));
        }
    } else {
        const uint64_t fade_ms =
            options.fade_given ? uint64_t(std::llround(options.fade * 1000)) : input.fade_ms;
        frames = uint64_t(std::llround(double(input.play_ms + fade_ms) * frames_per_ms));
        apu->set_length(ticks_of_ms(input.play_ms), ticks_of_ms(fade_ms));
    }

    PcmFile out;
    if (!out.open(options.output, options.raw, options.rate, options.channels, options.bits, frames,
                  error))
        return fail(error);

    ProgressBar progress(frames);
    const size_t frame_bytes =
        size_t(options.channels) * size_t(options.bits < 0 ? -options.bits : options.bits) / 8;
    std::vector<uint8_t> chunk(kChunkFrames * frame_bytes);
    for (uint64_t done = 0; done < frames;) {
        const size_t n = size_t(frames - done < kChunkFrames ? frames - done : kChunkFrames);
        apu->render(chunk.data(), uint32_t(n));
        if (!out.write(chunk.data(), n * frame_bytes, error)) return fail(error);
        done += n;
        progress.update(done);
    }
    progress.finish();
    if (!out.commit(error)) return fail(error);
    return 0;
}
