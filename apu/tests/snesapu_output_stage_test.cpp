// The output stage on synthetic DSP input: a source that plays fixed levels or a ramp.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "output_stage.h"

namespace {

class LevelSource : public FrameSource {
public:
    LevelSource(int16_t left, int16_t right) : left_(left), right_(right) {}
    void render(int16_t* stereo, size_t frames) override {
        for (size_t i = 0; i < frames; ++i) {
            stereo[2 * i] = left_;
            stereo[2 * i + 1] = right_;
        }
        rendered += frames;
    }
    int16_t left_, right_;
    size_t rendered = 0;
};

// A different value in every frame, so a lost, repeated or reordered frame shows.
class CountingSource : public FrameSource {
public:
    void render(int16_t* stereo, size_t frames) override {
        for (size_t i = 0; i < frames; ++i, ++n_) {
            stereo[2 * i] = int16_t(n_ * 7);
            stereo[2 * i + 1] = int16_t(-int(n_) * 3);
        }
    }
    uint32_t n_ = 0;
};

// Quiet frames but for one loud sample in each channel, each at its own frame.
class SpikeSource : public FrameSource {
public:
    SpikeSource(size_t left_at, int16_t left, size_t right_at, int16_t right)
        : left_at_(left_at), right_at_(right_at), left_(left), right_(right) {}
    void render(int16_t* stereo, size_t frames) override {
        for (size_t i = 0; i < frames; ++i, ++n_) {
            stereo[2 * i] = n_ == left_at_ ? left_ : int16_t(n_ % 2 ? 9 : -9);
            stereo[2 * i + 1] = n_ == right_at_ ? right_ : int16_t(n_ % 2 ? -11 : 11);
        }
    }

private:
    size_t left_at_, right_at_;
    int16_t left_, right_;
    size_t n_ = 0;
};

std::vector<int16_t> render16(OutputStage& stage, FrameSource& source, size_t frames) {
    std::vector<int16_t> out(frames * stage.settings().channels);
    stage.render(source, out.data(), frames);
    return out;
}

OutputStage stage_with(OutputSettings s) {
    OutputStage stage;
    stage.configure(s);
    stage.restart();
    return stage;
}

}  // namespace

TEST(SnesApuOutputStage, HardwareSettingsPassDspSamplesUnchanged) {
    OutputStage stage = stage_with({});
    CountingSource source;
    const auto out = render16(stage, source, 3000);
    for (uint32_t i = 0; i < 3000; ++i) {
        ASSERT_EQ(out[2 * i], int16_t(i * 7));
        ASSERT_EQ(out[2 * i + 1], int16_t(-int(i) * 3));
    }
    EXPECT_EQ(*stage.tick_counter(), 6000u);
}

TEST(SnesApuOutputStage, SwapAndInvert) {
    OutputSettings s;
    s.swap_stereo = true;
    OutputStage swapped = stage_with(s);
    LevelSource source(1000, -32768);
    EXPECT_EQ(render16(swapped, source, 1), (std::vector<int16_t>{-32768, 1000}));
    s.invert_phase = true;
    OutputStage both = stage_with(s);
    EXPECT_EQ(render16(both, source, 1), (std::vector<int16_t>{32767, -1000}));  // +32768 clips
}

TEST(SnesApuOutputStage, AmplificationClipsInsteadOfWrapping) {
    OutputSettings s;
    s.amp = 0x40000;
    OutputStage stage = stage_with(s);
    LevelSource source(10000, -9000);
    EXPECT_EQ(render16(stage, source, 4),
              (std::vector<int16_t>{32767, -32768, 32767, -32768, 32767, -32768, 32767, -32768}));
    LevelSource quiet(100, -200);
    EXPECT_EQ(render16(stage, quiet, 1), (std::vector<int16_t>{400, -800}));
}

TEST(SnesApuOutputStage, SeparationAtItsThreePoints) {
    const struct {
        uint32_t separation;
        int16_t left, right;
    } cases[] = {
        {0, 500, 500},          // mono: both sides carry the middle
        {0x8000, 1000, 0},      // as recorded
        {0x10000, 1500, -500},  // side signal doubled
    };
    for (const auto& c : cases) {
        OutputSettings s;
        s.separation = c.separation;
        OutputStage stage = stage_with(s);
        LevelSource source(1000, 0);
        EXPECT_EQ(render16(stage, source, 1), (std::vector<int16_t>{c.left, c.right}))
            << c.separation;
    }
}

