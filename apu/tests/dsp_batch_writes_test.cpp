// A register write that only one voice, the echo and output stage or the key polling reads,
// or that leaves its register as it was, takes effect inside a run of samples the DSP
// computes voice by voice, at the sample it reaches; a write that leaves the register as the
// writes before it do is dropped.
// Reference mode catches the DSP up to every write, so there each write falls between two
// runs: both modes must give the same sound and the same voice meters.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dsp_registers.h"
#include "snesapu_core.h"
#include "spc_image_builder.h"

namespace {

using namespace dsp_reg;

// Voice 0 plays on its own (the steady loops), voice 1 into the echo and modulating voice
// 2's pitch (the general path). The program writes `reg` again and again, with waits of
// every length from a few cycles to several samples, and now and then keys voice 2 on or
// off so that the writes also meet runs that end early.
std::vector<uint8_t> rewriting_image(uint8_t reg, std::initializer_list<uint8_t> values) {
    SpcImageBuilder b;
    b.preset(kDir, 0x20)
        .directory_entry(0x20, 0, 0x3000, 0x3000)
        .directory_entry(0x20, 1, 0x3200, 0x3209)
        .directory_entry(0x20, 2, 0x3400, 0x3400)
        .put(0x3000, make_brr(12, 3, {9, 10, 11}, 3))
        .put(0x3200, make_brr(20, 7, {10, 11}, 3))
        .put(0x3400, make_brr(6, 11, {11}, 3))
        .preset(kEsa, 0x60)
        .preset(kEdl, 0x02)
        .preset(kEfb, 0x30)
        .preset(kEvolL, 0x30)
        .preset(kEvolR, 0x28)
        .preset(kFir, 0x7F)
        .preset(kMvolL, 0x60)
        .preset(kMvolR, 0x58)
        .preset(kEon, 0x02)
        .preset(kPmon, 0x04)
        .preset(kFlg, 0x00);
    for (int v = 0; v < 3; ++v) {
        const uint8_t base = static_cast<uint8_t>(v * kVoiceStride);
        b.preset(base + kSrcn, static_cast<uint8_t>(v))
            .preset(base + kPitchH, static_cast<uint8_t>(0x08 + 4 * v))
            .preset(base + kVolL, static_cast<uint8_t>(0x50 - 0x10 * v))
            .preset(base + kVolR, static_cast<uint8_t>(0x30 + 0x10 * v))
            .preset(base + kAdsr1, v == 0 ? 0x0F : 0x8F)  // voice 0 in GAIN mode
            .preset(base + kAdsr2, 0xE0)
            .preset(base + kGain, 0x60);
    }
    b.preset(kKon, 0x07);
    int step = 0;
    for (int round = 0; round < 12; ++round)
        for (uint8_t value : values) {
            b.write(reg, value).wait_cycles(3 + (step * 37) % 300);
            if (++step % 7 == 0) b.write(step % 14 ? kKoff : kKon, 0x04).wait_cycles(50);
        }
    return b.build();
}

// Voice 6 loops a short end block, so its ENDX flag ($40) keeps coming back; the program
// clears ENDX, waits a while and copies ENDX into voice 0's VOLL, so that what each read saw
// is heard (voice 6 itself is silent).
std::vector<uint8_t> endx_clearing_image() {
    SpcImageBuilder b;
    b.preset(kDir, 0x40)
        .directory_entry(0x40, 0, 0x5000, 0x5000)
        .directory_entry(0x40, 1, 0x5400, 0x5400)
        .put(0x5000, make_brr(12, 3, {11}, 3))
        .put(0x5400, make_brr(1, 4, {10}, 3))
        .preset(kPitchH, 0x10)
        .preset(kVolR, 0x40)
        .preset(kGain, 0x7F)
        .preset(0x60 + kSrcn, 1)
        .preset(0x60 + kPitchH, 0x20)
        .preset(0x60 + kGain, 0x7F)
        .preset(kMvolL, 0x7F)
        .preset(kMvolR, 0x7F)
        .preset(kFlg, kFlgEchoOff)
        .preset(kKon, 0x41);
    for (int i = 0; i < 60; ++i)
        b.write(kEndx, 0).wait_cycles(3 + (i * 53) % 400).copy_loop(kEndx, kVolL, 1);
    return b.build();
}

struct Render {
    std::vector<int16_t> sound;
    std::vector<uint8_t> meters;  // the voice records after each call
};

Render render(const std::vector<uint8_t>& image, bool reference) {
    constexpr size_t kFrames = 12000, kCall = 500;
    SnesApu apu;
    EXPECT_TRUE(apu.load_spc(image.data()));
    apu.set_reference_mode(reference);
    Render r;
    r.sound.resize(kFrames * 2);
    constexpr size_t kRecords = 8 * VoiceRecordLayout::kSize;
    for (size_t done = 0; done < kFrames; done += kCall) {
        apu.render(&r.sound[done * 2], kCall);
        r.meters.insert(r.meters.end(), apu.voice_records(), apu.voice_records() + kRecords);
    }
    return r;
}

}  // namespace

