// Idle rounds of a driver's main loop that call subroutines, write the output ports and DSP
// registers and clear ENDX must be passed over exactly: with and without the passes the same
// program gives the same registers, clocks, RAM, ports, DSP registers and sound at every stop,
// in the hardware's behaviour and in the reference's.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cpu_test_support.h"
#include "dsp.h"

namespace {

// Voice 0 plays at full direct GAIN a looping one-block sample flagged end (so ENDX sets again
// every 16 samples), port 1 latches $33, timer 2 counts every 1024 cycles; then the loop
// at $0480. $20 counts the timer's counts in every loop below.
// clang-format off
const uint8_t kPrologue[] = {
    0x8F, 0x07, 0xF2, 0x8F, 0x7F, 0xF3,  // voice 0 GAIN: direct $7F
    0x8F, 0x05, 0xF2, 0x8F, 0x00, 0xF3,  // voice 0 ADSR1: off
    0x8F, 0x5D, 0xF2, 0x8F, 0x02, 0xF3,  // DIR: $0200
    0x8F, 0x03, 0xF2, 0x8F, 0x10, 0xF3,  // voice 0 pitch: one sample per sample
    0x8F, 0x00, 0xF2, 0x8F, 0x40, 0xF3,  // voice 0 VOLL
    0x8F, 0x01, 0xF2, 0x8F, 0x40, 0xF3,  // voice 0 VOLR
    0x8F, 0x0C, 0xF2, 0x8F, 0x7F, 0xF3,  // MVOLL
    0x8F, 0x1C, 0xF2, 0x8F, 0x7F, 0xF3,  // MVOLR
    0x8F, 0x6C, 0xF2, 0x8F, 0x20, 0xF3,  // FLG: running, echo writes off
    0x8F, 0x4C, 0xF2, 0x8F, 0x01, 0xF3,  // KON: voice 0
    0x8F, 0x40, 0xFC,                    // timer 2 target 64
    0x8F, 0x04, 0xF1,                    // timer 2 on
    0x8F, 0x33, 0xF5,                    // port 1: $33
    0x5F, 0x80, 0x04,                    // JMP $0480
};
// clang-format on

struct Patch {
    uint16_t addr;
    std::vector<uint8_t> bytes;
};
struct IdleCase {
    const char* name;
    std::vector<Patch> code;
    bool passed_over;  // whether its idle rounds are to be passed over
    uint16_t sample = 0x0300;
};

// clang-format off
const IdleCase kCases[] = {
    {"calls from two places, a port and a DSP register written with what they hold",
     {{0x0480, {0x3F, 0x00, 0x05,    // loop: CALL $0500
                0x3F, 0x10, 0x05,    // CALL $0510 (another return address in the same bytes)
                0xE4, 0xFF,          // MOV A,$FF
                0xF0, 0xF6,          // BEQ loop
                0xAB, 0x20,          // INC $20
                0x2F, 0xF2}},        // BRA loop
      {0x0500, {0x8F, 0x33, 0xF5,    // MOV $F5,#$33
                0x6F}},              // RET
      {0x0510, {0x8F, 0x07, 0xF2,    // MOV $F2,#$07 (voice 0 GAIN)
                0x8F, 0x7F, 0xF3,    // MOV $F3,#$7F
                0x6F}}},             // RET
     true},
    {"the same, with the voice playing the stack bytes the calls store to",
     {{0x0480, {0x3F, 0x00, 0x05, 0x3F, 0x10, 0x05, 0xE4, 0xFF, 0xF0, 0xF6, 0xAB, 0x20, 0x2F, 0xF2}},
      {0x0500, {0x8F, 0x33, 0xF5, 0x6F}},
      {0x0510, {0x8F, 0x07, 0xF2, 0x8F, 0x7F, 0xF3, 0x6F}}},
     true, 0x01E7},
    {"ENDX cleared every round without a read of it; read when the timer counts",
     {{0x0480, {0x8F, 0x7C, 0xF2,    // loop: MOV $F2,#$7C
                0xFA, 0x30, 0xF3,    // MOV $F3,$30 ($30 holds 0; no read of $F3 first)
                0xE4, 0xFF,          // MOV A,$FF
                0xF0, 0xF6,          // BEQ loop
                0xE4, 0xF3,          // MOV A,$F3
                0xC4, 0x21,          // MOV $21,A
                0xAB, 0x20,          // INC $20
                0x2F, 0xEE}}},       // BRA loop
     true},
    {"ENDX read and written back, counted at $22 when set",
     {{0x0480, {0x8F, 0x7C, 0xF2,    // loop: MOV $F2,#$7C
                0xE4, 0xF3,          // MOV A,$F3
                0xC4, 0xF3,          // MOV $F3,A
                0xF0, 0x02,          // BEQ +2
                0xAB, 0x22,          // INC $22
                0xE4, 0xFF,          // MOV A,$FF
                0xF0, 0xF1,          // BEQ loop
                0xAB, 0x20,          // INC $20
                0x2F, 0xED}}},       // BRA loop
     true},
    {"two DSP registers written with what they hold, the voice playing the RAM under $F3",
     {{0x0480, {0x8F, 0x07, 0xF2,    // loop: MOV $F2,#$07 (voice 0 GAIN)
                0x8F, 0x7F, 0xF3,    // MOV $F3,#$7F
                0x8F, 0x03, 0xF2,    // MOV $F2,#$03 (voice 0 pitch, high byte)
                0x8F, 0x10, 0xF3,    // MOV $F3,#$10
                0xE4, 0xFF,          // MOV A,$FF
                0xF0, 0xF0,          // BEQ loop
                0xAB, 0x20,          // INC $20
                0x2F, 0xEC}}},       // BRA loop
     false, 0x00EB},
    {"KON written every round with the value it holds, which keys the voice on again",
     {{0x0480, {0x8F, 0x4C, 0xF2,    // loop: MOV $F2,#$4C
                0x8F, 0x01, 0xF3,    // MOV $F3,#$01
                0xE4, 0xFF,          // MOV A,$FF
                0xF0, 0xF6,          // BEQ loop
                0xAB, 0x20,          // INC $20
                0x2F, 0xF2}}},       // BRA loop
     false},
    {"a stack byte read before the round stores there, so that rounds alternate in length",
     {{0x0480, {0xE5, 0xEF, 0x01,    // loop: MOV A,!$01EF
                0x30, 0x04,          // BMI high
                0x8D, 0xF7,          // MOV Y,#$F7
                0x2F, 0x02,          // BRA store
                0x8D, 0x55,          // high: MOV Y,#$55
                0x6D,                // store: PUSH Y
                0xEE,                // POP Y
                0x8D, 0x00,          // MOV Y,#0
                0xE4, 0xFF,          // MOV A,$FF
                0xF0, 0xED,          // BEQ loop
                0xAB, 0x20,          // INC $20
                0x2F, 0xE9}}},       // BRA loop
     false},
};
// clang-format on

std::vector<uint8_t> case_image(const IdleCase& c) {
    std::vector<uint8_t> image = make_snapshot(0x0400, 0, 0, 0x00, 0x00, 0xEF);
    for (size_t i = 0; i < sizeof kPrologue; i++) snapshot_ram(image, uint16_t(0x0400 + i)) = kPrologue[i];
    for (const Patch& p : c.code)
        for (size_t i = 0; i < p.bytes.size(); i++) snapshot_ram(image, uint16_t(p.addr + i)) = p.bytes[i];
    // Source 0 starts and loops at the case's sample: one loud block flagged end and loop.
    snapshot_ram(image, 0x0200) = snapshot_ram(image, 0x0202) = uint8_t(c.sample);
    snapshot_ram(image, 0x0201) = snapshot_ram(image, 0x0203) = uint8_t(c.sample >> 8);
    snapshot_ram(image, c.sample) = 0xB3;
    for (int i = 1; i < 9; i++)
        if (!SmpBus::in_io_page(uint16_t(c.sample + i))) snapshot_ram(image, uint16_t(c.sample + i)) = 0x71;
    return image;
}

void expect_same_state(SpcMachine& fast, SpcMachine& plain, const std::string& when) {
    const SpcRegisters a = fast.registers(), b = plain.registers();
    ASSERT_EQ(a.pc, b.pc) << when;
    ASSERT_EQ(a.a, b.a) << when;
    ASSERT_EQ(a.x, b.x) << when;
    ASSERT_EQ(a.y, b.y) << when;
    ASSERT_EQ(a.psw, b.psw) << when;
    ASSERT_EQ(a.sp, b.sp) << when;
    ASSERT_EQ(fast.bus().cycle(), plain.bus().cycle()) << when;
    ASSERT_EQ(0, std::memcmp(fast.ram(), plain.ram(), 0x10000)) << when;
    ASSERT_EQ(0, std::memcmp(fast.output_ports(), plain.output_ports(), 4)) << when;
    ASSERT_EQ(0, std::memcmp(fast.dsp().registers(), plain.dsp().registers(), 128)) << when;
}

}  // namespace

