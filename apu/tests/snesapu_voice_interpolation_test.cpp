#include <gtest/gtest.h>

#include "voice_interpolation.h"

TEST(SnesApuVoiceInterpolation, EachModeOnKnownSamples) {
    const int32_t ramp[4] = {0, 1000, 2000, 3000};
    const int32_t bump[4] = {0, 1000, 1000, 0};
    const struct {
        Interpolation mode;
        const int32_t* in;
        int frac, expected;
    } cases[] = {
        {Interpolation::None, ramp, 0, 1000},
        {Interpolation::None, ramp, 255, 1000},
        {Interpolation::Linear, ramp, 0, 1000},
        {Interpolation::Linear, ramp, 128, 1500},
        {Interpolation::Linear, bump, 128, 1000},
        {Interpolation::Cubic, ramp, 128, 1500},
        {Interpolation::Cubic, ramp, 0, 1000},
        {Interpolation::Cubic, bump, 128, 1125},  // overshoots the line
    };
    for (const auto& c : cases)
        EXPECT_EQ(interpolate_voice(c.mode, c.in, c.frac), c.expected)
            << int(c.mode) << " at " << c.frac;
}

TEST(SnesApuVoiceInterpolation, CubicClampsItsOvershoot) {
    const int32_t edge[4] = {-32768, 32767, 32767, -32768};
    EXPECT_EQ(interpolate_voice(Interpolation::Cubic, edge, 128), 32767);
}