TEST(DspBatchWrites, WriteInsideARunReachesItsSample) {
    const struct {
        const char* name;
        uint8_t reg;
        std::initializer_list<uint8_t> values;
    } cases[] = {
        {"VOLL of a steady voice", kVolL, {0x10, 0x7F, 0xC0, 0x00, 0x40}},
        {"VOLR of the modulating voice", 0x10 + kVolR, {0x70, 0x08, 0x90, 0x38}},
        {"PITCHH of a steady voice", kPitchH, {0x04, 0x10, 0x02, 0x3F, 0x08}},
        {"PITCHL of the modulating voice", 0x10 + kPitchL, {0x00, 0xFF, 0x80, 0x11}},
        {"SRCN of a steady voice", kSrcn, {1, 2, 0}},
        {"ADSR1 of a steady voice, in and out of GAIN mode", kAdsr1, {0x8F, 0x0A, 0xFF, 0x00}},
        {"ADSR2 of the modulated voice", 0x20 + kAdsr2, {0x1F, 0xE0, 0x63}},
        {"GAIN of a steady voice, direct and ramps", kGain, {0x7F, 0x20, 0xDC, 0x9E, 0x50}},
        {"MVOLL", kMvolL, {0x20, 0x7F, 0x90, 0x00}},
        {"EVOLR", kEvolR, {0x7F, 0x00, 0xD0}},
        {"EFB", kEfb, {0x70, 0x90, 0x00, 0x40}},
        {"FIR tap 3", 0x30 + kFir, {0x40, 0xC0, 0x00, 0x7F}},
        // Key polling inside a run, and registers every voice reads, mostly rewritten as they
        // are (which changes nothing) but now and then changed.
        {"KON of the modulated voice", kKon, {0x07, 0x04, 0x00, 0x04}},
        {"KOFF of a steady voice", kKoff, {0x00, 0x01, 0x00, 0x00}},
        {"EON", kEon, {0x02, 0x02, 0x02, 0x03, 0x02}},
        {"PMON", kPmon, {0x04, 0x04, 0x00, 0x04, 0x04}},
        {"NON", kNon, {0x00, 0x00, 0x02, 0x00}},
        // Rewrites of the value a register holds, or is about to hold once the writes still
        // waiting for their samples are in, take no effect; the others must all arrive.
        {"VOLL of a steady voice, as it is and back", kVolL,
         {0x50, 0x7F, 0x50, 0x50, 0x7F}},
        {"PITCHH of a steady voice, as it is and back", kPitchH, {0x08, 0x10, 0x08, 0x08, 0x10}},
        {"EFB, as it is and back", kEfb, {0x30, 0xA0, 0x30, 0x30, 0xA0}},
        {"FLG echo writes, as they are and back", kFlg, {0x00, 0x20, 0x00, 0x00, 0x20}},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> image = rewriting_image(c.reg, c.values);
        const Render hardware = render(image, false);
        const Render reference = render(image, true);
        size_t loud = 0;
        for (int16_t s : hardware.sound) loud += s > 500 || s < -500;
        EXPECT_GT(loud, hardware.sound.size() / 8)
            << c.name << ": the fixture must sound (" << loud << " loud samples)";
        EXPECT_EQ(hardware.sound, reference.sound) << c.name;
        EXPECT_EQ(hardware.meters, reference.meters) << c.name;
    }
}

TEST(DspBatchWrites, EndxClearInsideARunKeepsOnlyLaterFlags) {
    const std::vector<uint8_t> image = endx_clearing_image();
    const Render hardware = render(image, false);
    const Render reference = render(image, true);
    size_t heard = 0;
    for (size_t f = 0; f < hardware.sound.size() / 2; ++f) heard += hardware.sound[f * 2] != 0;
    EXPECT_GT(heard, hardware.sound.size() / 8) << "some reads must see voice 6's flag";
    EXPECT_EQ(hardware.sound, reference.sound);
}
