#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "sample_format.h"

namespace {
std::vector<uint8_t> encode(std::vector<float> stereo, int channels, SampleFormat format) {
    const size_t frames = stereo.size() / 2;
    std::vector<uint8_t> out(frames * channels * bytes_per_sample(format));
    encode_frames(stereo.data(), frames, channels, format, out.data());
    return out;
}
}  // namespace

TEST(SnesApuSampleFormat, KnownSampleInEveryWidth) {
    // Left 0x1234, right -0x1234 on the 16-bit scale, then both clipped beyond full scale.
    const std::vector<float> in = {4660.0f, -4660.0f, 40000.0f, -40000.0f};
    const struct {
        int bits;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {8, {0x92, 0x6E, 0xFF, 0x00}},
        {16, {0x34, 0x12, 0xCC, 0xED, 0xFF, 0x7F, 0x00, 0x80}},
        {24, {0x00, 0x34, 0x12, 0x00, 0xCC, 0xED, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80}},
        {32,
         {0x00, 0x00, 0x34, 0x12, 0x00, 0x00, 0xCC, 0xED, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x00,
          0x80}},
    };
    for (const auto& c : cases) {
        SampleFormat format;
        ASSERT_TRUE(sample_format_from_bits(c.bits, &format));
        EXPECT_EQ(encode(in, 2, format), c.bytes) << c.bits << " bits";
    }
    SampleFormat format;
    ASSERT_TRUE(sample_format_from_bits(-32, &format));
    const auto bytes = encode(in, 2, format);
    float f[4];
    std::memcpy(f, bytes.data(), sizeof f);
    EXPECT_FLOAT_EQ(f[0], 4660.0f / 32768.0f);
    EXPECT_FLOAT_EQ(f[1], -4660.0f / 32768.0f);
    EXPECT_EQ(f[2], 1.0f);
    EXPECT_EQ(f[3], -1.0f);
}

TEST(SnesApuSampleFormat, OtherBitCountsAreRefused) {
    SampleFormat format;
    for (int bits : {0, 1, 2, 4, 12, -16, 64})
        EXPECT_FALSE(sample_format_from_bits(bits, &format)) << bits;
}

TEST(SnesApuSampleFormat, MonoIsTheAverageOfBothChannels) {
    const auto out =
        encode({1000.0f, 3000.0f, -32768.0f, -32768.0f, 32767.0f, -32768.0f}, 1, SampleFormat::S16);
    const std::vector<uint8_t> expected = {0xD0, 0x07, 0x00,
                                           0x80, 0xFF, 0xFF};  // 2000, -32768, -0.5 -> -1
    EXPECT_EQ(out, expected);
    EXPECT_EQ(encode({1000.0f, 3000.0f}, 1, SampleFormat::U8), std::vector<uint8_t>{0x88});
}

TEST(SnesApuSampleFormat, RoundsHalvesAwayFromZeroAndClipsInEveryForm) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float in;
        int16_t out;
    } cases[] = {
        {0.5f, 1},           {-0.5f, -1},         {1.5f, 2},         {2.5f, 3},
        {-2.5f, -3},         {0.49999997f, 0},    {-0.49999997f, 0}, {1e-30f, 0},
        {-1e-30f, 0},        {-0.0f, 0},          {1.4999999f, 1},   {-1.5000001f, -2},
        {32766.5f, 32767},   {32766.49f, 32766},  {32767.4f, 32767}, {40000.0f, 32767},
        {-32767.5f, -32768}, {-32768.6f, -32768}, {-1e9f, -32768},   {inf, 32767},
        {-inf, -32768},      {nan, -32768},       {12345.0f, 12345}, {-4660.5f, -4661},
    };
    std::vector<float> in;
    std::vector<uint8_t> expected;
    for (const auto& c : cases) {
        in.push_back(c.in);
        expected.push_back(uint8_t(c.out));
        expected.push_back(uint8_t(uint16_t(c.out) >> 8));
    }
    EXPECT_EQ(encode(in, 2, SampleFormat::S16), expected);
#ifdef DSP_SSE2
    // The two-pairs-at-a-time form the output stage uses.
    std::vector<uint8_t> paired(expected.size());
    for (size_t i = 0; i + 4 <= in.size(); i += 4)
        sample_encoding::encode_s16_pairs(_mm_set_pd(in[i + 1], in[i]),
                                          _mm_set_pd(in[i + 3], in[i + 2]), &paired[2 * i]);
    EXPECT_EQ(paired, expected);
#endif
}
