// Passing over timer-wait and idle loops must change nothing but speed: the same program or
// song, run with and without it, gives the same registers, clocks, ports and samples at every
// stop.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "cpu_test_support.h"

namespace {
struct Pair {
    std::unique_ptr<SpcMachine> fast = std::make_unique<SpcMachine>();
    std::unique_ptr<SpcMachine> plain = std::make_unique<SpcMachine>();
    Pair() { plain->cpu().set_skip_counter_polls(false); }

    void load(const std::vector<uint8_t>& image) {
        ASSERT_TRUE(fast->load_snapshot(image.data(), image.size()));
        ASSERT_TRUE(plain->load_snapshot(image.data(), image.size()));
    }
    // Both run `cycles` more and must agree.
    void run_and_compare(uint64_t cycles, const std::string& when) {
        fast->run_cycles(cycles);
        plain->run_cycles(cycles);
        expect_same(when.c_str());
    }
    void expect_same(const char* when) {
        SpcRegisters a = fast->registers(), b = plain->registers();
        EXPECT_EQ(a.pc, b.pc) << when;
        EXPECT_EQ(a.a, b.a) << when;
        EXPECT_EQ(a.x, b.x) << when;
        EXPECT_EQ(a.y, b.y) << when;
        EXPECT_EQ(a.psw, b.psw) << when;
        EXPECT_EQ(fast->bus().cycle(), plain->bus().cycle()) << when;
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(fast->output_ports()[i], plain->output_ports()[i]) << when;
        EXPECT_EQ(fast->ram()[0x20], plain->ram()[0x20]) << when;
    }
};

// A snapshot whose program starts at $0400.
template <size_t N>
std::vector<uint8_t> program_image(const uint8_t (&program)[N]) {
    std::vector<uint8_t> image = make_snapshot(0x0400);
    for (size_t i = 0; i < N; i++) snapshot_ram(image, uint16_t(0x0400 + i)) = program[i];
    return image;
}

std::vector<uint8_t> read_song(const std::string& name) {
    std::ifstream in(std::string(LUMIVOX_SHARED_DIR) + "/spc/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST(CpuPollSkip, WaitLoopsEndOnTheSameCycle) {
    // Timer 2 with target 5; each wait form in turn, counting events at $20.
    const uint8_t program[] = {
        0x8F, 0x05, 0xFC,        // MOV $FC,#5
        0x8F, 0x04, 0xF1,        // MOV $F1,#4
        0xE8, 0x77,              // again: MOV A,#$77
        0x68, 0x77,              // CMP A,#$77: Z set with A not 0
        0x2F, 0x02,              // BRA into the first wait at its branch
        0xE4, 0xFF, 0xF0, 0xFC,  // wait: MOV A,$FF ; BEQ wait
        0xAB, 0x20,              // INC $20
        0xEC, 0xFF, 0x00,        // MOV Y,!$00FF
        0xF0, 0xFB,              // BEQ back to the MOV
        0xAB, 0x20,              // INC $20
        0x13, 0xFF, 0xFD,        // BBC $FF.0,self
        0xAB, 0x20,              // INC $20
        0x2F, 0xE6,              // BRA again
    };
    std::vector<uint8_t> image = program_image(program);
    Pair pair;
    pair.load(image);
    // Stops of many lengths, so runs end inside waits, at their edges and between them.
    for (uint64_t step = 1; step < 400; step += 13) {
        pair.run_and_compare(step, "after a run of " + std::to_string(step));
    }
    EXPECT_GT(pair.fast->ram()[0x20], 30) << "the waits ended again and again";
}

TEST(CpuPollSkip, IdleLoopsEndOnTheSameCycle) {
    // A driver's main loop: a call that polls port 0, then timer 2's counter added up at $30
    // until it reaches 16; then a busy loop whose rounds change memory, and back by a JMP.
    // The port is set between runs now and then, so that some rounds are not idle.
    const uint8_t program[] = {
        0x8F, 0x03, 0xFC,                                            // 0400 MOV $FC,#3
        0x8F, 0x04, 0xF1,                                            // 0403 MOV $F1,#4
        0x3F, 0x30, 0x04,                                            // 0406 loop: CALL check
        0xE4, 0x30,                                                  // 0409 MOV A,$30
        0x60,                                                        // 040B CLRC
        0x84, 0xFF,                                                  // 040C ADC A,$FF
        0xC4, 0x30,                                                  // 040E MOV $30,A
        0x68, 0x10,                                                  // 0410 CMP A,#$10
        0x90, 0xF2,                                                  // 0412 BCC loop
        0x8F, 0x00, 0x30,                                            // 0414 MOV $30,#0
        0xAB, 0x20,                                                  // 0417 INC $20
        0xCD, 0x08,                                                  // 0419 MOV X,#8
        0xAB, 0x21,                                                  // 041B busy: INC $21
        0x1D,                                                        // 041D DEC X
        0xD0, 0xFB,                                                  // 041E BNE busy
        0x5F, 0x06, 0x04,                                            // 0420 JMP loop
        0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xE4, 0xF4,  // 0430 check: MOV A,$F4
        0xF0, 0x02,                                                  // 0432 BEQ done
        0xAB, 0x22,                                                  // 0434 INC $22
        0x6F,                                                        // 0436 done: RET
    };
    std::vector<uint8_t> image = program_image(program);
    Pair pair;
    pair.load(image);
    for (uint64_t step = 1, n = 0; n < 200; step = step * 7 % 997 + 1, n++) {
        const uint8_t port = n % 16 == 5 ? uint8_t(n) : 0;
        pair.fast->input_ports()[0] = pair.plain->input_ports()[0] = port;
        pair.run_and_compare(step, "after run " + std::to_string(n));
        ASSERT_EQ(pair.fast->ram()[0x21], pair.plain->ram()[0x21]) << n;
        ASSERT_EQ(pair.fast->ram()[0x22], pair.plain->ram()[0x22]) << n;
        ASSERT_EQ(pair.fast->ram()[0x30], pair.plain->ram()[0x30]) << n;
    }
    EXPECT_GT(pair.fast->ram()[0x20], 5) << "the main loop went round again and again";
    EXPECT_GT(pair.fast->ram()[0x22], 0) << "the port was seen";
}

TEST(CpuPollSkip, LoopsThatOnlyLookIdleRunInFull) {
    // A wait on a DSP register, which changes as the DSP runs; then a loop whose rounds give
    // back the same registers but flip the carry, so that they alternate in length.
    // clang-format off
    const uint8_t program[] = {
        0x8F, 0x07, 0xF2, 0x8F, 0x7F, 0xF3,  // 0400 voice 0 GAIN: direct $7F
        0x8F, 0x05, 0xF2, 0x8F, 0x00, 0xF3,  // 0406 voice 0 ADSR1: off
        0x8F, 0x6C, 0xF2, 0x8F, 0x20, 0xF3,  // 040C FLG: running, echo writes off
        0x8F, 0x4C, 0xF2, 0x8F, 0x01, 0xF3,  // 0412 KON: voice 0
        0x8F, 0x08, 0xF2,                    // 0418 MOV $F2,#$08 (ENVX of voice 0)
        0xE4, 0xF3,                          // 041B wait: MOV A,$F3
        0xF0, 0xFC,                          // 041D BEQ wait
        0xAB, 0x23,                          // 041F INC $23
        0x8F, 0x02, 0xFA,                    // 0421 MOV $FA,#2
        0x8F, 0x01, 0xF1,                    // 0424 MOV $F1,#1
        0xED,                                // 0427 flip: NOTC
        0xB0, 0x00,                          // 0428 BCS +0
        0xE4, 0xFD,                          // 042A MOV A,$FD
        0xF0, 0xF9,                          // 042C BEQ flip
        0xAB, 0x24,                          // 042E INC $24
        0x2F, 0xF5,                          // 0430 BRA flip
    };
    // clang-format on
    std::vector<uint8_t> image = program_image(program);
    Pair pair;
    pair.load(image);
    for (uint64_t step = 1, n = 0; n < 200; step = step * 5 % 743 + 1, n++) {
        pair.run_and_compare(step, "after run " + std::to_string(n));
        ASSERT_EQ(pair.fast->ram()[0x23], pair.plain->ram()[0x23]) << n;
        ASSERT_EQ(pair.fast->ram()[0x24], pair.plain->ram()[0x24]) << n;
    }
    EXPECT_EQ(pair.fast->ram()[0x23], 1) << "the envelope was seen";
    EXPECT_GT(pair.fast->ram()[0x24], 20) << "the timer ended the loop again and again";
}

TEST(CpuPollSkip, DspPollsEndOnTheSameCycle) {
    // Voice 0 fades in by linear GAIN over a looping silent block. The loop reads its ENVX,
    // ENDX and ENVX again, moving the DSP address between them, and counts at $24 the rounds
    // where the envelope stepped between the two ENVX reads, until the envelope is full.
    // Rounds are idle while ENVX holds; a torn round is told only by reading each register at
    // its own time.
    // clang-format off
    const uint8_t program[] = {
        0x8F, 0x07, 0xF2, 0x8F, 0xD6, 0xF3,  // 0400 voice 0 GAIN: linear increase
        0x8F, 0x05, 0xF2, 0x8F, 0x00, 0xF3,  // 0406 voice 0 ADSR1: off
        0x8F, 0x5D, 0xF2, 0x8F, 0x02, 0xF3,  // 040C DIR: $0200
        0x8F, 0x03, 0xF2, 0x8F, 0x10, 0xF3,  // 0412 voice 0 pitch: one sample per sample
        0x8F, 0x6C, 0xF2, 0x8F, 0x20, 0xF3,  // 0418 FLG: running, echo writes off
        0x8F, 0x4C, 0xF2, 0x8F, 0x01, 0xF3,  // 041E KON: voice 0
        0x8F, 0x08, 0xF2,                    // 0424 poll: MOV $F2,#$08 (ENVX of voice 0)
        0xE4, 0xF3,                          // 0427 MOV A,$F3
        0xC4, 0x30,                          // 0429 MOV $30,A
        0x8F, 0x7C, 0xF2,                    // 042B MOV $F2,#$7C (ENDX)
        0xEB, 0xF3,                          // 042E MOV Y,$F3
        0x8F, 0x08, 0xF2,                    // 0430 MOV $F2,#$08
        0xF8, 0xF3,                          // 0433 MOV X,$F3
        0x3E, 0x30,                          // 0435 CMP X,$30
        0xF0, 0x02,                          // 0437 BEQ same
        0xAB, 0x24,                          // 0439 INC $24
        0x68, 0x7F,                          // 043B same: CMP A,#$7F
        0xD0, 0xE5,                          // 043D BNE poll
        0xAB, 0x23,                          // 043F INC $23
        0x2F, 0xFE,                          // 0441 BRA self
    };
    // clang-format on
    std::vector<uint8_t> image = program_image(program);
    // Source 0 starts and loops at $0300: one block of silence flagged end and loop.
    snapshot_ram(image, 0x0201) = snapshot_ram(image, 0x0203) = 0x03;
    snapshot_ram(image, 0x0300) = 0x03;
    Pair pair;
    pair.load(image);
    for (uint64_t step = 1, n = 0; n < 300; step = step * 5 % 743 + 1, n++) {
        pair.run_and_compare(step, "after run " + std::to_string(n));
        ASSERT_EQ(pair.fast->ram()[0x23], pair.plain->ram()[0x23]) << n;
        ASSERT_EQ(pair.fast->ram()[0x24], pair.plain->ram()[0x24]) << n;
    }
    EXPECT_EQ(pair.fast->ram()[0x23], 1) << "the envelope filled";
    EXPECT_GT(pair.fast->ram()[0x24], 5) << "torn rounds were seen";
    EXPECT_EQ(pair.fast->registers().y, 1) << "the block's end was seen";
}

TEST(CpuPollSkip, SongsRenderTheSameSamples) {
    // Songs whose drivers spend most of their time in the wait forms and idle loops.
    for (const char* name : {"dkc2-stickerbrush-symphony.spc", "krom-axel-f.spc",
                             "elix-smash-it-no-tag.spc", "chrono-trigger-prerelease-wind-scene.spc",
                             "secret-of-mana-v010-binary.spc", "snesgss-sounds-no-tag.spc"}) {
        std::vector<uint8_t> image = read_song(name);
        ASSERT_GE(image.size(), kSpcImageSize) << name;
        Pair pair;
        pair.load(image);
        std::vector<int16_t> a(2 * 777), b(2 * 777);
        for (int chunk = 0; chunk < 200; chunk++) {
            pair.fast->render(a.data(), 777);
            pair.plain->render(b.data(), 777);
            ASSERT_EQ(a, b) << name << " chunk " << chunk;
        }
        pair.expect_same(name);
    }
}

TEST(CpuPollSkip, WaitsArePassedOverHoweverRenderingIsSliced) {
    // The driver's main loop polls a timer through a call; a watched round may be the one that
    // finds the counter moved, which ends the wait as usual and must not keep the next waits
    // from being passed over. So the cycles passed over hardly depend on where the runs end.
    const std::vector<uint8_t> image = read_song("elix-smash-it-no-tag.spc");
    ASSERT_GE(image.size(), kSpcImageSize);
    uint64_t passed_over[3] = {};
    const size_t slices[3] = {512, 1024, 1066};
    for (int i = 0; i < 3; i++) {
        SpcMachine machine;
        ASSERT_TRUE(machine.load_snapshot(image.data(), image.size()));
        std::vector<int16_t> out(2 * slices[i]);
        for (size_t frames = 0; frames < 32000 * 10; frames += slices[i])
            machine.render(out.data(), slices[i]);
        passed_over[i] = machine.cpu().cycles_passed_over();
    }
    for (int i = 0; i < 3; i++) {
        EXPECT_GT(passed_over[i], 1024000u * 10 / 4) << "slices of " << slices[i];
        EXPECT_NEAR(double(passed_over[i]) / double(passed_over[2]), 1.0, 0.03)
            << "slices of " << slices[i];
    }
}
