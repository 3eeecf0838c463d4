#include "song_render.h"

#include <cmath>
#include <memory>
#include <vector>

#include "pcm_file.h"
#include "snesapu_core.h"
#include "spc_machine.h"

namespace {

constexpr size_t kChunkFrames = 4096;
constexpr uint64_t kTicksPerMs = 64;

// Song lengths in ticks, held to the library's 32-bit range (about 18 hours).
uint32_t ticks_of_ms(uint64_t ms) {
    const uint64_t ticks = ms * kTicksPerMs;
    return ticks > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(ticks);
}

uint64_t ms_of_seconds(double seconds) {
    return uint64_t(std::llround(seconds * 1000));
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

// Play and fade lengths in ms handed to the library; none when --seconds is given alone.
bool song_length(const RenderOptions& o, const SpcInput& spc, uint64_t& play_ms,
                 uint64_t& fade_ms) {
    if (o.seconds_given) {
        if (!o.fade_given) return false;
        fade_ms = ms_of_seconds(o.fade);
        play_ms = ms_of_seconds(o.seconds) - fade_ms;
        return true;
    }
    play_ms = spc.play_ms;
    fade_ms = o.fade_given ? ms_of_seconds(o.fade) : spc.fade_ms;
    return true;
}

}  // namespace

bool plan_song_render(const RenderOptions& options, const std::string& input,
                      const std::string& output, SongRender& song, std::string& error) {
    song.input = input;
    song.output = output;
    if (!load_spc_input(input, song.spc, error)) return false;
    if (song.spc.image.size() < kSpcImageSize) {
        error = input + ": not a usable SPC snapshot";
        return false;
    }
    // Lengths are song time; at another speed the same song takes more or fewer frames.
    const double frames_per_ms = options.rate / 1000.0 * 65536.0 / options.speed;
    uint64_t play_ms = 0, fade_ms = 0;
    if (options.seconds_given)
        song.frames = uint64_t(std::llround(options.seconds * 1000 * frames_per_ms));
    else if (song_length(options, song.spc, play_ms, fade_ms))
        song.frames = uint64_t(std::llround(double(play_ms + fade_ms) * frames_per_ms));
    return true;
}

bool render_song(const RenderOptions& options, const SongRender& song,
                 const std::function<void(uint64_t done)>& progress, std::string& error) {
    auto apu = std::make_unique<SnesApu>();
    // Before the load: the switch decides what the load itself leaves under the boot ROM.
    apu->set_reference_mode(options.reference_quirks);
    if (!apu->load_spc(song.spc.image.data())) {
        error = song.input + ": not a usable SPC snapshot";
        return false;
    }
    configure(*apu, options);
    uint64_t play_ms, fade_ms;
    if (song_length(options, song.spc, play_ms, fade_ms))
        apu->set_length(ticks_of_ms(play_ms), ticks_of_ms(fade_ms));

    PcmFile out;
    if (!out.open(song.output, options.raw, options.rate, options.channels, options.bits,
                  song.frames, error))
        return false;
    const size_t frame_bytes =
        size_t(options.channels) * size_t(options.bits < 0 ? -options.bits : options.bits) / 8;
    std::vector<uint8_t> chunk(kChunkFrames * frame_bytes);
    for (uint64_t done = 0; done < song.frames;) {
        const uint64_t left = song.frames - done;
        const size_t n = size_t(left < kChunkFrames ? left : kChunkFrames);
        apu->render(chunk.data(), uint32_t(n));
        if (!out.write(chunk.data(), n * frame_bytes, error)) return false;
        done += n;
        progress(done);
    }
    return out.commit(error);
}
