// The echo stage runs a whole batch of samples at once where it can and one sample at a
// time elsewhere: with every echo option the two give the same sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "dsp.h"
#include "dsp_registers.h"
#include "ram_write_log.h"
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

// The stage skips most of its work while the histories hold one frame and the unit reads and
// stores that frame again (zeros, or what feedback keeps of a ring): each
// case runs one DSP in long catch-ups (whole batches) and one a sample at a time (the full
// step), and the two must give the same sound and leave the same RAM.
namespace {

constexpr uint16_t kTone = 0x3000;
constexpr uint16_t kRing = 0x8000;  // ESA 0x80, EDL 1: 512 frames
constexpr int kRingBytes = 0x800;

struct EchoWorld {
    std::vector<uint8_t> ram = std::vector<uint8_t>(0x10000, 0);
    RamWriteLog log;
    Dsp dsp;
    std::vector<int16_t> out = std::vector<int16_t>(40000 * 2, 0);

    explicit EchoWorld(const uint8_t (&regs)[128], void (*fill)(std::vector<uint8_t>&)) {
        // A looping block of noise-like data for voice 0.
        ram[0x2000] = ram[0x2002] = kTone & 0xFF;
        ram[0x2001] = ram[0x2003] = kTone >> 8;
        ram[kTone] = 0xB3;
        for (int b = 1; b < 9; ++b) ram[kTone + b] = uint8_t(b * 37 + 11);
        if (fill) fill(ram);
        dsp.attach_ram(ram.data());
        dsp.attach_ram_log(&log);
        dsp.set_output(out.data(), out.size() / 2);
        dsp.load_registers(regs, 0);
    }
    void store(uint64_t cycle, uint16_t addr, uint8_t value) {
        log.record(cycle, addr, ram[addr]);
        ram[addr] = value;
    }
};

struct Store {
    uint64_t cycle;
    uint16_t addr;
    uint8_t value;
};
struct RegWrite {
    uint64_t cycle;
    uint8_t addr, value;
};

// Runs `world` to `end` in steps of `step` cycles, taking in the stores and register writes
// that come before each step's end.
void run(EchoWorld& world, uint64_t end, uint64_t step, const std::vector<Store>& stores,
         const std::vector<RegWrite>& writes) {
    size_t s = 0, w = 0;
    for (uint64_t at = step; at <= end; at += step) {
        for (; s < stores.size() && stores[s].cycle < at; ++s)
            world.store(stores[s].cycle, stores[s].addr, stores[s].value);
        for (; w < writes.size() && writes[w].cycle < at; ++w)
            world.dsp.write(writes[w].addr, writes[w].value, writes[w].cycle);
        world.dsp.run_until(at);
    }
}

void base_registers(uint8_t (&regs)[128]) {
    using namespace dsp_reg;
    regs[kDir] = 0x20;
    regs[kPitchH] = 0x08;
    regs[kVolL] = 0x50;
    regs[kVolR] = 0x30;
    regs[kGain] = 0x7F;
    regs[kMvolL] = 0x60;
    regs[kMvolR] = 0xA0;  // negative
    regs[kEvolL] = 0x40;
    regs[kEvolR] = 0x50;
    regs[kEfb] = 0x50;
    regs[kEsa] = kRing >> 8;
    regs[kEdl] = 1;
    const int8_t taps[8] = {0x7F, -0x20, 0x10, 0, 0, 0x08, -0x04, 0x02};
    for (int t = 0; t < 8; ++t) regs[kFir + 0x10 * t] = uint8_t(taps[t]);
}

void burst_at(std::vector<uint8_t>& ram, int offset) {
    for (int b = 0; b < 24; ++b) ram[kRing + offset + b] = uint8_t(0x91 + 13 * b);
}
void burst_mid_ring(std::vector<uint8_t>& ram) {
    burst_at(ram, 0x300);
}
// In a later line of the frames one batch reads.
void burst_mid_batch(std::vector<uint8_t>& ram) {
    burst_at(ram, 0x340);
}

// -1 on both sides: the feedback the taps and EFB 0x50 make of it rounds to -1 again.
void ring_of_minus_one(std::vector<uint8_t>& ram) {
    std::fill(ram.begin() + kRing, ram.begin() + kRing + kRingBytes, uint8_t(0xFF));
}

}  // namespace

