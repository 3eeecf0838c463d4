#include "sample_format.h"

#include <cmath>
#include <cstring>

namespace {

// Rounds to the nearest integer (halves away from zero) and clips to [lo, hi].
int64_t round_clip(double x, int64_t lo, int64_t hi) {
    if (!(x > double(lo))) return lo;  // also catches NaN
    if (x >= double(hi)) return hi;
    return int64_t(std::llround(x));
}

void put_le(uint8_t* p, int64_t value, size_t bytes) {
    const uint64_t v = uint64_t(value);
    for (size_t i = 0; i < bytes; ++i) p[i] = uint8_t(v >> (8 * i));
}

void encode_sample(double s, SampleFormat format, uint8_t* p) {
    switch (format) {
    case SampleFormat::U8: p[0] = uint8_t(round_clip(s / 256.0, -128, 127) + 128); break;
    case SampleFormat::S16: put_le(p, round_clip(s, -32768, 32767), 2); break;
    case SampleFormat::S24: put_le(p, round_clip(s * 256.0, -8388608, 8388607), 3); break;
    case SampleFormat::S32: put_le(p, round_clip(s * 65536.0, INT32_MIN, INT32_MAX), 4); break;
    case SampleFormat::Float: {
        double f = s / 32768.0;
        if (!(f > -1.0)) f = -1.0;
        if (f > 1.0) f = 1.0;
        const float v = float(f);
        std::memcpy(p, &v, 4);
        break;
    }
    }
}

}  // namespace

bool sample_format_from_bits(int bits, SampleFormat* out) {
    switch (bits) {
    case 8: *out = SampleFormat::U8; return true;
    case 16: *out = SampleFormat::S16; return true;
    case 24: *out = SampleFormat::S24; return true;
    case 32: *out = SampleFormat::S32; return true;
    case -32: *out = SampleFormat::Float; return true;
    default: return false;
    }
}

size_t bytes_per_sample(SampleFormat format) {
    switch (format) {
    case SampleFormat::U8: return 1;
    case SampleFormat::S16: return 2;
    case SampleFormat::S24: return 3;
    case SampleFormat::S32:
    case SampleFormat::Float: return 4;
    }
    return 2;
}

void encode_frames(const float* stereo, size_t frames, int channels, SampleFormat format,
                   void* out) {
    uint8_t* p = static_cast<uint8_t*>(out);
    const size_t width = bytes_per_sample(format);
    for (size_t i = 0; i < frames; ++i) {
        const double left = stereo[2 * i], right = stereo[2 * i + 1];
        if (channels == 1) {
            encode_sample((left + right) / 2.0, format, p);
            p += width;
        } else {
            encode_sample(left, format, p);
            encode_sample(right, format, p + width);
            p += 2 * width;
        }
    }
}
