// The library core on real songs: loading, the hardware path, seeking, output options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dsp_registers.h"
#include "snesapu_core.h"
#include "snesapu_corpus.h"
#include "spc_image_builder.h"
#include "spc_machine.h"

namespace {

const char* const kSong =
    "elix-smash-it-no-tag.spc";  // loud from its first second, louder after 7 s

struct Loaded {
    std::vector<uint8_t> image = read_spc(kSong);
    SnesApu apu;
    Loaded() {
        EXPECT_GE(image.size(), kSpcImageSize);
        EXPECT_TRUE(apu.load_spc(image.data()));
    }
};

std::vector<int16_t> render16(SnesApu& apu, uint32_t frames, int channels = 2) {
    std::vector<int16_t> out(size_t(frames) * channels);
    apu.render(out.data(), frames);
    return out;
}

bool same_cpu_state(SnesApu& a, SnesApu& b) {
    const SpcRegisters x = a.cpu_registers(), y = b.cpu_registers();
    return x.pc == y.pc && x.a == y.a && x.x == y.x && x.y == y.y && x.psw == y.psw && x.sp == y.sp;
}

}  // namespace

TEST(SnesApuCore, HardwareSettingsGiveTheMachineOutputUnchanged) {
    Loaded lib;
    SpcMachine machine;
    ASSERT_TRUE(machine.load_snapshot(lib.image.data(), lib.image.size()));
    std::vector<int16_t> expected(32000 * 2 * 5);
    machine.render(expected.data(), 32000 * 5);
    EXPECT_EQ(render16(lib.apu, 32000 * 5), expected);
    EXPECT_EQ(*lib.apu.tick_counter(), 320000u);
}

TEST(SnesApuCore, LoadingRestartsAndRefusesWhatIsNoSnapshot) {
    Loaded lib;
    const auto first = render16(lib.apu, 4000);
    std::vector<uint8_t> junk(kSpcImageSize, 0x41);
    EXPECT_FALSE(lib.apu.load_spc(junk.data()));
    EXPECT_EQ(*lib.apu.tick_counter(), 8000u);  // still the old song
    ASSERT_TRUE(lib.apu.load_spc(lib.image.data()));
    EXPECT_EQ(*lib.apu.tick_counter(), 0u);
    EXPECT_EQ(render16(lib.apu, 4000), first);
}

TEST(SnesApuCore, RefusedOptionsLeaveTheirSettingAlone) {
    // From 8 kHz 8-bit mono, each call changes one setting to a value out of range.
    const struct {
        int channels, bits, rate, interpolation;
    } bad[] = {
        {0, 8, 8000, 3}, {3, 8, 8000, 3},  {1, 12, 8000, 3},
        {1, 8, 999, 3}, {1, 8, 192001, 3}, {1, 8, 8000, 4},
    };
    for (const auto& c : bad) {
        Loaded lib;
        ASSERT_TRUE(lib.apu.set_options(1, 1, 8, 8000, 3, 0));
        EXPECT_FALSE(lib.apu.set_options(1, c.channels, c.bits, c.rate, c.interpolation, 0));
        std::vector<uint8_t> out(8000 + 16, 0xA5);
        lib.apu.render(out.data(), 8000);
        EXPECT_EQ(*lib.apu.tick_counter(), 64000u);  // still 8 kHz
        for (size_t i = 8000; i < out.size(); ++i)
            ASSERT_EQ(out[i], 0xA5) << "still one byte a frame";
    }
}

TEST(SnesApuCore, SlowSeekEqualsRenderingThrough) {
    const struct { int mix, rate; } cases[] = {{1, 32000}, {3, 44100}, {1, 22050}};
    for (const auto& c : cases) {
        Loaded through, seeked;
        for (SnesApu* apu : {&through.apu, &seeked.apu})
            ASSERT_TRUE(apu->set_options(c.mix, 2, 16, c.rate, 3, 0));
        through.apu.render(nullptr, uint32_t(c.rate) * 3);
        seeked.apu.seek(3 * 64000, false);
        EXPECT_EQ(*through.apu.tick_counter(), *seeked.apu.tick_counter());
        EXPECT_EQ(render16(through.apu, 5000), render16(seeked.apu, 5000)) << c.rate;
        EXPECT_TRUE(same_cpu_state(through.apu, seeked.apu));
    }
}