TEST(DspEcho, QuietStretchesMatchTheFullStep) {
    using namespace dsp_reg;
    constexpr uint64_t kEnd = 32 * 6000;
    const struct {
        const char* name;
        uint8_t flg, efb, eon;
        bool key_on_later;  // voice 0 keyed on a third of the way in
        void (*fill)(std::vector<uint8_t>&);
        std::vector<Store> stores;
        bool sounds;  // some output is not zero
    } cases[] = {
        {"silent ring, voice echoed later", 0, 0x50, 1, true, nullptr, {}, true},
        {"burst mid-ring, feedback", 0, 0x50, 0, false, burst_mid_ring, {}, true},
        {"burst decays to zero", 0, 0, 0, false, burst_mid_ring, {}, true},
        {"echo writes off over a burst", kFlgEchoOff, 0x50, 1, true, burst_mid_ring, {}, true},
        {"main sound only", 0, 0x50, 0, true, nullptr, {}, true},
        {"muted", kFlgMute, 0x50, 1, true, burst_mid_ring, {}, false},
        {"stores into the quiet ring",
         0,
         0x50,
         0,
         false,
         nullptr,
         {{32 * 700 + 5, kRing + 0x2C8, 0x44},
          {32 * 700 + 9, kRing + 0x2CB, 0xC1},
          {32 * 1500 + 20, kRing + 0x400, 0x7E},
          {32 * 2100 + 1, kRing + 0x10, 0x12}},
         true},
        {"ring held at -1, voice echoed later", 0, 0x50, 1, true, ring_of_minus_one, {}, true},
        {"ring at -1 without feedback", 0, 0, 0, false, ring_of_minus_one, {}, true},
        {"stores into the ring held at -1",
         0,
         0x50,
         0,
         false,
         ring_of_minus_one,
         {{32 * 195, kRing + 0x300, 0xFF},
          {32 * 195 + 1, kRing + 0x301, 0x00},
          {32 * 700 + 5, kRing + 0x2C8, 0x44},
          {32 * 1500 + 20, kRing + 0x400, 0xFE}},
         true},
        {"stores into the ring's first frame",
         0,
         0x50,
         0,
         false,
         ring_of_minus_one,
         {{32 * 195 + 3, kRing, 0},
          {32 * 195 + 4, kRing + 1, 0},
          {32 * 195 + 5, kRing + 2, 0},
          {32 * 195 + 6, kRing + 3, 0},
          {32 * 900 + 9, kRing + 1, 0x12}},
         true},
        // Zeros over the burst after the unit read it: what it read must still be heard.
        {"burst cleared after its reads",
         0,
         0x50,
         0,
         false,
         burst_mid_ring,
         {{32 * 195, kRing + 0x300, 0},
          {32 * 195 + 1, kRing + 0x301, 0},
          {32 * 195 + 2, kRing + 0x302, 0},
          {32 * 195 + 3, kRing + 0x303, 0},
          {32 * 196 + 3, kRing + 0x305, 0},
          {32 * 199, kRing + 0x310, 0}},
         true},
        {"burst cleared after its reads, mid-batch",
         0,
         0x50,
         0,
         false,
         burst_mid_batch,
         {{32 * 211, kRing + 0x340, 0},
          {32 * 211 + 1, kRing + 0x341, 0},
          {32 * 211 + 2, kRing + 0x342, 0},
          {32 * 211 + 3, kRing + 0x343, 0}},
         true},
    };
    // Each case also over a ring of one frame (EDL 0), read and stored again every sample.
    for (const auto& c : cases) {
        for (const int edl : {1, 0}) {
            uint8_t regs[128] = {};
            base_registers(regs);
            regs[kFlg] = c.flg;
            regs[kEfb] = c.efb;
            regs[kEon] = c.eon;
            regs[kEdl] = uint8_t(edl);
            std::vector<RegWrite> writes;
            if (c.key_on_later) writes.push_back({kEnd / 3 + 7, kKon, 0x01});
            EchoWorld batched(regs, c.fill), single(regs, c.fill);
            run(batched, kEnd, 32 * 200, c.stores, writes);
            run(single, kEnd, 32, c.stores, writes);
            ASSERT_EQ(batched.dsp.frames_written(), single.dsp.frames_written())
                << c.name << ", EDL " << edl;
            EXPECT_GT(batched.dsp.frames_written(), 5000u) << c.name << ", EDL " << edl;
            EXPECT_EQ(batched.out, single.out) << c.name << ", EDL " << edl;
            EXPECT_EQ(batched.ram, single.ram) << c.name << ", EDL " << edl;
            if (edl == 1) {
                EXPECT_EQ(std::any_of(batched.out.begin(), batched.out.end(),
                                      [](int16_t s) { return s != 0; }),
                          c.sounds)
                    << c.name;
            }
        }
    }
}

