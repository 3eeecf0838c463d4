#include "playback/core/wave_format.h"

int32_t UsableSampleBytes(int32_t bit) {
    switch (bit) {
    case 1:
    case 2:
    case 3:
    case 4:
    case -4: return bit;
    default: return 2;
    }
}

uint32_t UsableChannelCount(uint32_t channels) {
    return channels == 1 || channels == 2 ? channels : 2;
}

WaveFormatFields BuildWaveFormat(int32_t bit, uint32_t channels, uint32_t rate) {
    const uint32_t bytes = static_cast<uint32_t>(bit < 0 ? -bit : bit);
    const bool extensible = bit == 3 || bit == 4 || bit == -4;
    WaveFormatFields f{};
    f.FormatTag = extensible ? kFormatTagExtensible : kFormatTagPcm;
    f.Channels = static_cast<uint16_t>(channels);
    f.SamplesPerSec = rate;
    f.AvgBytesPerSec = channels * bytes * rate;
    f.BlockAlign = static_cast<uint16_t>(channels * bytes);
    f.BitsPerSample = static_cast<uint16_t>(bytes * 8);
    f.CbSize = extensible ? kExtensibleExtraBytes : 0;
    f.ValidBitsPerSample = 0;
    f.ChannelMask = 0;
    f.SubFormat = !extensible ? WaveSubFormat::None
                  : bit < 0   ? WaveSubFormat::IeeeFloat
                              : WaveSubFormat::Pcm;
    return f;
}

WaveBufferSizes ComputeBufferSizes(const WaveFormatFields& format) {
    // Unsigned 32-bit with truncation at each step, so 44.1 kHz 16-bit stereo is
    // 5820 bytes, not the 5821 a single rounding would give.
    const uint32_t bytesPer33ms = (format.AvgBytesPerSec * kBufferMilliseconds) / 1000;
    WaveBufferSizes s;
    s.SamplesPerBuffer = bytesPer33ms / format.BlockAlign;
    s.BytesPerBuffer = format.BlockAlign * s.SamplesPerBuffer;
    return s;
}
