#include <gtest/gtest.h>

#include <vector>

#include "rate_converter.h"

TEST(SnesApuRateConverter, ConstantLevelPassesExactlyAtEveryRate) {
    for (double rate : {8000.0, 11025.0, 44100.0, 48000.0, 96000.0}) {
        for (auto quality : {ConverterQuality::Fast, ConverterQuality::High}) {
            RateConverter converter;
            converter.configure(quality, 32000, rate);
            std::vector<float> in(8000 * 2, 1000.0f);
            converter.push(in.data(), 8000);
            std::vector<float> out(size_t(rate) * 2);
            const size_t produced = converter.pull(out.data(), size_t(rate) / 4 - 200);
            ASSERT_GT(produced, 0u);
            // Past the start-up ramp from the zero history, the level is unchanged.
            for (size_t i = produced / 2; i < produced; ++i)
                ASSERT_NEAR(out[2 * i], 1000.0f, 0.05f) << rate;
        }
    }
}

TEST(SnesApuRateConverter, ConsumesInputAtTheRateRatio) {
    RateConverter converter;
    converter.configure(ConverterQuality::High, 32000, 44100);
    size_t pushed = 0, produced = 0;
    std::vector<float> in(1000 * 2, 0.0f), out(44100 * 2);
    while (produced < 44100) {
        const size_t need = converter.input_needed(44100 - produced);
        const size_t n = std::min<size_t>(need, 1000);
        converter.push(in.data(), n);
        pushed += n;
        produced += converter.pull(out.data() + produced * 2, 44100 - produced);
    }
    // One second out takes one second in, plus the filter's look-ahead of half its length.
    EXPECT_GE(pushed, 32000u);
    EXPECT_LE(pushed, 32000u + 48u);
    EXPECT_EQ(converter.input_needed(0), 0u);
}
