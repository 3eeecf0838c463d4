// When the DSP sees the CPU's stores to sound RAM. On the hardware each DSP access has its
// cycle in the 32-cycle sample period, so a store lands before or after it whatever the
// emulator's catch-ups; game-music-emu's DSP sees every store made before it catches up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dsp_ram_timing.h"
#include "dsp_register_timing.h"
#include "spc_file_layout.h"
#include "fuzz_case.h"
#include "random_case.h"
#include "spc_image_builder.h"
#include "spc_machine.h"
#include "step_render.h"
#include "stream_compare.h"

namespace {

// A random case cut down to the few presets and steps that made its output depend on the
// render step: each stores into a directory entry, a sample or the echo region while the
// DSP reads it. The data regions are the generator's, less the samples not listed.
struct ReducedCase {
    uint32_t seed;
    std::vector<std::pair<uint8_t, uint8_t>> presets;
    std::vector<FuzzStep> steps;
    std::string kept_sample;  // label prefix of the one sample region kept, if any
};

FuzzStep write(uint8_t reg, uint8_t value) { return {FuzzStep::Write, reg, value, 0}; }
FuzzStep write_word(uint8_t reg, uint8_t value) { return {FuzzStep::WriteWord, reg, value, 0}; }
FuzzStep wait_ms(unsigned ms) { return {FuzzStep::WaitMs, 0, 0, ms}; }
FuzzStep poke(uint16_t addr, uint8_t value) { return {FuzzStep::Poke, 0, value, addr}; }
FuzzStep wait_timer0(uint8_t target, unsigned ticks) {
    return {FuzzStep::WaitTimer, 0, target, ticks};
}

FuzzCase build_case(const ReducedCase& r) {
    FuzzCase c = random_case(r.seed, 1, false);
    std::vector<FuzzData> data;
    for (const FuzzData& d : c.data)
        if (d.label.rfind("sample", 0) != 0 ||
            (!r.kept_sample.empty() && d.label.rfind(r.kept_sample, 0) == 0))
            data.push_back(d);
    c.data = data;
    std::fill(std::begin(c.regs), std::end(c.regs), 0);
    for (const auto& [reg, value] : r.presets) c.regs[reg] = value;
    c.steps = r.steps;
    return c;
}

const ReducedCase kReducedCases[] = {
    // A directory entry changes while a voice starts from it.
    {14,
     {{0x1C, 0xF8}, {0x5D, 0xCD}, {0x6D, 0x3C}, {0x71, 0x01}, {0x73, 0xFC}, {0x75, 0xA2}},
     {wait_ms(3), write(0x74, 0x03), write_word(0x4C, 0xC5), wait_ms(22), poke(0xCD0E, 0x39)},
     ""},
    {25,
     {{0x21, 0x20}, {0x23, 0x07}, {0x27, 0x56}, {0x3C, 0xB7}, {0x4D, 0x25}, {0x5D, 0xA6},
      {0x6D, 0x30}, {0x7F, 0xDF}},
     {write(0x4C, 0x6F), wait_timer0(0x39, 7), poke(0xBD5E, 0xA5)},
     ""},
    // Stores into the echo region, long (EDL 12) and short (EDL 2).
    {29,
     {{0x2C, 0x1E}, {0x5D, 0x6A}, {0x6D, 0x8E}},
     {write(0x7D, 0x0C), write(0x0F, 0xE7), wait_ms(149), poke(0xD531, 0xB6)},
     ""},
    {60,
     {{0x2C, 0x27}, {0x5D, 0x56}, {0x6D, 0x6F}, {0x7F, 0xF2}},
     {write(0x7D, 0x02), write(0x6D, 0x9E), wait_ms(13), poke(0xA1A9, 0x8F)},
     ""},
    // A store into a sample being played.
    {88,
     {{0x2D, 0x1C}, {0x33, 0x75}, {0x34, 0x06}, {0x37, 0x3A}, {0x3C, 0x13}, {0x41, 0x0F},
      {0x43, 0x09}, {0x44, 0x0C}, {0x47, 0xDE}, {0x4D, 0xF2}, {0x5D, 0x97}, {0x6D, 0x48},
      {0x7F, 0x80}},
     {write(0x4C, 0xFC), wait_ms(1), poke(0x3A61, 0x4B)},
     "sample 6:"},
};

TEST(DspRamTiming, FuzzCasesSoundTheSameForAnyRenderStep) {
    constexpr size_t kFrames = 6000;  // past each case's store and its first consequences
    for (const ReducedCase& r : kReducedCases) {
        const std::vector<uint8_t> image = build_case(r).build();
        const std::vector<int16_t> whole = render_in_steps(image, kFrames, 4096);
        ASSERT_EQ(whole.size(), kFrames * 2);
        for (size_t step : {1u, 7u, 1024u}) {
            const StreamDifference d = compare_streams(whole, render_in_steps(image, kFrames, step));
            EXPECT_TRUE(d.identical) << "seed " << r.seed << ", step " << step << ": "
                                     << d.describe();
        }
    }
}

// One machine with a voice and the echo unit at known places, stopped well before the
// sample due at kDue, whose accesses the tests place stores around.
class RamStoreRig {
public:
    static constexpr uint8_t kDirPage = 0x20;
    static constexpr uint16_t kSample = 0x3000;
    static constexpr uint8_t kEchoPage = 0x50;
    static constexpr int kVoice = 1;
    // A sample's due cycle, 32 n + 1 after a load; sample 100 is well into the note and the
    // first block.
    static constexpr uint64_t kDue = 32 * 100 + 1;

