// The demo song played by our machine and by game-music-emu: sample for sample the same,
// over two passes of the song and into the third, so the loop is compared too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "demo_spc.h"
#include "gme_reference.h"

namespace {

constexpr size_t kFrames = 32000 * 70;

TEST(DemoSongReference, PlaysSampleExactInBothEmulators) {
    const std::vector<uint8_t> image = demo_spc::build();
    const ReferenceComparison c = compare_with_reference(image, kFrames);
    ASSERT_TRUE(c.error.empty()) << c.error;
    EXPECT_EQ(c.reference_ended_at_frame, 0u) << "the reference gave up on the song";
    EXPECT_TRUE(c.difference.identical) << c.difference.describe();

    // The comparison scales our output to the reference's level, which clips above about
    // 23,400; a louder song would compare clipped samples only.
    const RenderResult ours = render_ours(image, kFrames);
    int peak = 0;
    for (int16_t s : ours.samples) peak = std::max(peak, std::abs(int(s)));
    std::cout << "compared " << kFrames << " frames; peak at the reference's level " << peak
              << "\n";
    EXPECT_LT(peak, 32767) << "the song clips";
    EXPECT_GT(peak, 8000) << "the song is hardly audible";
}

}  // namespace