TEST(SnesApuOutputStage, FadeIsLinearThenSilentForGood) {
    OutputStage stage = stage_with({});
    stage.fade().set(2000, 1000);  // 1000 frames full, 500 frames of ramp at 2 ticks a frame
    LevelSource source(10000, -10000);
    const auto out = render16(stage, source, 3000);
    EXPECT_EQ(out[2 * 999], 10000);
    EXPECT_EQ(out[2 * 1000], 10000);  // tick 2000: ramp starts at full level
    EXPECT_EQ(out[2 * 1250], 5000);   // halfway
    EXPECT_EQ(out[2 * 1250 + 1], -5000);
    EXPECT_EQ(out[2 * 1499], 20);  // last ramp frame
    for (size_t i = 1500; i < 3000; ++i) ASSERT_EQ(out[2 * i], 0) << i;
    for (size_t i = 1001; i < 1500; ++i) ASSERT_LT(out[2 * i], out[2 * i - 2]) << i;
    stage.restart();
    EXPECT_EQ(render16(stage, source, 1)[0], 10000);  // a new song has no fade until told
}

TEST(SnesApuOutputStage, PeaksHoldTheHighestLevelSinceCleared) {
    OutputStage stage = stage_with({});
    LevelSource loud(-12000, 3000);
    render16(stage, loud, 10);
    EXPECT_EQ(stage.peaks()[0], 12000u);
    EXPECT_EQ(stage.peaks()[1], 3000u);
    stage.peaks()[0] = stage.peaks()[1] = 0;
    LevelSource quiet(50, -60);
    render16(stage, quiet, 10);
    EXPECT_EQ(stage.peaks()[0], 50u);
    EXPECT_EQ(stage.peaks()[1], 60u);
    // Full scale both ways: the negative end is one step further from zero.
    LevelSource full(-32768, 32767);
    render16(stage, full, 10);
    EXPECT_EQ(stage.peaks()[0], 32768u);
    EXPECT_EQ(stage.peaks()[1], 32767u);
}

TEST(SnesApuOutputStage, PeaksFindALoudFrameAnywhereInTheCall) {
    // Runs shorter and longer than the frames measured together, the spikes at every place
    // in them and never in the same frame: a channel's peak is its own spike's size.
    for (size_t frames : {1, 3, 4, 5, 8, 13}) {
        for (size_t at = 0; at < frames; ++at) {
            const size_t right_at = frames - 1 - at == at ? frames : frames - 1 - at;
            OutputStage stage = stage_with({});
            SpikeSource spikes(at, -32768, right_at, 20000);
            render16(stage, spikes, frames);
            EXPECT_EQ(stage.peaks()[0], 32768u) << frames << " frames, left at " << at;
            EXPECT_EQ(stage.peaks()[1], right_at < frames ? 20000u : 11u)
                << frames << " frames, right at " << right_at;
        }
    }
}

TEST(SnesApuOutputStage, SkippingEqualsRenderingThrough) {
    for (uint32_t rate : {32000u, 44100u}) {
        OutputSettings s;
        s.rate = rate;
        s.quality = ConverterQuality::High;
        OutputStage through = stage_with(s), skipped = stage_with(s);
        CountingSource a, b;
        render16(through, a, rate);  // exactly one second: 64000 ticks
        skipped.skip(b, 64000);
        EXPECT_EQ(*through.tick_counter(), *skipped.tick_counter());
        EXPECT_EQ(render16(through, a, 1000), render16(skipped, b, 1000)) << rate;
    }
}

TEST(SnesApuOutputStage, SpeedScalesSongTimeButNotTheDspRate) {
    OutputSettings s;
    s.speed = 0x20000;
    s.rate = 44100;
    OutputStage stage = stage_with(s);
    LevelSource source(0, 0);
    render16(stage, source, 44100);
    EXPECT_EQ(*stage.tick_counter(), 128000u);
    EXPECT_NEAR(double(source.rendered), 32000.0, 100.0);
}

TEST(SnesApuOutputStage, GainChangesKeepTheConverterHistory) {
    OutputSettings s;
    s.rate = 44100;
    s.quality = ConverterQuality::High;
    OutputStage steady = stage_with(s), changed = stage_with(s);
    CountingSource a, b;
    render16(steady, a, 1000);
    render16(changed, b, 1000);
    s.amp = 0x8000;
    changed.configure(s);
    const auto full = render16(steady, a, 500), half = render16(changed, b, 500);
    for (size_t i = 0; i < full.size(); ++i) ASSERT_NEAR(half[i], full[i] / 2.0, 1.0) << i;
}
