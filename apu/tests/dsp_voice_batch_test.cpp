// Between two register accesses the DSP computes each voice over many samples before the
// next voice, and only then the echo of each sample. A voice that plays what the echo has
// just written must still hear it as the chip does, sample by sample.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "dsp_registers.h"
#include "snesapu_core.h"
#include "spc_image_builder.h"

namespace {

using namespace dsp_reg;

// Voice 1 plays an ordinary sample into the echo; voice 0 plays the echo ring itself
// ($3000-$37FF) and is keyed on again every 12 ms, long stretches without a register
// access in between.
std::vector<uint8_t> voice_over_echo_ring_image() {
    SpcImageBuilder b;
    b.preset(kDir, 0x20)
        .directory_entry(0x20, 0, 0x3000, 0x3000)
        .directory_entry(0x20, 1, 0x4000, 0x4000)
        .put(0x4000, make_brr(16, 5, {10, 11}, 3))
        .preset(kPitchH, 0x20)
        .preset(kVolL, 0x40)
        .preset(kVolR, 0x40)
        .preset(kGain, 0x7F)
        .preset(0x10 + kSrcn, 1)
        .preset(0x10 + kPitchH, 0x10)
        .preset(0x10 + kVolL, 0x40)
        .preset(0x10 + kVolR, 0x40)
        .preset(0x10 + kGain, 0x7F)
        .preset(kMvolL, 0x7F)
        .preset(kMvolR, 0x7F)
        .preset(kEvolL, 0x40)
        .preset(kEvolR, 0x40)
        .preset(kEfb, 0x40)
        .preset(kEon, 0x02)
        .preset(kFir, 0x7F)
        .preset(kEsa, 0x30)
        .preset(kEdl, 0x01)
        .preset(kFlg, 0x00)
        .preset(kKon, 0x03);
    for (int i = 0; i < 80; ++i) b.write(kKon, 0x01).wait_ms(12);
    return b.build();
}

// A voice looping over four blocks whose last is flagged as end; the program waits for
// ENDX, clears it and changes the voice's volume, over and over, so the output shows when
// each read saw the flag.
std::vector<uint8_t> endx_polling_image() {
    SpcImageBuilder b;
    b.preset(kDir, 0x20)
        .directory_entry(0x20, 0, 0x3000, 0x3000)
        .put(0x3000, make_brr(4, 9, {11}, 3))
        .preset(kPitchH, 0x0C)
        .preset(kVolL, 0x40)
        .preset(kVolR, 0x40)
        .preset(kGain, 0x7F)
        .preset(kMvolL, 0x7F)
        .preset(kMvolR, 0x7F)
        .preset(kFlg, kFlgEchoOff)
        .preset(kKon, 0x01);
    for (int i = 0; i < 40; ++i)
        b.poll_until_set(kEndx, 0x01).write(kEndx, 0).write(kVolL, i % 2 ? 0x60 : 0x18);
    return b.build();
}

// The same wait, for voice 0 alone, which the program keys on again each time; voice 1
// loops a single end block all along, so its own flag stays set while voice 0's comes and
// goes.
std::vector<uint8_t> endx_beside_a_set_flag_image() {
    SpcImageBuilder b;
    b.preset(kDir, 0x20)
        .directory_entry(0x20, 0, 0x3000, 0x3000)
        .directory_entry(0x20, 1, 0x3100, 0x3100)
        .put(0x3000, make_brr(4, 9, {11}, 3))
        .put(0x3100, make_brr(1, 4, {10}, 3))
        .preset(kPitchH, 0x0C)
        .preset(kVolL, 0x40)
        .preset(kVolR, 0x40)
        .preset(kGain, 0x7F)
        .preset(0x10 + kSrcn, 1)
        .preset(0x10 + kPitchH, 0x20)
        .preset(0x10 + kVolL, 0x08)
        .preset(0x10 + kVolR, 0x08)
        .preset(0x10 + kGain, 0x7F)
        .preset(kMvolL, 0x7F)
        .preset(kMvolR, 0x7F)
        .preset(kFlg, kFlgEchoOff)
        .preset(kKon, 0x03);
    for (int i = 0; i < 40; ++i)
        b.poll_until_set(kEndx, 0x01)
            .write(kVolL, i % 2 ? 0x60 : 0x18)
            .write(kKon, 0x01)
            .wait_ms(1);
    return b.build();
}

// A voice keyed off, left to release to silence with no register access until long after,
// then keyed on again; over and over, at varying points of its sample, so its release ends
// in every place of a block. With `pitch` from a table of cases.
std::vector<uint8_t> release_then_key_on_image(uint8_t pitch_high, uint8_t pitch_low) {
    SpcImageBuilder b;
    b.preset(kDir, 0x20)
        .directory_entry(0x20, 0, 0x3000, 0x3000)
        .put(0x3000, make_brr(6, 13, {9, 10, 11}, 3))
        .preset(kPitchL, pitch_low)
        .preset(kPitchH, pitch_high)
        .preset(kVolL, 0x50)
        .preset(kVolR, 0x30)
        .preset(kGain, 0x7F)
        .preset(kMvolL, 0x7F)
        .preset(kMvolR, 0x7F)
        .preset(kFlg, kFlgEchoOff);
    for (int i = 0; i < 24; ++i)
        b.write(kKon, 0x01)
            .wait_ms(3 + i % 5)
            .wait_cycles(2 + 37 * i % 160)
            .write(kKoff, 0x01)
            .wait_cycles(100)  // long enough for a poll to see it
            .write(kKoff, 0x00)
            .wait_ms(12);  // the release takes 8 ms
    return b.build();
}

std::vector<int16_t> render_in_steps(const std::vector<uint8_t>& image, bool reference,
                                     size_t frames, size_t step) {
    SnesApu apu;
    EXPECT_TRUE(apu.load_spc(image.data()));
    apu.set_reference_mode(reference);
    std::vector<int16_t> out(frames * 2);
    for (size_t done = 0; done < frames; done += step)
        apu.render(&out[done * 2], uint32_t(std::min(step, frames - done)));
    return out;
}

}  // namespace

