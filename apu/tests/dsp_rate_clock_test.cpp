// The rate clock against the plain description of its rates: rate r steps every
// kRatePeriod[r] samples, rate 0 never; the periods that are multiples of 3, of 5 and the
// powers of two each run in their own phase.
#include <gtest/gtest.h>

#include <vector>

#include "dsp_rate_clock.h"
#include "dsp_tables.h"

namespace {

// The sample (counted in ticks from reset) on which each family steps first at its own
// period: the phases the chip's three counters start in.
int phase_of(int period) {
    if (period % 3 == 0) return 0;
    if (period % 5 == 0) return 8;
    return -16;
}

bool model_fires(int rate, long ticks) {
    const int period = dsp_tables::kRatePeriod[rate];
    if (period == 0) return false;
    long since = (ticks - phase_of(period)) % period;
    return since == 0;
}

TEST(DspRateClock, EveryRateStepsAtItsPeriodAndPhase) {
    DspRateClock clock;
    // Two full cycles of all periods together (3 x 5 x 2048 samples), and from the state
    // just after reset.
    std::vector<DspRateClock::Counts> kept;
    for (long ticks = 0; ticks <= 2 * 30720; ++ticks) {
        if (ticks > 0) clock.tick();
        const DspRateClock::Counts at = clock.counts();
        if (ticks % 1000 == 7) kept.push_back(at);
        for (int rate = 0; rate < 32; ++rate) {
            ASSERT_EQ(clock.fires(rate), model_fires(rate, ticks))
                << "rate " << rate << " after " << ticks << " ticks";
            ASSERT_EQ(clock.fires(rate, at), model_fires(rate, ticks))
                << "rate " << rate << " after " << ticks << " ticks";
        }
    }
    // Counts kept from earlier samples still answer for those samples.
    for (size_t i = 0; i < kept.size(); ++i)
        for (int rate = 0; rate < 32; ++rate)
            ASSERT_EQ(clock.fires(rate, kept[i]), model_fires(rate, static_cast<long>(i) * 1000 + 7))
                << "rate " << rate << ", kept counts " << i;
}

TEST(DspRateClock, ResetStartsThePhasesAgain) {
    DspRateClock clock;
    for (int i = 0; i < 12345; ++i) clock.tick();
    clock.reset();
    for (long ticks = 0; ticks <= 4096; ++ticks) {
        if (ticks > 0) clock.tick();
        for (int rate = 0; rate < 32; ++rate)
            ASSERT_EQ(clock.fires(rate), model_fires(rate, ticks))
                << "rate " << rate << " after " << ticks << " ticks";
    }
}

TEST(DspRateClock, SkippingTicksLeavesTheCountersAsTickingDoes) {
    // From reset (whose first tick wraps a counter) and from later phases, runs of every
    // length a batch takes and longer.
    const struct {
        long ticks_before;
        uint32_t skipped;
    } cases[] = {{0, 1}, {0, 2}, {0, 64}, {1, 3}, {5, 7}, {7, 8}, {13, 40},
                 {100, 63}, {2047, 1}, {30719, 64}, {30720, 1000}, {12345, 30721}};
    for (const auto& c : cases) {
        DspRateClock ticked, skipped;
        for (long i = 0; i < c.ticks_before; ++i) {
            ticked.tick();
            skipped.tick();
        }
        for (uint32_t i = 0; i < c.skipped; ++i) ticked.tick();
        skipped.skip(c.skipped);
        const DspRateClock::Counts want = ticked.counts(), got = skipped.counts();
        for (int f = 0; f < 4; ++f)
            EXPECT_EQ(got.count[f], want.count[f])
                << "counter " << f << " after " << c.ticks_before << " + " << c.skipped;
        // And they go on alike.
        for (long i = 0; i < 100; ++i) {
            ticked.tick();
            skipped.tick();
            for (int rate = 0; rate < 32; ++rate)
                ASSERT_EQ(skipped.fires(rate), ticked.fires(rate))
                    << "rate " << rate << " after " << c.ticks_before << " + " << c.skipped;
        }
    }
}

TEST(DspRateClock, StepsAheadListTheSamplesEachRateStepsOn) {
    // From every phase of a full cycle of all periods (and into the next, where the slowest
    // rates' counters wrap), the next 64 samples of each rate, and (from every fifth phase)
    // windows of 64 further on.
    const uint32_t later_windows[] = {64, 128, 192, 1000, 2047};
    DspRateClock clock;
    for (long ticks = 0; ticks <= 30720 + 2048; ++ticks) {
        if (ticks > 0) clock.tick();
        const DspRateClock::Counts at = clock.counts();
        for (int rate = 0; rate < 32; ++rate) {
            auto model = [&](uint32_t skipped) {
                uint64_t bits = 0;
                for (int j = 0; j < 64; ++j)
                    if (model_fires(rate, ticks + skipped + j + 1)) bits |= uint64_t(1) << j;
                return bits;
            };
            ASSERT_EQ(clock.steps_after(rate, at), model(0))
                << "rate " << rate << " after " << ticks << " ticks";
            if (ticks % 5 == 0) {
                for (uint32_t skipped : later_windows) {
                    ASSERT_EQ(clock.steps_after(rate, at, skipped), model(skipped))
                        << "rate " << rate << " after " << ticks << " ticks, " << skipped
                        << " skipped";
                }
            }
        }
    }
}

}  // namespace