// The stage takes runs of samples in vectors: frames in order in RAM (also across the top of
// RAM), a ring of one frame with and without feedback, odd lengths left by register writes and
// catch-ups, the extremes where the filter's products with EFB and EVOL wrap, and quiet
// stretches eight samples at a time up to the first echo sum that reaches the buffer. Each
// case runs one DSP in catch-ups of 77 samples and one a sample at a time (the full step).
namespace {

void ring_of_lowest(std::vector<uint8_t>& ram) {  // -32768 on both sides
    for (int at = kRing; at < kRing + kRingBytes; at += 2) ram[at + 1] = 0x80;
}
void top_of_ram_burst(std::vector<uint8_t>& ram) {
    for (int b = 0; b < 40; ++b) ram[0xFFE0 + b % 32] = uint8_t(0x5B + 29 * b);
    for (int b = 0; b < 40; ++b) ram[b] = uint8_t(0xC7 - 17 * b);
}
// Voice 0's sample a constant: its output rises with the envelope alone.
void level_tone(std::vector<uint8_t>& ram) {
    ram[kTone] = 0xA3;
    for (int b = 1; b < 9; ++b) ram[kTone + b] = 0x11;
}
void one_frame_burst(std::vector<uint8_t>& ram) {
    ram[kRing] = 0x34, ram[kRing + 1] = 0x92, ram[kRing + 2] = 0xEE, ram[kRing + 3] = 0x41;
}

}  // namespace

