// Options that change the synthesis inside the DSP, on real songs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dsp_registers.h"
#include "snesapu_core.h"
#include "snesapu_corpus.h"
#include "spc_image_builder.h"
#include "spc_machine.h"

namespace {

const char* const kEchoSong = "secret-of-mana-v010-binary.spc";  // stereo, strong echo
const char* const kMelody = "krom-twinkle.spc";

std::vector<int16_t> render_song(const std::vector<uint8_t>& image, void (*setup)(SnesApu&),
                                 uint32_t frames, SnesApu* keep = nullptr) {
    SnesApu local;
    SnesApu& apu = keep ? *keep : local;
    EXPECT_TRUE(apu.load_spc(image.data()));
    if (setup) setup(apu);
    std::vector<int16_t> out(size_t(frames) * 2);
    apu.render(out.data(), frames);
    return out;
}

// Correlation of two renders: 1 for the same music, near 0 for unrelated sound.
double similarity(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// Sign changes of the left channel per frame: a rough measure of pitch.
double crossings(const std::vector<int16_t>& s) {
    size_t n = 0;
    for (size_t i = 2; i < s.size(); i += 2) n += (s[i] < 0) != (s[i - 2] < 0);
    return double(n) / (s.size() / 2);
}

void set_option(SnesApu& apu, uint32_t option) {
    apu.set_options(1, 2, 16, 32000, 3, option);
}

// A 32-bit field of voice v's record.
uint32_t record_u32(const uint8_t* records, int v, size_t offset) {
    uint32_t value;
    std::memcpy(&value, records + v * 128 + offset, 4);
    return value;
}

uint32_t voice_peak_sum(SnesApu& apu, int v) {
    return record_u32(apu.voice_records(), v, 36) + record_u32(apu.voice_records(), v, 40);
}

}  // namespace

TEST(SnesApuSynthesis, MutedVoicesAreNotHeardAndHaveNoPeaks) {
    const auto image = read_spc(kEchoSong);
    SnesApu apu;
    render_song(image, nullptr, 16000, &apu);
    int sounding = 0;
    for (int v = 0; v < 8; ++v) sounding += voice_peak_sum(apu, v) > 0;
    EXPECT_GE(sounding, 2);
    for (int v = 0; v < 8; ++v) apu.voice_records()[v * 128 + 13] |= 1;
    std::vector<int16_t> out(32000 * 3 * 2);
    apu.render(out.data(), 32000 * 3);
    for (int v = 0; v < 8; ++v) EXPECT_EQ(voice_peak_sum(apu, v), 0u) << "voice " << v;
    // Only the echo already in the buffer is left, dying away with the feedback.
    int tail = 0;
    for (size_t i = out.size() - 16000; i < out.size(); ++i)
        tail = std::max(tail, std::abs(int(out[i])));
    EXPECT_LT(tail, 100);
    EXPECT_GT(*apu.peak_left(), 0u);  // the echo at the start of the call

    // One voice muted: the song goes on without it.
    SnesApu one, plain;
    const auto full = render_song(image, nullptr, 32000, &plain);
    const uint8_t* plain_records = plain.voice_records();
    int loudest = 0;
    uint32_t level = 0;
    for (int v = 0; v < 8; ++v)
        if (record_u32(plain_records, v, 36) > level)
            level = record_u32(plain_records, v, 36), loudest = v;
    one.load_spc(image.data());
    one.voice_records()[loudest * 128 + 13] |= 1;
    std::vector<int16_t> without(32000 * 2);
    one.render(without.data(), 32000);
    EXPECT_NE(full, without);
    EXPECT_GT(similarity(full, without), 0.3);
}

TEST(SnesApuSynthesis, EachDspOptionChangesTheSoundButNotTheMusic) {
    const auto image = read_spc(kEchoSong);
    const auto plain = render_song(image, nullptr, 64000);
    const struct {
        const char* name;
        void (*setup)(SnesApu&);
    } cases[] = {
        {"old adpcm", [](SnesApu& a) { set_option(a, snesapu_option::kOldAdpcm); }},
        {"no echo", [](SnesApu& a) { set_option(a, snesapu_option::kNoEcho); }},
        {"no fir", [](SnesApu& a) { set_option(a, snesapu_option::kNoFir); }},
        {"no interpolation", [](SnesApu& a) { a.set_options(1, 2, 16, 32000, 0, 0); }},
        {"linear", [](SnesApu& a) { a.set_options(1, 2, 16, 32000, 1, 0); }},
        {"cubic", [](SnesApu& a) { a.set_options(1, 2, 16, 32000, 2, 0); }},
        {"crosstalk half", [](SnesApu& a) { a.set_feedback_crosstalk(0); }},
        {"crosstalk full", [](SnesApu& a) { a.set_feedback_crosstalk(-32768); }},
    };
    std::vector<std::vector<int16_t>> seen = {plain};
    for (const auto& c : cases) {
        const auto out = render_song(image, c.setup, 64000);
        for (const auto& other : seen) EXPECT_NE(out, other) << c.name;
        EXPECT_GT(similarity(plain, out), 0.5) << c.name;
        seen.push_back(out);
    }
    // Crosstalk at its "none" point is the hardware.
    EXPECT_EQ(render_song(
                  image, [](SnesApu& a) { a.set_feedback_crosstalk(32768); }, 64000),
              plain);
}

TEST(SnesApuSynthesis, NoEchoStopsWritingTheEchoBuffer) {
    const auto image = read_spc(kEchoSong);
    const uint8_t* regs = image.data() + 0x10100;
    const size_t start = size_t(regs[0x6D]) << 8, size = size_t(regs[0x7D] & 15) * 2048;
    ASSERT_GT(size, 0u);
    const struct {
        uint32_t option;
        bool written;
    } cases[] = {{0, true}, {snesapu_option::kNoEcho, false}};
    for (const auto& c : cases) {
        SnesApu apu;
        ASSERT_TRUE(apu.load_spc(image.data()));
        set_option(apu, c.option);
        apu.render(nullptr, 16000);
        const std::vector<uint8_t> before(apu.ram() + start, apu.ram() + start + size);
        apu.render(nullptr, 16000);
        EXPECT_EQ(std::memcmp(apu.ram() + start, before.data(), size) != 0, c.written) << c.option;
    }
}

TEST(SnesApuSynthesis, NoPitchModulationPlaysAsIfPmonWereClear) {
    // No corpus song uses pitch modulation: switch it on for every voice in the snapshot.
    auto image = read_spc(kMelody);
    ASSERT_EQ(image[0x10100 + 0x2D], 0);
    const auto unmodulated = render_song(image, nullptr, 32000);
    image[0x10100 + 0x2D] = 0xFE;
    const auto modulated = render_song(image, nullptr, 32000);
    const auto ignored = render_song(
        image, [](SnesApu& a) { set_option(a, snesapu_option::kNoPitchMod); }, 32000);
    EXPECT_NE(modulated, unmodulated);
    EXPECT_EQ(ignored, unmodulated);
}

TEST(SnesApuSynthesis, SpeedAndPitchBaseAreIndependent) {
    const auto image = read_spc(kMelody);
    const auto normal = render_song(image, nullptr, 64000);
    const struct {
        uint32_t speed, pitch;
        double pitch_ratio;
        uint32_t ticks;
    } cases[] = {
        {0x20000, 32000, 1.0, 256000},  // twice the tempo, same notes
        {0x10000, 64000, 2.0, 128000},  // same tempo, an octave up
        {0x20000, 64000, 2.0, 256000},  // both, as "sync speed" sends them
    };
    for (const auto& c : cases) {
        SnesApu apu;
        const auto out = render_song(
            image, [](SnesApu&) {}, 0, &apu);
        apu.set_speed(c.speed);
        apu.set_pitch_base(c.pitch);
        std::vector<int16_t> s(64000 * 2);
        apu.render(s.data(), 64000);
        EXPECT_EQ(*apu.tick_counter(), c.ticks);
        const double ratio = crossings(s) / crossings(normal);
        std::printf("speed 0x%X pitch %u: pitch ratio %.2f\n", c.speed, c.pitch, ratio);
        EXPECT_NEAR(ratio, c.pitch_ratio, 0.15 * c.pitch_ratio);
    }
}

// One voice playing a square wave of 32 samples a period at `pitch`: 1,000 Hz at 0x1000.
std::vector<uint8_t> square_tone_image(uint16_t pitch) {
    using namespace dsp_reg;
    std::vector<uint8_t> brr = {0xC0, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77,
                                0xC3, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99};
    SpcImageBuilder b;
    b.preset(kDir, 0x20)
        .directory_entry(0x20, 0, 0x3000, 0x3000)
        .put(0x3000, brr)
        .preset(kVolL, 0x40)
        .preset(kVolR, 0x40)
        .preset(kPitchL, uint8_t(pitch))
        .preset(kPitchH, uint8_t(pitch >> 8))
        .preset(kGain, 0x7F)
        .preset(kMvolL, 0x7F)
        .preset(kMvolR, 0x7F)
        .preset(kFlg, kFlgEchoOff)
        .preset(kKon, 0x01);
    return b.build();
}

// Renders `seconds` at `rate` and gives the frequency heard after the first tenth (past the
// key-on), from the sign changes.
double tone_hertz(SnesApu& apu, int rate, int seconds) {
    std::vector<int16_t> out(size_t(rate) * seconds * 2);
    apu.render(out.data(), uint32_t(rate) * seconds);
    const std::vector<int16_t> settled(out.begin() + rate * seconds / 10 * 2, out.end());
    return crossings(settled) * rate / 2;
}

TEST(SnesApuSynthesis, SpeedNeverMovesAVoicesPitch) {
    const std::vector<uint8_t> image = square_tone_image(0x2000);  // 2,000 Hz
    // The Speed menu's steps from 25 % to 400 %, and a fine-tuned one.
    const uint32_t speeds[] = {0x4000, 0x553F, 0x8000, 0xCCCC, 0x10000,
                               0x14000, 0x20000, 0x40000, 0x553F + 0x553F * 3 / 100};
    for (uint32_t speed : speeds) {
        SnesApu apu;
        ASSERT_TRUE(apu.load_spc(image.data()));
        apu.set_speed(speed);
        EXPECT_NEAR(tone_hertz(apu, 32000, 1), 2000.0, 2.0) << "speed 0x" << std::hex << speed;
        EXPECT_EQ(*apu.tick_counter(), uint32_t(uint64_t(64000) * speed >> 16))
            << "song time runs at the speed";
    }
}

TEST(SnesApuSynthesis, PitchBasesUpToFourTimes32768) {
    const std::vector<uint8_t> image = square_tone_image(0x0800);  // 500 Hz
    for (uint32_t base : {8000u, 32000u, 128000u, 129832u, 131072u}) {
        SnesApu apu;
        ASSERT_TRUE(apu.load_spc(image.data()));
        apu.set_pitch_base(base);
        EXPECT_NEAR(tone_hertz(apu, 32000, 1), 500.0 * base / 32000, 2.0) << base;
    }
}

// A base above 32,000 scales a step past the hardware's largest (0x3FFF); the voice then
// decodes as many groups as the step crosses and the note keeps its pitch.
TEST(SnesApuSynthesis, PitchBasesScaleStepsBeyondTheLargestRegisterStep) {
    const struct {
        uint16_t pitch;
        uint32_t base;
    } cases[] = {{0x3FFF, 40000}, {0x3000, 48000}, {0x3FFF, 64000}, {0x2000, 131072}};
    for (const auto& c : cases) {
        SnesApu apu;
        ASSERT_TRUE(apu.load_spc(square_tone_image(c.pitch).data()));
        apu.set_pitch_base(c.base);
        const double expected = 1000.0 * c.pitch / 0x1000 * c.base / 32000;
        EXPECT_NEAR(tone_hertz(apu, 32000, 1), expected, 2.0)
            << "pitch 0x" << std::hex << c.pitch << std::dec << " base " << c.base;
    }
}

TEST(SnesApuSynthesis, EveryOutputRateKeepsTimeAndPitch) {
    const std::vector<uint8_t> image = square_tone_image(0x1000);  // 1,000 Hz
    for (int rate : {1000, 4000, 11025, 192000}) {
        SnesApu apu;
        ASSERT_TRUE(apu.load_spc(image.data()));
        ASSERT_TRUE(apu.set_options(3, 2, 16, rate, 3, 0)) << rate;
        const double hertz = tone_hertz(apu, rate, 2);
        EXPECT_EQ(*apu.tick_counter(), 128000u) << "two seconds at " << rate;
        if (rate > 2000) {  // else above the band
            EXPECT_NEAR(hertz, 1000.0, 2.0) << rate;
        }
    }
}

TEST(SnesApuSynthesis, NoPitchReadIgnoresPitchWritesUntilTheNextKeyOn) {
    const auto image = read_spc(kMelody);
    const struct {
        uint32_t option;
        bool follows;
    } cases[] = {{0, true}, {snesapu_option::kNoPitchRead, false}};
    for (const auto& c : cases) {
        SnesApu touched, untouched;
        for (SnesApu* apu : {&touched, &untouched}) {
            ASSERT_TRUE(apu->load_spc(image.data()));
            set_option(*apu, c.option);
            apu->render(nullptr, 16000);
        }
        // Mid-note, raise the pitch of every voice as a pitch slide would.
        SpcMachine& m = touched.machine();
        for (int v = 0; v < 8; ++v)
            m.dsp().write(uint8_t(v * 16 + 3), uint8_t(touched.dsp_registers()[v * 16 + 3] + 4),
                          m.cycles());
        std::vector<int16_t> a(800 * 2), b(800 * 2);  // 25 ms: shorter than a note
        touched.render(a.data(), 800);
        untouched.render(b.data(), 800);
        EXPECT_EQ(a != b, c.follows) << c.option;
    }
}

TEST(SnesApuSynthesis, VoiceRecordsShowTheSynthesisState) {
    const auto image = read_spc(kMelody);
    SnesApu apu;
    render_song(image, nullptr, 16000, &apu);
    int sounding = 0;
    for (int v = 0; v < 8; ++v) {
        const uint8_t* r = apu.voice_records() + v * 128;
        const uint32_t level = record_u32(apu.voice_records(), v, 32);
        EXPECT_LE(level, 0x7FFu);
        EXPECT_LE(r[15], 3);
        if (level == 0) continue;
        ++sounding;
        const uint16_t start = uint16_t(r[0] | r[1] << 8);
        EXPECT_NE(start, 0) << v;
    }
    EXPECT_GE(sounding, 1);
}