    // Stopped at `run_to` instead where given.
    explicit RamStoreRig(bool reference, uint64_t run_to = kDue - 64)
        : m_(std::make_unique<SpcMachine>()) {
        SpcImageBuilder b;
        std::vector<uint8_t> brr;
        for (int block = 0; block < 8; ++block) {
            brr.push_back(block == 7 ? 0xB3 : 0xB0);  // range 11, filter 0; loops at the end
            brr.insert(brr.end(), 8, 0x35);
        }
        const uint8_t v = kVoice << 4;
        b.put(kSample, brr)
            .directory_entry(kDirPage, 0, kSample, kSample)
            .preset(0x5D, kDirPage)
            .preset(0x6D, kEchoPage)  // EDL 0: one four-byte frame, read and written each sample
            .preset(0x6C, 0x00)       // echo writes on
            .preset(uint8_t(v | 0x03), 0x01)  // pitch 0x0100: a block lasts 256 samples
            .preset(uint8_t(v | 0x07), 0x7F)  // direct gain, full
            .preset(0x4C, uint8_t(1 << kVoice));
        m_->set_reference_quirks(reference);
        const std::vector<uint8_t> image = b.build();
        EXPECT_TRUE(m_->load_snapshot(image.data(), image.size()));
        m_->run_cycles(run_to);  // by default samples up to kDue - 96 computed, kDue - 64 not yet
    }

    // A CPU store at exactly `cycle`.
    void store_at(uint64_t cycle, uint16_t addr, uint8_t value) {
        ASSERT_LT(m_->bus().cycle(), cycle);
        m_->bus().set_cycle(cycle - 1);
        m_->bus().write(addr, value);
    }
    // DSP register accesses through $F2/$F3, the data port's at exactly `cycle`.
    void write_register_at(uint64_t cycle, uint8_t reg, uint8_t value) {
        store_at(cycle - 1, 0x00F2, reg);
        store_at(cycle, 0x00F3, value);
    }
    uint8_t read_register_at(uint64_t cycle, uint8_t reg) {
        store_at(cycle - 1, 0x00F2, reg);
        m_->bus().set_cycle(cycle - 1);
        return m_->bus().read(0x00F3);
    }
    uint8_t dsp_register(uint8_t reg) const { return m_->dsp().registers()[reg]; }
    // Computes every sample up to the one due at kDue, and no further.
    void run_through_due_sample() { m_->dsp().run_until(kDue + 29); }
    void run_through_sample(uint64_t due) { m_->dsp().run_until(due + 29); }
    void run_through_next_sample() { m_->dsp().run_until(kDue + 32 + 29); }