// A voice out of the echo whose OUTX the program keeps copying into another voice's pitch:
// what a seek reads of a voice it does not interpolate.
std::vector<uint8_t> outx_reading_image() {
    using namespace dsp_reg;
    SpcImageBuilder b;
    b.preset(kDir, 0x20)
        .directory_entry(0x20, 0, 0x3000, 0x3000)
        .put(0x3000, make_brr(16, 3, {10, 11}, 3));
    for (int v : {0, 1})
        b.preset(uint8_t(v * kVoiceStride + kVolL), 0x50)
            .preset(uint8_t(v * kVoiceStride + kPitchH), 0x08)
            .preset(uint8_t(v * kVoiceStride + kGain), 0x7F);
    b.preset(kMvolL, 0x7F).preset(kMvolR, 0x7F).preset(kFlg, 0).preset(kKon, 0x03);
    b.copy_loop(kOutx, kVoiceStride + kPitchL, 40000);
    return b.build();
}

TEST(SnesApuCore, FastSeekLandsExactlyWhereSlowSeekDoes) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> songs;
    for (const char* name : {kSong, "secret-of-mana-v010-binary.spc", "krom-twinkle.spc",
                             "dkc2-stickerbrush-symphony.spc"})
        songs.emplace_back(name, read_spc(name));
    songs.emplace_back("OUTX read while seeking", outx_reading_image());
    const struct { int mix, rate; uint32_t options; } formats[] = {
        {1, 32000, 0}, {3, 44100, 0}, {3, 48000, snesapu_option::kAnalog}};
    for (const auto& [song, image] : songs)
        for (const auto& f : formats) {
            SnesApu slow, fast;
            for (SnesApu* apu : {&slow, &fast}) {
                ASSERT_TRUE(apu->load_spc(image.data())) << song;
                ASSERT_TRUE(apu->set_options(f.mix, 2, 16, f.rate, 3, f.options));
            }
            slow.seek(9 * 64000 + 777, false);
            fast.seek(9 * 64000 + 777, true);
            const std::string where = song + " at " + std::to_string(f.rate);
            EXPECT_EQ(*slow.tick_counter(), *fast.tick_counter()) << where;
            EXPECT_TRUE(same_cpu_state(slow, fast)) << where;
            // Every register, ENVX, OUTX and ENDX included, and all of RAM, echo included.
            EXPECT_EQ(std::memcmp(slow.dsp_registers(), fast.dsp_registers(), 128), 0) << where;
            EXPECT_EQ(std::memcmp(slow.ram(), fast.ram(), 0x10000), 0) << where;
            EXPECT_EQ(render16(slow, uint32_t(f.rate) * 3), render16(fast, uint32_t(f.rate) * 3))
                << where;
        }
}

TEST(SnesApuCore, OutputOptionBitsOnARealSong) {
    Loaded plain;
    plain.apu.seek(64000, false);
    const auto reference = render16(plain.apu, 8000);
    auto clip = [](int v) { return int16_t(std::clamp(v, -32768, 32767)); };
    const struct {
        uint32_t option;
        int16_t (*expect)(const std::vector<int16_t>&, size_t, decltype(clip)&);
    } cases[] = {
        {snesapu_option::kInvertPhase,
         [](const std::vector<int16_t>& r, size_t i, decltype(clip)& c) { return c(-r[i]); }},
        {snesapu_option::kSwapStereo,
         [](const std::vector<int16_t>& r, size_t i, decltype(clip)&) { return r[i ^ 1]; }},
    };
    for (const auto& c : cases) {
        Loaded lib;
        lib.apu.set_options(1, 2, 16, 32000, 3, c.option);
        lib.apu.seek(64000, false);
        const auto out = render16(lib.apu, 8000);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], c.expect(reference, i, clip)) << c.option << " at " << i;
    }
    Loaded analog;
    analog.apu.set_options(1, 2, 16, 32000, 3, snesapu_option::kAnalog);
    analog.apu.seek(64000, false);
    const auto filtered = render16(analog.apu, 8000);
    // Softer: less energy in the sample-to-sample differences, yet the same music.
    double diff_plain = 0, diff_filtered = 0, cross = 0, power = 0;
    for (size_t i = 2; i < reference.size(); ++i) {
        diff_plain += std::pow(reference[i] - reference[i - 2], 2.0);
        diff_filtered += std::pow(filtered[i] - filtered[i - 2], 2.0);
        cross += double(reference[i]) * filtered[i];
        power += double(reference[i]) * reference[i];
    }
    std::printf("analog model: %.2f of the high-frequency energy\n", diff_filtered / diff_plain);
    EXPECT_LT(diff_filtered, 0.9 * diff_plain);
    EXPECT_GT(cross, 0.5 * power);
}