TEST(DspVoiceBatch, VoicePlayingTheEchoRingHearsEachEchoStore) {
    const std::vector<uint8_t> image = voice_over_echo_ring_image();
    const size_t frames = 32000;  // one second
    for (bool reference : {false, true}) {
        // One frame a call computes one sample at a time; the whole second in one call lets
        // the DSP run up to the next register access at once.
        const std::vector<int16_t> by_sample = render_in_steps(image, reference, frames, 1);
        const std::vector<int16_t> at_once = render_in_steps(image, reference, frames, frames);
        size_t loud = 0;
        for (int16_t s : by_sample) loud += s > 1000 || s < -1000;
        EXPECT_GT(loud, frames / 4) << "the fixture must sound";
        EXPECT_EQ(by_sample, at_once) << (reference ? "reference" : "hardware");
    }
}

TEST(DspVoiceBatch, EndxPollSeesEachEndWhereverRenderingIsSliced) {
    const struct {
        const char* name;
        std::vector<uint8_t> image;
    } cases[] = {
        {"flag cleared by a write", endx_polling_image()},
        {"flag cleared by key-on beside a set one", endx_beside_a_set_flag_image()},
    };
    for (const auto& c : cases) {
        const size_t frames = 16000;
        const std::vector<int16_t> by_sample = render_in_steps(c.image, false, frames, 1);
        const std::vector<int16_t> at_once = render_in_steps(c.image, false, frames, frames);
        // Each volume change turns the left side from quieter than the right to louder or back.
        size_t changes = 0;
        int louder = -1;
        for (size_t f = 0; f < frames; ++f) {
            const int left = std::abs(by_sample[f * 2]), right = std::abs(by_sample[f * 2 + 1]);
            if (right < 256) continue;
            const int now = left > right;
            changes += louder >= 0 && now != louder;
            louder = now;
        }
        EXPECT_GT(changes, 20u) << c.name << ": the program must keep changing the volume";
        EXPECT_EQ(by_sample, at_once) << c.name;
    }
}

TEST(DspVoiceBatch, VoiceKeyedOnAfterReleasingToSilenceStartsItsSampleAfresh) {
    const struct {
        uint8_t high, low;
    } pitches[] = {{0x0C, 0x00}, {0x10, 0x00}, {0x23, 0x45}, {0x3F, 0xFF}};
    for (const auto& p : pitches) {
        const std::vector<uint8_t> image = release_then_key_on_image(p.high, p.low);
        const size_t frames = 16000;
        for (bool reference : {false, true}) {
            const std::vector<int16_t> by_sample = render_in_steps(image, reference, frames, 1);
            const std::vector<int16_t> at_once = render_in_steps(image, reference, frames, frames);
            size_t loud = 0, silent = 0;
            for (int16_t s : by_sample) {
                loud += s > 1000 || s < -1000;
                silent += s == 0;
            }
            EXPECT_GT(loud, frames / 4) << "the fixture must sound";
            EXPECT_GT(silent, frames / 4) << "and fall silent between notes";
            EXPECT_EQ(by_sample, at_once)
                << "pitch " << (p.high << 8 | p.low) << (reference ? " reference" : " hardware");
        }
    }
}