    const DspVoice& voice() const { return m_->dsp().voice(kVoice); }
    uint8_t ram(uint16_t addr) const { return m_->ram()[addr]; }

private:
    std::unique_ptr<SpcMachine> m_;
};

struct StoreCase {
    bool reference;
    int tick;   // of the store, from kDue
    bool seen;  // by the sample due at kDue (the hardware: stored before the DSP's access)
};

std::string hex(unsigned value) {
    const char* digits = "0123456789ABCDEF";
    return std::string("$") + digits[value >> 4 & 15] + digits[value & 15];
}

std::string describe(const StoreCase& c) {
    return std::string(c.reference ? "reference" : "hardware") + ", store at tick " +
           std::to_string(c.tick);
}

TEST(DspRamTiming, StoreIntoTheBlockHeaderCountsFromItsReadCycle) {
    // An end flag without loop stored into the header of the block being played releases the
    // voice at once, on the first sample whose header read comes after the store.
    const int read = dsp_ram_timing::header_tick(RamStoreRig::kVoice);
    const StoreCase cases[] = {
        {false, read - 40, true}, {false, read - 1, true},
        {false, read, false},  // same cycle: the DSP reads first
        {false, read + 20, false},
        // game-music-emu's DSP catches up after the store and sees it either way.
        {true, read, true},       {true, read + 20, true},
    };
    for (const StoreCase& c : cases) {
        RamStoreRig rig(c.reference);
        const uint16_t header = rig.voice().brr_addr;
        rig.store_at(RamStoreRig::kDue + c.tick, header, 0xB1);
        rig.run_through_due_sample();
        EXPECT_EQ(rig.voice().envelope == 0, c.seen) << describe(c);
        rig.run_through_next_sample();
        EXPECT_EQ(rig.voice().envelope, 0) << describe(c) << ", one sample later";
    }
}

TEST(DspRamTiming, EchoStoreAndCpuStoreToTheSameByteKeepTheirOrder) {
    // The echo unit stores 0 into its frame (nothing feeds it); a CPU store after the unit's
    // store survives it.
    const uint16_t frame = RamStoreRig::kEchoPage << 8;
    const int left = dsp_ram_timing::kEchoWriteTick[0];
    const int right = dsp_ram_timing::kEchoWriteTick[1];
    struct EchoCase {
        StoreCase store;
        uint16_t addr;
    };
    const EchoCase cases[] = {
        {{false, left - 1, true}, frame},
        {{false, left, false}, frame},
        {{false, right - 1, true}, uint16_t(frame + 3)},
        {{false, right, false}, uint16_t(frame + 3)},
        {{true, left + 10, true}, frame},  // the reference's DSP stores over it later
    };
    for (const EchoCase& c : cases) {
        RamStoreRig rig(c.store.reference);
        rig.store_at(RamStoreRig::kDue + c.store.tick, c.addr, 0x5A);
        rig.run_through_due_sample();
        EXPECT_EQ(rig.ram(c.addr), c.store.seen ? 0x00 : 0x5A) << describe(c.store);
    }
}

TEST(DspRamTiming, RegisterAccessesLeaveTheSampleToTheCyclesOfItsRamAccesses) {
    // A register the DSP picks up early in its period, or one it stores late, is accessed at
    // the first cycle at which the access decides about the sample due at kDue; the CPU
    // store that follows, still before the DSP's RAM access, is seen by it. game-music-emu's
    // DSP computes the whole sample at the register access and misses the store.
    const uint16_t frame = RamStoreRig::kEchoPage << 8;
    struct AccessCase {
        bool write;
        uint8_t reg;
        uint8_t value;  // written: the value the register already holds
    };
    const AccessCase accesses[] = {
        {true, 0x5D, RamStoreRig::kDirPage},  // DIR
        {true, 0x5C, 0x00},                   // KOFF
        {true, 0x4D, 0x00},                   // EON
        {false, 0x18, 0},                     // ENVX and OUTX of the voice, ENDX
        {false, 0x19, 0},
        {false, 0x7C, 0},
    };
    for (const bool reference : {false, true}) {
        for (const AccessCase& a : accesses) {
            const std::string where = std::string(reference ? "reference" : "hardware") +
                                      (a.write ? ", write of " : ", read of ") + hex(a.reg);
            RamStoreRig rig(reference);
            const uint64_t at = RamStoreRig::kDue + dsp_timing::register_offset(a.reg);
            if (a.write) {
                // Then an end flag into the header of the block being played, just before
                // the voice reads it.
                const uint16_t header = rig.voice().brr_addr;
                rig.write_register_at(at, a.reg, a.value);
                rig.store_at(RamStoreRig::kDue +
                                 dsp_ram_timing::header_tick(RamStoreRig::kVoice) - 1,
                             header, 0xB1);
                rig.run_through_due_sample();
                EXPECT_EQ(rig.voice().envelope == 0, !reference) << where;
            } else {
                // Then a store into the echo frame just before the echo unit stores over it.
                const uint8_t read = rig.read_register_at(at, a.reg);
                rig.store_at(RamStoreRig::kDue + dsp_ram_timing::kEchoWriteTick[0] - 1, frame,
                             0x5A);
                rig.run_through_due_sample();
                EXPECT_EQ(rig.ram(frame), reference ? 0x5A : 0x00) << where;
                // What the read saw is what the sample, made later, leaves there.
                EXPECT_EQ(read, rig.dsp_register(a.reg)) << where;
            }
        }
    }
}

// A program reading the echo frame (EDL 0: four bytes at ESA, stored on every sample) after
// `lead` cycles and copying what it read to port 0. Nothing sounds and there is no
// feedback, so the echo unit stores zeros over the frame's 0x5A.
struct EchoReadCase {
    bool reference;
    uint8_t esa;
    std::vector<uint8_t> read;  // an instruction loading A
    unsigned lead;              // cycles before it starts (at least 2)
    uint8_t seen;
};

uint8_t port_after_echo_read(const EchoReadCase& c) {
    constexpr uint16_t kCode = 0x1000;
    // NOPs (two cycles each), after a MOV A,$F8 (three) for an odd lead.
    std::vector<uint8_t> code;
    if (c.lead % 2) code.insert(code.end(), {0xE4, 0xF8});
    code.insert(code.end(), (c.lead - (c.lead % 2) * 3) / 2, 0x00);
    code.insert(code.end(), c.read.begin(), c.read.end());
    code.insert(code.end(), {0xC4, 0xF4, 0x2F, 0xFE});  // MOV $F4,A; BRA self
    SpcImageBuilder b;
    b.put(kCode, code)
        .put(uint16_t(c.esa << 8), {0x5A, 0x5A, 0x5A, 0x5A})
        .preset(0x6D, c.esa)
        .preset(0x7D, 0x00)
        .preset(0x6C, 0x00);  // echo writes on
    std::vector<uint8_t> image = b.build();
    image[spc_snapshot::kPcLow] = uint8_t(kCode);
    image[spc_snapshot::kPcHigh] = uint8_t(kCode >> 8);
    image[spc_snapshot::kSp] = 0xFF;  // a pop reads $0100
    SpcMachine m;
    m.set_reference_quirks(c.reference);
    EXPECT_TRUE(m.load_snapshot(image.data(), image.size()));
    m.run_cycles(400);
    return m.output_ports()[0];
}

TEST(DspRamTiming, CpuReadsOfTheEchoFrameSeeTheEchoStoresUpToTheirCycle) {
    // The first sample is due at 33: its left store at 33 + 29, its right one a cycle later.
    // An absolute load reads on its fourth cycle.
    const unsigned left = 33 + dsp_ram_timing::kEchoWriteTick[0] - 4;
    const unsigned right = 33 + dsp_ram_timing::kEchoWriteTick[1] - 4;
    const std::vector<uint8_t> left_low = {0xE5, 0x00, 0x50};   // MOV A,!$5000
    const std::vector<uint8_t> right_low = {0xE5, 0x02, 0x50};  // MOV A,!$5002
    const EchoReadCase cases[] = {
        {false, 0x50, left_low, left - 1, 0x5A},
        {false, 0x50, left_low, left, 0x00},
        {false, 0x50, right_low, right - 1, 0x5A},
        {false, 0x50, right_low, right, 0x00},
        // The direct page and the stack page hold the frame: the other ways of reading.
        {false, 0x00, {0xE4, 0x03}, 200, 0x00},  // MOV A,$03
        {false, 0x01, {0xAE}, 200, 0x00},        // POP A
        // game-music-emu's DSP stores only when it next catches up.
        {true, 0x50, left_low, 200, 0x5A},
        {true, 0x01, {0xAE}, 200, 0x5A},
    };
    for (const EchoReadCase& c : cases)
        EXPECT_EQ(port_after_echo_read(c), c.seen)
            << (c.reference ? "reference" : "hardware") << ", ESA " << hex(c.esa)
            << ", read after " << c.lead << " cycles";
}

TEST(DspRamTiming, EndFlagReadBeforeItsSampleIsMadeIsTheSampleOwn) {
    // The voice's last block ends the sample (end and loop): find the sample that sets its
    // ENDX flag, then read ENDX around the cycle from which a read waits for that sample,
    // which is not made yet then.
    const uint8_t flag = 1 << RamStoreRig::kVoice;
    uint64_t due = RamStoreRig::kDue;
    {
        RamStoreRig rig(false);
        while (!(rig.dsp_register(0x7C) & flag) && due < 32 * 4000) {
            rig.run_through_sample(due);
            if (!(rig.dsp_register(0x7C) & flag)) due += 32;
        }
        ASSERT_TRUE(rig.dsp_register(0x7C) & flag) << "the voice never ended its sample";
    }
    const uint64_t from = due + dsp_timing::register_offset(0x7C);
    for (const uint64_t at : {from - 1, from}) {
        RamStoreRig rig(false, due - 64);
        EXPECT_EQ(rig.read_register_at(at, 0x7C) & flag, at >= from ? flag : 0)
            << "read at " << at << ", the sample due at " << due;
    }
}

}  // namespace