TEST(SnesApuCore, AmpOfFourHundredPercentClipsNeverWraps) {
    Loaded plain, loud;
    loud.apu.set_amp(0x40000);
    plain.apu.seek(7 * 64000, false);
    loud.apu.seek(7 * 64000, false);
    const auto a = render16(plain.apu, 32000), b = render16(loud.apu, 32000);
    size_t clipped = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(b[i], int16_t(std::clamp(4 * a[i], -32768, 32767))) << i;
        clipped += b[i] == 32767 || b[i] == -32768;
    }
    EXPECT_GT(clipped, 0u);
}

TEST(SnesApuCore, PeaksCoverOnlyTheLastCall) {
    Loaded lib;
    lib.apu.seek(64000, false);
    const auto out = render16(lib.apu, 1600);
    uint32_t left = 0, right = 0;
    for (size_t i = 0; i < out.size(); i += 2) {
        left = std::max<uint32_t>(left, uint32_t(std::abs(out[i])));
        right = std::max<uint32_t>(right, uint32_t(std::abs(out[i + 1])));
    }
    EXPECT_GT(left, 0u);
    EXPECT_EQ(*lib.apu.peak_left(), left);
    EXPECT_EQ(*lib.apu.peak_right(), right);
    lib.apu.set_length(*lib.apu.tick_counter(), 0);  // silent from here on
    render16(lib.apu, 1600);
    EXPECT_EQ(*lib.apu.peak_left(), 0u);
    EXPECT_EQ(*lib.apu.peak_right(), 0u);
}

uint32_t voice_peak(SnesApu& apu, int v, size_t side) {
    uint32_t value;
    std::memcpy(&value, apu.voice_records() + v * VoiceRecordLayout::kSize + side, 4);
    return value;
}

TEST(SnesApuCore, PeaksMeasureTheLoudnessAsHeard) {
    Loaded plain, loud;
    loud.apu.set_amp(0x40000);
    for (SnesApu* apu : {&plain.apu, &loud.apu}) apu->seek(7 * 64000, false);
    render16(plain.apu, 32000);
    render16(loud.apu, 32000);
    // The meters' top row starts at 37,312: the output's level before it clips.
    EXPECT_GE(std::max(*loud.apu.peak_left(), *loud.apu.peak_right()), 37312u);
    EXPECT_GT(*loud.apu.peak_left(), 32768u);
    for (int v = 0; v < 8; ++v)
        for (size_t side : {VoiceRecordLayout::kPeakLeft, VoiceRecordLayout::kPeakRight}) {
            const uint32_t quiet = voice_peak(plain.apu, v, side);
            EXPECT_NEAR(double(voice_peak(loud.apu, v, side)), 4.0 * quiet, 2.0) << v;
        }

    // Faded out, the voices still play on in the DSP but nothing of them is heard.
    loud.apu.set_length(*loud.apu.tick_counter(), 640);
    render16(loud.apu, 3200);  // through the fade
    render16(loud.apu, 3200);
    uint32_t heard = 0;
    for (int v = 0; v < 8; ++v)
        for (size_t side : {VoiceRecordLayout::kPeakLeft, VoiceRecordLayout::kPeakRight})
            heard += voice_peak(loud.apu, v, side);
    EXPECT_EQ(heard, 0u);
    EXPECT_EQ(*loud.apu.peak_left() + *loud.apu.peak_right(), 0u);
    EXPECT_NE(loud.apu.dsp_registers()[0x08] | loud.apu.dsp_registers()[0x18] |
                  loud.apu.dsp_registers()[0x28] | loud.apu.dsp_registers()[0x38],
              0)
        << "some voice is still sounding in the DSP";
}

TEST(SnesApuCore, SpeedRunsSongTimeFaster) {
    const struct {
        uint32_t speed, ticks;
    } cases[] = {{0x8000, 32000}, {0x10000, 64000}, {0x20000, 128000}};
    for (const auto& c : cases) {
        Loaded lib;
        lib.apu.set_speed(c.speed);
        lib.apu.render(nullptr, 32000);
        EXPECT_EQ(*lib.apu.tick_counter(), c.ticks) << c.speed;
    }
}
