// Band-limited sample-rate conversion of the DSP's stereo stream to the output rate.
//
// A windowed-sinc filter (Kaiser window) evaluated at the exact fractional position of
// every output frame: coefficients come from a table of filter phases, interpolated
// linearly between neighbouring phases. The cut-off sits below the lower of the two
// Nyquist frequencies, so images and aliases land in the stop band.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

enum class ConverterQuality {
    Fast,  // 24 taps, about 60 dB stop band
    High,  // 96 taps, about 110 dB stop band
};

class RateConverter {
public:
    // Input and output rates in Hz; the input rate may be fractional (speed changes).
    void configure(ConverterQuality quality, double in_rate, double out_rate);

    // Input frames each output is made of: how far back the history reaches.
    int taps() const { return taps_; }

    // Forget all history: the next input is the start of a new stream.
    void reset();

    // Input frames that must still be pushed before `out_frames` more outputs exist.
    size_t input_needed(size_t out_frames) const;

    // Appends interleaved stereo input frames.
    void push(const float* stereo, size_t frames);

    // Produces up to `frames` interleaved stereo outputs from what was pushed; returns
    // how many were produced. With a null `stereo` the outputs are passed over uncomputed,
    // leaving the converter exactly where computing them would.
    size_t pull(float* stereo, size_t frames);

private:
    void compact();
    void filter(const float* row, float mix, const float* left, const float* right,
                float* out) const;

    int taps_ = 0;    // a multiple of four
    int phases_ = 0;  // table rows minus one
    // phases_ rows of taps_ coefficients, each followed by its step to the next phase's.
    std::vector<float> table_;
    uint64_t step_ = 0;      // input frames per output, 32.32 fixed point
    uint64_t position_ = 0;  // next output's input position, 32.32, relative to history_
    // Left and right input, each starting with taps_/2 - 1 zero frames.
    std::vector<float> history_[2];
};
