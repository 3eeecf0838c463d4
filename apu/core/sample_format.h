// Output sample encodings and the final conversion of mixed frames into them.
//
// Frames arrive as interleaved stereo floats on the 16-bit scale (full scale is +-32768);
// every encoding clips at its limits instead of wrapping.
#pragma once
#include <cstddef>
#include <cstdint>

enum class SampleFormat {
    U8,     // unsigned, silence is 0x80 (as WAV stores it)
    S16,    // signed little-endian
    S24,    // signed little-endian, 3 bytes
    S32,    // signed little-endian
    Float,  // IEEE single, full scale +-1.0
};

// The encoding for a bits-per-sample argument (8, 16, 24, 32, or -32 for float); false for
// anything else.
bool sample_format_from_bits(int bits, SampleFormat* out);

size_t bytes_per_sample(SampleFormat format);

// Writes `frames` frames to `out` with one or two channels; one channel is the average of
// left and right.
void encode_frames(const float* stereo, size_t frames, int channels, SampleFormat format,
                   void* out);
