#include "sample_format.h"

namespace {

template <SampleFormat F>
void encode_frames_as(const float* stereo, size_t frames, int channels, uint8_t* p) {
    constexpr size_t width = sample_encoding::kBytes<F>;
    for (size_t i = 0; i < frames; ++i) {
        const double left = stereo[2 * i], right = stereo[2 * i + 1];
        if (channels == 1) {
            sample_encoding::encode<F>((left + right) / 2.0, p);
            p += width;
        } else {
            sample_encoding::encode<F>(left, p);
            sample_encoding::encode<F>(right, p + width);
            p += 2 * width;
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
    using sample_encoding::kBytes;
    switch (format) {
    case SampleFormat::U8: return kBytes<SampleFormat::U8>;
    case SampleFormat::S16: return kBytes<SampleFormat::S16>;
    case SampleFormat::S24: return kBytes<SampleFormat::S24>;
    case SampleFormat::S32: return kBytes<SampleFormat::S32>;
    case SampleFormat::Float: return kBytes<SampleFormat::Float>;
    }
    return 2;
}

void encode_frames(const float* stereo, size_t frames, int channels, SampleFormat format,
                   void* out) {
    uint8_t* p = static_cast<uint8_t*>(out);
    switch (format) {
    case SampleFormat::U8: encode_frames_as<SampleFormat::U8>(stereo, frames, channels, p); break;
    case SampleFormat::S16: encode_frames_as<SampleFormat::S16>(stereo, frames, channels, p); break;
    case SampleFormat::S24: encode_frames_as<SampleFormat::S24>(stereo, frames, channels, p); break;
    case SampleFormat::S32: encode_frames_as<SampleFormat::S32>(stereo, frames, channels, p); break;
    case SampleFormat::Float:
        encode_frames_as<SampleFormat::Float>(stereo, frames, channels, p);
        break;
    }
}
