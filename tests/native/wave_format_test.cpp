#include "playback/core/wave_format.h"

#include <gtest/gtest.h>

namespace {

struct BufferCase {
    uint32_t rate;
    int32_t bit;
    uint32_t channels;
    uint32_t frames;
    uint32_t bytes;
};

class BufferArithmetic : public ::testing::TestWithParam<BufferCase> {};

TEST_P(BufferArithmetic, TruncatesAtEachStep) {
    const BufferCase& c = GetParam();
    const WaveBufferSizes s = ComputeBufferSizes(BuildWaveFormat(c.bit, c.channels, c.rate));
    EXPECT_EQ(s.SamplesPerBuffer, c.frames);
    EXPECT_EQ(s.BytesPerBuffer, c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Formats, BufferArithmetic,
                         ::testing::Values(BufferCase{44100, 2, 2, 1455, 5820},  // not 5821
                                           BufferCase{22050, 3, 2, 727, 4362},
                                           BufferCase{8000, 1, 1, 264, 264},
                                           BufferCase{96000, 4, 2, 3168, 25344},
                                           BufferCase{48000, -4, 2, 1584, 12672}));

TEST(WaveFormat, FloatIsExtensibleWithFloatSubFormat) {
    const WaveFormatFields f = BuildWaveFormat(-4, 2, 32000);
    EXPECT_EQ(f.FormatTag, kFormatTagExtensible);
    EXPECT_EQ(f.BitsPerSample, 32);
    EXPECT_EQ(f.BlockAlign, 8);
    EXPECT_EQ(f.AvgBytesPerSec, 256000u);
    EXPECT_EQ(f.CbSize, 22);
    EXPECT_EQ(f.ValidBitsPerSample, 0);
    EXPECT_EQ(f.ChannelMask, 0u);
    EXPECT_EQ(f.SubFormat, WaveSubFormat::IeeeFloat);
}

TEST(WaveFormat, ContainerWidthDecidesPlainOrExtensible) {
    struct Case {
        int32_t bit;
        uint16_t tag;
        uint16_t cbSize;
        WaveSubFormat sub;
    };
    const Case cases[] = {
        {1, kFormatTagPcm, 0, WaveSubFormat::None},
        {2, kFormatTagPcm, 0, WaveSubFormat::None},
        {3, kFormatTagExtensible, 22, WaveSubFormat::Pcm},
        {4, kFormatTagExtensible, 22, WaveSubFormat::Pcm},
    };
    for (const Case& c : cases) {
        const WaveFormatFields f = BuildWaveFormat(c.bit, 1, 44100);
        EXPECT_EQ(f.FormatTag, c.tag) << c.bit;
        EXPECT_EQ(f.CbSize, c.cbSize) << c.bit;
        EXPECT_EQ(f.SubFormat, c.sub) << c.bit;
        EXPECT_EQ(f.BitsPerSample, c.bit * 8) << c.bit;
        EXPECT_EQ(f.Channels, 1);
    }
}

TEST(WaveFormat, UnusableWidthsAndChannelCountsFallBackToDefaults) {
    for (int32_t bit : {1, 2, 3, 4, -4}) EXPECT_EQ(UsableSampleBytes(bit), bit);
    for (int32_t bit : {0, 5, -1, -2, -3, 8, -32}) EXPECT_EQ(UsableSampleBytes(bit), 2) << bit;
    EXPECT_EQ(UsableChannelCount(1), 1u);
    EXPECT_EQ(UsableChannelCount(2), 2u);
    for (uint32_t ch : {0u, 3u, 0xFFFFFFFFu}) EXPECT_EQ(UsableChannelCount(ch), 2u) << ch;
}

}  // namespace
