// A few of dsp-fuzz's random images (register writes at every cycle of a sample, echo over
// sample data, stores into samples while they play, every envelope and noise rate) against
// game-music-emu. The seeds are fixed; the tool runs thousands of them.
#include <gtest/gtest.h>

#include "gme_reference.h"
#include "random_case.h"
#include "stream_compare.h"

namespace {

constexpr unsigned kSeconds = 4;

class RandomImageMatch : public ::testing::TestWithParam<uint32_t> {};

TEST_P(RandomImageMatch, IsSampleExact) {
    for (bool page_zero : {false, true}) {
        const std::vector<uint8_t> image = random_case(GetParam(), kSeconds, page_zero).build();
        const ReferenceComparison c = compare_with_reference(image, size_t(kSeconds) * 32000);
        ASSERT_TRUE(c.error.empty()) << c.error;
        EXPECT_TRUE(c.difference.identical)
            << "seed " << GetParam() << (page_zero ? " (page zero)" : "") << ": "
            << c.difference.describe();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomImageMatch, ::testing::Range(uint32_t(1), uint32_t(13)));

}  // namespace