TEST(DspEcho, VectorRunsMatchTheFullStep) {
    using namespace dsp_reg;
    constexpr uint64_t kEnd = 32 * 77 * 78;
    const struct {
        const char* name;
        uint8_t flg, efb, edl, esa;
        int8_t tap;  // all eight taps, or 0 for base_registers' taps
        uint8_t mvol;
        void (*fill)(std::vector<uint8_t>&);
        std::vector<Store> stores;
        std::vector<RegWrite> writes;
    } cases[] = {
        {"one frame without feedback, stores into it",
         0,
         0,
         0,
         kRing >> 8,
         0,
         0x60,
         one_frame_burst,
         {{32 * 300 + 5, kRing, 0x11},
          {32 * 301 + 2, kRing + 3, 0x80},
          {32 * 1200 + 30, kRing + 1, 0x7F},
          {32 * 2000 + 1, kRing + 2, 0x01}},
         {}},
        {"one frame, echo writes off, stores into it",
         kFlgEchoOff,
         0x50,
         0,
         kRing >> 8,
         0,
         0x60,
         one_frame_burst,
         {{32 * 300 + 5, kRing, 0x11}, {32 * 1500 + 9, kRing + 3, 0xC0}},
         {}},
        {"one frame fed back, stores into it",
         0,
         0x50,
         0,
         kRing >> 8,
         0,
         0x60,
         one_frame_burst,
         {{32 * 300 + 5, kRing, 0x11}, {32 * 1200 + 30, kRing + 1, 0x7F}},
         {}},
        {"one frame fed back, products wrap",
         0,
         0x80,
         0,
         kRing >> 8,
         -128,
         0x7F,
         ring_of_lowest,
         {},
         {}},
        {"ring across the top of RAM",
         0,
         0x50,
         1,
         0xFE,
         0,
         0x60,
         top_of_ram_burst,
         {{32 * 900 + 3, 0xFFF0, 0x99}, {32 * 1700 + 7, 0x0004, 0x42}},
         {}},
        {"products wrap with EFB 127", 0, 0x7F, 1, kRing >> 8, -128, 0x80, ring_of_lowest, {}, {}},
        {"products wrap with EFB -128", 0, 0x80, 1, kRing >> 8, -128, 0x7F, ring_of_lowest, {}, {}},
        // Echo sums climbing slowly from 0 through 128, the first that stores a 1.
        {"faint voice rising into the buffer",
         0,
         0,
         1,
         kRing >> 8,
         0,
         0x60,
         level_tone,
         {},
         {{5, kVolL, 1}, {6, kVolR, 1}, {7, kGain, 0xCC}}},
        // Taps after the third and after the second pair zero: fewer of them weighed.
        {"three pairs of taps",
         0,
         0x50,
         1,
         kRing >> 8,
         0,
         0x60,
         burst_mid_ring,
         {},
         {{1, kFir + 0x60, 0}, {2, kFir + 0x70, 0}}},
        {"two pairs of taps",
         0,
         0x50,
         1,
         kRing >> 8,
         0,
         0x60,
         burst_mid_ring,
         {},
         {{1, kFir + 0x50, 0}, {2, kFir + 0x60, 0}, {3, kFir + 0x70, 0}}},
        // The filter's result reaches nothing: only the echo sums go to the buffer.
        {"EVOL and EFB 0",
         0,
         0,
         1,
         kRing >> 8,
         0,
         0x30,
         burst_mid_ring,
         {},
         {{1, kEvolL, 0}, {2, kEvolR, 0}}},
        {"EVOL 0, echo writes off",
         kFlgEchoOff,
         0x50,
         1,
         kRing >> 8,
         0,
         0x30,
         burst_mid_ring,
         {{32 * 500 + 3, kRing + 0x100, 0x55}},
         {{1, kEvolL, 0}, {2, kEvolR, 0}}},
        {"register writes at odd samples",
         0,
         0x50,
         1,
         kRing >> 8,
         0,
         0x60,
         burst_mid_ring,
         {},
         {{32 * 203 + 5, kEvolL, 0xC0},
          {32 * 411 + 17, kEfb, 0xB0},
          {32 * 412 + 3, kMvolR, 0x7F},
          {32 * 1003 + 9, kFir + 0x30, 0x81},
          {32 * 1004 + 1, kEvolR, 0x7F},
          {32 * 2500 + 11, kFlg, kFlgEchoOff},
          {32 * 3100 + 13, kFlg, 0}}},
    };
    for (const auto& c : cases) {
        uint8_t regs[128] = {};
        base_registers(regs);
        regs[kFlg] = c.flg;
        regs[kEfb] = c.efb;
        regs[kEdl] = c.edl;
        regs[kEsa] = c.esa;
        regs[kEon] = 1;
        regs[kMvolL] = c.mvol;
        if (c.tap)
            for (int t = 0; t < 8; ++t) regs[kFir + 0x10 * t] = uint8_t(c.tap);
        std::vector<RegWrite> writes = c.writes;
        writes.push_back({kEnd / 3 + 7, kKon, 0x01});
        std::sort(writes.begin(), writes.end(),
                  [](const RegWrite& a, const RegWrite& b) { return a.cycle < b.cycle; });
        EchoWorld batched(regs, c.fill), single(regs, c.fill);
        run(batched, kEnd, 32 * 77, c.stores, writes);
        run(single, kEnd, 32, c.stores, writes);
        ASSERT_EQ(batched.dsp.frames_written(), single.dsp.frames_written()) << c.name;
        EXPECT_GT(batched.dsp.frames_written(), 5000u) << c.name;
        EXPECT_EQ(batched.out, single.out) << c.name;
        EXPECT_EQ(batched.ram, single.ram) << c.name;
        EXPECT_TRUE(std::any_of(batched.out.begin(), batched.out.end(), [](int16_t s) {
            return s != 0;
        })) << c.name;
    }
}
