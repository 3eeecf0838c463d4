// The clock behind every envelope and noise rate.
//
// All rate periods are 2^k times 1, 3 or 5 samples. The chip keeps one down-counter per
// family (groups of 3, 4 and 5 samples); each steps once per sample, its low three bits
// counting inside a group and the bits above counting groups. A rate steps on the samples
// where its counter's bits under the rate's mask are all zero. The three counters start
// out of phase with each other, which decides on which sample a slow rate first steps.
#pragma once
#include <cstdint>

class DspRateClock {
public:
    DspRateClock() { reset(); }

    void reset();

    // Once per sample, before anything reads a rate.
    void tick() {
        step(1, kGroup[1]);
        step(2, kGroup[2]);
        step(3, kGroup[3]);
    }

    // n ticks at once, for a run of samples on which no rate is asked.
    void skip(uint32_t n) {
        skip(1, kGroup[1], n);
        skip(2, kGroup[2], n);
        skip(3, kGroup[3], n);
    }

    bool fires(unsigned rate) const { return fires(rate, count_); }

    // The counters as they stand, so that a run of samples can ask later which rates fired
    // on each of them (a voice is computed for many samples before the next voice).
    struct Counts {
        uint32_t count[4];
    };
    Counts counts() const { return Counts{{count_[0], count_[1], count_[2], count_[3]}}; }
    bool fires(unsigned rate, const Counts& at) const { return fires(rate, at.count); }

    // Which of 64 samples after `at` rate `rate` steps on: bit j for the sample of the
    // (skipped + j + 1)-th tick. A rate steps once every period, so the counters before a
    // run of samples answer for all of it.
    uint64_t steps_after(unsigned rate, const Counts& at, uint32_t skipped = 0) const {
        if (rate == 0) return 0;
        const uint32_t group = kGroup[family_[rate]];
        const uint32_t next = stepped(at.count[family_[rate]], group);
        // The ticks from the first one to the rate's next step: the counter's bits under the
        // mask, read as groups and a place inside a group.
        const uint32_t left = next & mask_[rate];
        uint32_t first = (left >> 3) * group + (left & 7);
        if (first < skipped) {
            const uint32_t period = period_[rate];
            first += (skipped - first + period - 1) / period * period;
        }
        first -= skipped;
        return first < 64 ? step_pattern_[rate] << first : 0;
    }

private:
    bool fires(unsigned rate, const uint32_t* count) const {
        return (count[family_[rate]] & mask_[rate]) == 0;
    }
    void step(int i, uint32_t group) { count_[i] = stepped(count_[i], group); }
    static uint32_t stepped(uint32_t count, uint32_t group) {
        // A short group skips the unused values of the low bits.
        return (count & 7) == 0 ? count - 1 - (8 - group) : count - 1;
    }

    // The same as n steps: the counter runs through `group` values of its low bits for each
    // value of the 29 bits above, so it is a count modulo group << 29.
    void skip(int i, uint32_t group, uint32_t n) {
        const uint64_t cycle = uint64_t(group) << 29;
        uint64_t t = uint64_t(count_[i] >> 3) * group + (count_[i] & 7);
        t = (t + cycle - n % cycle) % cycle;
        count_[i] = uint32_t(t / group) << 3 | uint32_t(t % group);
    }

    static constexpr uint8_t kGroup[4] = {2, 3, 4, 5};  // samples a family's group counts

    // count_[0] never moves; rate 0 reads it and never fires.
    uint32_t count_[4];
    uint8_t family_[32];
    uint32_t mask_[32];
    uint64_t step_pattern_[32];  // a bit every period from bit 0 (none for rate 0)
    uint16_t period_[32];
};
