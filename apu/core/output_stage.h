// Everything between the DSP's 32 kHz stereo output and the caller's buffer: stereo
// separation and the analog model at the DSP rate, rate conversion, channel swap and phase inversion, amplification, the song fade, output
// peaks, and the final encoding with clipping.
//
// With the hardware's own settings (32 kHz, 16-bit stereo, speed 1, separation 0x8000,
// amp 0x10000, no options) the DSP samples pass through unchanged.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analog_filter.h"
#include "rate_converter.h"
#include "sample_format.h"
#include "song_fade.h"

struct OutputSettings {
    int channels = 2;
    SampleFormat format = SampleFormat::S16;
    uint32_t rate = 32000;
    ConverterQuality quality = ConverterQuality::Fast;
    bool analog = false;
    bool invert_phase = false;
    bool swap_stereo = false;
    uint32_t separation = 0x8000;  // 0 mono, 0x8000 as recorded, 0x10000 side signal doubled
    uint32_t amp = 0x10000;        // 16.16 gain
    uint32_t speed = 0x10000;      // 16.16: song time (ticks, fade) per output time
};

// Produces the DSP's stereo stream on demand.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    virtual void render(int16_t* stereo, size_t frames) = 0;
    // Whether the frames rendered from now on are heard; unheard frames may be anything, as
    // long as the source's own state stays exact.
    virtual void set_heard(bool) {}
};

class OutputStage {
public:
    OutputStage();

    // New settings take effect from the next frame; the converter starts afresh only when
    // the rate or the quality changed.
    void configure(const OutputSettings& settings);
    const OutputSettings& settings() const { return settings_; }

    // Start of a song: no history, tick 0, no fade.
    void restart();

    SongFade& fade() { return fade_; }
    // Gain of amplification and fade on the next frame: the loudest a voice is heard from here
    // on, as the fade only falls.
    double gain_ahead() const { return settings_.amp / 65536.0 * fade_.gain(elapsed_); }

    // Renders `frames` output frames into `out` (in the configured format; null discards).
    void render(FrameSource& source, void* out, size_t frames);

    // Plays on by `ticks` of song time, discarding the output. Every state (converter,
    // filters, ticks) ends where rendering would leave it; `fast` only leaves out computing
    // what is never heard: the converter's outputs, gain, fade, peaks.
    void skip(FrameSource& source, uint64_t ticks, bool fast = false);

    size_t frame_bytes() const;

    // Live values handed out by address: the 64 kHz tick counter (wraps) and the highest
    // left and right output levels since the caller last cleared them, on the 16-bit scale
    // and before clipping (so above 32768 when the output clips).
    uint32_t* tick_counter() { return &tick_; }
    uint32_t* peaks() { return peaks_; }
    uint64_t elapsed_ticks() const { return elapsed_; }

private:
    void produce(FrameSource& source, float* stereo, size_t frames);
    void render_unheard(FrameSource& source, size_t frames);
    void shape_dsp_frames(const int16_t* in, float* out, size_t frames);
    // Whether the next `frames` frames are heard at unity gain throughout.
    bool unity_gain(size_t frames) const;
    // Whether they leave the DSP and reach the output unchanged, as 16-bit stereo.
    bool passes_through(size_t frames) const;
    void render_unchanged(FrameSource& source, uint8_t* out, size_t frames);
    // The mixed frames' final stages, encoded into `out`.
    void finish(float* stereo, size_t frames, uint8_t* out);
    void advance_ticks(size_t frames);
    bool bypass_converter() const;

    OutputSettings settings_;
    bool configured_ = false;
    RateConverter converter_;
    AnalogFilter analog_;
    SongFade fade_;
    uint32_t tick_ = 0;
    uint64_t elapsed_ = 0;
    uint64_t tick_remainder_ = 0;  // in 1/(rate * 65536) ticks
    uint32_t peaks_[2] = {0, 0};
    std::vector<int16_t> dsp_buffer_;
    std::vector<float> shaped_;
    std::vector<float> mixed_;
    std::vector<double> scale_;  // amplification times fade of each frame in finish()
    std::vector<uint8_t> scratch_;
};
