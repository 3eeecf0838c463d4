// The BRR decoder against a plain model of the chip's: every range (13..15 included), every
// filter, nybbles from one extreme to the other and histories at the edges of the 15-bit
// range, where the sums clamp and the doubled outputs wrap.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "dsp_brr.h"

namespace {

// Division rounding toward minus infinity, as the chip's shifts do.
int floor_div(int x, int d) {
    const int q = x / d;
    return (x % d != 0 && x < 0) ? q - 1 : q;
}

// Division rounding toward zero, as the older plain-arithmetic decoding does.
int trunc_div(int x, int d) { return x / d; }

int scaled_nybble(int nybble, int range) {
    if (range > 12) return nybble < 0 ? -2048 : 0;  // only the sign is left
    return floor_div(nybble * (1 << range), 2);
}

// One sample as the chip makes it from its two predecessors (15-bit values): the prediction,
// a clamp to 16 bits, and only the low 15 bits kept.
int chip_sample(int nybble, int range, int filter, int p1, int p2) {
    int v = scaled_nybble(nybble, range);
    switch (filter) {
    case 1: v += p1 + floor_div(-p1, 16); break;
    case 2: v += 2 * p1 + floor_div(-3 * p1, 32) - p2 + floor_div(p2, 16); break;
    case 3: v += 2 * p1 + floor_div(-13 * p1, 64) - p2 + floor_div(3 * p2, 16); break;
    }
    v = v < -32768 ? -32768 : v > 32767 ? 32767 : v;
    return ((v + 0x4000) & 0x7FFF) - 0x4000;
}

// The same with each filter's nominal coefficients, rounded toward zero and clamped to the
// 15-bit range.
int ideal_sample(int nybble, int range, int filter, int p1, int p2) {
    int v = scaled_nybble(nybble, range);
    switch (filter) {
    case 1: v += trunc_div(p1 * 15, 16); break;
    case 2: v += trunc_div(p1 * 61, 32) - trunc_div(p2 * 15, 16); break;
    case 3: v += trunc_div(p1 * 115, 64) - trunc_div(p2 * 13, 16); break;
    }
    return v < -16384 ? -16384 : v > 16383 ? 16383 : v;
}

struct Block {
    int header;
    std::array<uint8_t, 8> data;
};

// The history just before `pos` (newest first) as the decoder keeps it: doubled, twice over.
void set_history(DspVoice& v, int p1, int p2) {
    for (int i = 0; i < DspVoice::kHistory; ++i) {
        // Older samples than the two that feed the filter: something recognisable.
        const int slot = (v.write_pos + DspVoice::kHistory - 1 - i) % DspVoice::kHistory;
        const int value = i == 0 ? p1 : i == 1 ? p2 : 100 * i - 555;
        v.decoded[slot] = v.decoded[slot + DspVoice::kHistory] = static_cast<int16_t>(value * 2);
    }
}

// Groups of a block decoded in one run before their turn, from group `from` on.
struct Ahead {
    int from = 0;
    int groups = 0;  // none
};

template <bool Ideal>
void check_block(std::vector<uint8_t>& ram, const Block& block, int p1, int p2, uint16_t addr,
                 int write_pos, Ahead ahead = {}) {
    ram[addr] = static_cast<uint8_t>(block.header);
    for (int k = 0; k < 8; ++k) ram[static_cast<uint16_t>(addr + 1 + k)] = block.data[k];

    DspVoice v{};
    v.brr_addr = addr;
    v.brr_offset = 1;
    v.write_pos = write_pos;
    set_history(v, p1, p2);
    std::array<int16_t, DspVoice::kHistory * 2> expected_history;
    for (int i = 0; i < DspVoice::kHistory * 2; ++i) expected_history[i] = v.decoded[i];

    const int range = block.header >> 4, filter = (block.header >> 2) & 3;
    int pos = write_pos;
    for (int group = 0; group < 4; ++group) {
        if (ahead.groups && group == ahead.from) {
            uint8_t bytes[8];  // the run's byte pairs, then whatever follows them
            for (int n = 0; n < 8; ++n)
                bytes[n] = ram[static_cast<uint16_t>(v.brr_addr + v.brr_offset + n)];
            dsp_decode_brr_ahead(v, bytes, ahead.groups, block.header);
            ASSERT_EQ(v.write_pos, pos);  // nothing taken yet
        }
        const int run_end = ahead.from + ahead.groups;
        const bool taken = ahead.groups && group >= ahead.from && group < run_end;
        // Taking tells whether the voice left the block, not what its header says.
        const bool left = taken ? dsp_take_brr_group(v) && (block.header & 1)
                                : dsp_decode_brr_group<Ideal>(v, ram.data(), block.header);
        for (int i = 0; i < 4; ++i) {
            const uint8_t byte = block.data[group * 2 + i / 2];
            const int nybble = static_cast<int8_t>(i % 2 ? byte << 4 : byte) >> 4;
            const int out = Ideal ? ideal_sample(nybble, range, filter, p1, p2)
                                  : chip_sample(nybble, range, filter, p1, p2);
            p2 = p1;
            p1 = out;
            expected_history[pos + i] = expected_history[pos + i + DspVoice::kHistory] =
                static_cast<int16_t>(out * 2);
        }
        pos = (pos + 4) % DspVoice::kHistory;
        SCOPED_TRACE(testing::Message() << "header " << block.header << ", group " << group
                                        << ", at " << addr);
        for (int i = 0; i < DspVoice::kHistory * 2; ++i)
            ASSERT_EQ(v.decoded[i], expected_history[i]) << "history slot " << i;
        ASSERT_EQ(v.write_pos, pos);
        if (group < 3) {
            ASSERT_FALSE(left);
            ASSERT_EQ(v.brr_addr, addr);
            // Inside a run the offset is already past it.
            ASSERT_EQ(v.brr_offset, 1 + 2 * (taken ? run_end : group + 1));
        } else {
            ASSERT_EQ(left, (block.header & 1) != 0);  // the loop flag is the caller's
            ASSERT_EQ(v.brr_addr, static_cast<uint16_t>(addr + 9));
            ASSERT_EQ(v.brr_offset, 1);
        }
    }
    ASSERT_EQ(v.ahead_left, 0);  // every group decoded ahead was taken
}

std::vector<std::array<uint8_t, 8>> data_patterns() {
    std::vector<std::array<uint8_t, 8>> patterns = {
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
        {0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77},  // the highest nybble throughout
        {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88},  // the lowest
        {0x78, 0x78, 0x78, 0x78, 0x87, 0x87, 0x87, 0x87},
        {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF},  // every nybble once
        {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10},
        {0x0F, 0xF0, 0x1E, 0xE1, 0x7F, 0xF7, 0x80, 0x08},
    };
    uint32_t seed = 12345;
    for (int p = 0; p < 5; ++p) {
        std::array<uint8_t, 8> d;
        for (auto& byte : d) {
            seed = seed * 1103515245u + 12345u;
            byte = static_cast<uint8_t>(seed >> 16);
        }
        patterns.push_back(d);
    }
    return patterns;
}

template <bool Ideal, bool InRuns = false>
void check_all_blocks() {
    // 15-bit histories: both edges, next to them, around zero and in between.
    const int kHistories[] = {-16384, -16383, -12345, -1, 0, 1, 9999, 16382, 16383};
    // The block anywhere, its bytes and the next block wrapping past $FFFF too.
    const uint16_t kAddresses[] = {0x1234, 0xFFF7, 0xFFFB};
    const auto patterns = data_patterns();
    std::vector<uint8_t> ram(0x10000, 0xA5);
    int n = 0;
    for (int range = 0; range < 16; ++range)
        for (int filter = 0; filter < 4; ++filter)
            for (size_t p = 0; p < patterns.size(); ++p)
                for (int p1 : kHistories)
                    for (int p2 : kHistories) {
                        const int flags = n & 3;  // end and loop in every combination
                        const Block block{range << 4 | filter << 2 | flags, patterns[p]};
                        // In runs: every start and length, the rest group by group.
                        Ahead ahead;
                        if (InRuns) {
                            ahead.from = n % 4;
                            ahead.groups = 1 + n / 4 % (4 - ahead.from);
                        }
                        check_block<Ideal>(ram, block, p1, p2, kAddresses[n % 3], (n / 3 % 3) * 4,
                                           ahead);
                        if (testing::Test::HasFatalFailure()) return;
                        ++n;
                    }
}

TEST(DspBrrDecode, MatchesTheChipForEveryRangeFilterAndHistory) { check_all_blocks<false>(); }

TEST(DspBrrDecode, GroupsDecodedAheadInRunsMatchTheChip) { check_all_blocks<false, true>(); }

TEST(DspBrrDecode, IdealPredictionUsesNominalCoefficients) { check_all_blocks<true>(); }

}  // namespace
