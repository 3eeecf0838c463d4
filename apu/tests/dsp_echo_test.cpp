// The echo stage runs a whole batch of samples at once where it can and one sample at a
// time elsewhere: with every echo option the two give the same sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "snesapu_core.h"
#include "snesapu_corpus.h"

namespace {

const char* const kEchoSong = "secret-of-mana-v010-binary.spc";  // stereo, strong echo

std::vector<int16_t> render_in_steps(const std::vector<uint8_t>& image, void (*setup)(SnesApu&),
                                     size_t frames, size_t step) {
    SnesApu apu;
    EXPECT_TRUE(apu.load_spc(image.data()));
    setup(apu);
    std::vector<int16_t> out(frames * 2);
    for (size_t done = 0; done < frames; done += step)
        apu.render(&out[done * 2], uint32_t(std::min(step, frames - done)));
    return out;
}

void set_option(SnesApu& apu, uint32_t option) {
    apu.set_options(1, 2, 16, 32000, 3, option);
}

}  // namespace

TEST(DspEcho, BatchesAndSingleSamplesSoundTheSameWithEachOption) {
    const std::vector<uint8_t> image = read_spc(kEchoSong);
    ASSERT_FALSE(image.empty());
    const struct {
        const char* name;
        void (*setup)(SnesApu&);
    } cases[] = {
        {"hardware", [](SnesApu&) {}},
        {"no fir", [](SnesApu& a) { set_option(a, snesapu_option::kNoFir); }},
        {"no echo", [](SnesApu& a) { set_option(a, snesapu_option::kNoEcho); }},
        {"crosstalk half", [](SnesApu& a) { a.set_feedback_crosstalk(0); }},
        {"crosstalk full", [](SnesApu& a) { a.set_feedback_crosstalk(-32768); }},
    };
    const size_t frames = 24000;
    for (const auto& c : cases) {
        // One frame a call leaves the DSP one sample to run at a time.
        const std::vector<int16_t> whole = render_in_steps(image, c.setup, frames, frames);
        ASSERT_NE(whole, std::vector<int16_t>(whole.size(), 0)) << c.name;
        EXPECT_EQ(render_in_steps(image, c.setup, frames, 1), whole) << c.name;
    }
}
