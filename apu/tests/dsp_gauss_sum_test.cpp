// The interpolation sum against the kernel as the chip indexes it: for fraction f, taps
// d0..d3 weigh [255 - f], [511 - f], [256 + f] and [f], at every fraction and with taps at
// the ends of the 16-bit range.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "dsp_gauss.h"

namespace {

TEST(DspGaussSum, WeighsEachTapByTheKernelAtEveryFraction) {
    std::vector<std::array<int16_t, 4>> tap_sets = {
        {32767, 32767, 32767, 32767}, {-32768, -32768, -32768, -32768},
        {32767, -32768, 32767, -32768}, {0, 0, 0, 1}, {1, 0, 0, 0}, {-2, 4, -6, 8},
    };
    uint32_t seed = 99;
    for (int k = 0; k < 8; ++k) {
        std::array<int16_t, 4> t;
        for (auto& x : t) {
            seed = seed * 1103515245u + 12345u;
            x = static_cast<int16_t>(seed >> 15);
        }
        tap_sets.push_back(t);
    }
    using dsp_tables::kGauss;
    for (const auto& d : tap_sets)
        for (int f = 0; f < 256; ++f) {
            // Room around the taps, so that a read past them would be seen.
            alignas(16) int16_t in[8] = {111, 222, d[0], d[1], d[2], d[3], 333, 444};
            const int expected = d[0] * kGauss[255 - f] + d[1] * kGauss[511 - f] +
                                 d[2] * kGauss[256 + f] + d[3] * kGauss[f];
            ASSERT_EQ(dsp_gauss_sum(in + 2, dsp_tables::kGaussTaps[f]), expected)
                << "fraction " << f << ", taps " << d[0] << " " << d[1] << " " << d[2] << " " << d[3];
        }
}

}  // namespace