TEST(CpuIdleLoop, RoundsPassedOverChangeNothingButSpeed) {
    for (const IdleCase& c : kCases) {
        for (const bool reference : {false, true}) {
            const std::string name = std::string(c.name) + (reference ? " (reference)" : "");
            const std::vector<uint8_t> image = case_image(c);
            auto fast = std::make_unique<SpcMachine>();
            auto plain = std::make_unique<SpcMachine>();
            plain->cpu().set_skip_counter_polls(false);
            for (SpcMachine* m : {fast.get(), plain.get()}) {
                m->set_reference_quirks(reference);
                ASSERT_TRUE(m->load_snapshot(image.data(), image.size())) << name;
            }
            std::vector<int16_t> a, b;
            // Slices of many lengths, so that runs end inside skipped stretches and between.
            for (size_t frames = 1, n = 0; n < 120; frames = frames * 7 % 613 + 1, n++) {
                a.assign(frames * 2, 0);
                b.assign(frames * 2, 0);
                fast->render(a.data(), frames);
                plain->render(b.data(), frames);
                ASSERT_EQ(a, b) << name << ", slice " << n;
                expect_same_state(*fast, *plain, name + ", slice " + std::to_string(n));
            }
            if (c.passed_over) {
                EXPECT_GT(fast->cpu().cycles_passed_over(), 0u) << name;
            }
        }
    }
}
