// Our machine against game-music-emu, sample for sample over the first minute, for every
// song in the shared set and for small built images that drive the DSP features no song
// there uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "gme_reference.h"
#include "snesapu_core.h"
#include "spc_file_layout.h"
#include "spc_image_builder.h"
#include "stream_compare.h"

namespace {

constexpr size_t kFrames = 32000 * 60;

std::vector<uint8_t> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void expect_same_output(const std::vector<uint8_t>& image, const std::string& name) {
    const ReferenceComparison c = compare_with_reference(image, kFrames);
    ASSERT_TRUE(c.error.empty()) << name << ": " << c.error;
    if (c.reference_ended_at_frame)
        std::cout << name << ": reference ended the track at frame " << c.reference_ended_at_frame
                  << "; compared up to there\n";
    EXPECT_TRUE(c.difference.identical) << name << ": " << c.difference.describe();
}

// ---- songs ----

// Files in the set that are not songs: a damaged file, an idle sound engine, tag fixtures.
bool is_song(const std::string& name) {
    return name.size() > 4 && name.substr(name.size() - 4) == ".spc" &&
           name.rfind("spctag-", 0) != 0 && name.find("-truncated") == std::string::npos &&
           name.find("engine-idle") == std::string::npos;
}

std::vector<std::string> song_names() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(LUMIVOX_SHARED_DIR "/spc", ec))
        if (is_song(entry.path().filename().string()))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string test_name(const std::string& file) {
    std::string s = file.substr(0, file.size() - 4);
    for (char& c : s)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}

class SongMatch : public ::testing::TestWithParam<std::string> {};

TEST_P(SongMatch, FirstMinuteIsSampleExact) {
    const std::vector<uint8_t> image =
        read_file(std::string(LUMIVOX_SHARED_DIR "/spc/") + GetParam());
    ASSERT_GE(image.size(), 0x10200u);
    expect_same_output(image, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Songs, SongMatch, ::testing::ValuesIn(song_names()),
                         [](const auto& info) { return test_name(info.param); });

TEST(SongSet, IsPresent) {
    EXPECT_GE(song_names().size(), 10u) << "song set missing under " LUMIVOX_SHARED_DIR "/spc";
}

// ---- built images ----

constexpr uint8_t kDirPage = 0x60;
constexpr uint16_t kLoopedSample = 0x3000;
constexpr uint16_t kOneShotSample = 0x3800;

// Two samples (0: looped, every filter and the usual ranges; 1: ends without a loop and
// uses the out-of-range shifts 13..15 too), full main volume, echo buffer at $8000 with
// writes disabled, voices 0..3 audible at four pitches.
SpcImageBuilder base_image() {
    SpcImageBuilder b;
    b.put(kLoopedSample, make_brr(24, 1, {7, 8, 9, 10, 11, 12}, 3))
        .put(kOneShotSample, make_brr(30, 7, {4, 9, 12, 13, 14, 15, 0}, 1))
        .directory_entry(kDirPage, 0, kLoopedSample, kLoopedSample + 9 * 8)
        .directory_entry(kDirPage, 1, kOneShotSample, kOneShotSample)
        .preset(0x5D, kDirPage)
        .preset(0x0C, 0x7F)
        .preset(0x1C, 0x7F)
        .preset(0x6D, 0x80)
        .preset(0x6C, 0x20);
    const uint8_t pitch_high[4] = {0x10, 0x08, 0x05, 0x21};
    for (uint8_t v = 0; v < 4; ++v) {
        const uint8_t base = uint8_t(v * 0x10);
        b.preset(base + 0, 0x50)
            .preset(base + 1, uint8_t(0x30 + v * 0x10))
            .preset(base + 2, uint8_t(0x11 * v))
            .preset(base + 3, pitch_high[v])
            .preset(base + 5, 0x8F)
            .preset(base + 6, 0xE8)
            .preset(base + 7, 0x7F);
    }
    return b;
}

struct BuiltCase {
    const char* name;
    std::function<void(SpcImageBuilder&)> setup;
};

const BuiltCase kBuiltCases[] = {
    {"noise_at_every_clock_rate",
     [](SpcImageBuilder& b) {
         b.preset(0x3D, 0x05).write(0x4C, 0x07);
         for (uint8_t rate = 0; rate < 32; rate += 3) b.write(0x6C, rate).wait_ms(60);
     }},
    {"noise_note_after_silent_stretches",
     [](SpcImageBuilder& b) {
         // Between the notes no voice sounds, and the rate clock and the noise run on alone,
         // at the noise rate of the stretch (0: the noise holds); each note must start from
         // the clock phase and noise value the chip has reached.
         b.preset(0x3D, 0x01);
         const struct {
             uint8_t rate;
             int silent_ms;
         } stretches[] = {{0x00, 37}, {0x1D, 50}, {0x00, 23}, {0x13, 41}, {0x1F, 29}, {0x00, 61}};
         for (const auto& stretch : stretches)
             b.write(0x6C, uint8_t(0x20 | stretch.rate))
                 .wait_ms(stretch.silent_ms)
                 .write(0x6C, 0x3A)
                 .write(0x5C, 0x00)
                 .write(0x4C, 0x01)
                 .wait_ms(30)
                 .write(0x5C, 0x01)
                 .wait_ms(15);
     }},
    {"pitch_modulation_chain",
     [](SpcImageBuilder& b) {
         // Voice 1 follows voice 0, voice 2 follows voice 1; bit 0 has no source.
         b.preset(0x2D, 0x07)
             .preset(0x03, 0x04)
             .write(0x4C, 0x07)
             .wait_ms(800)
             .write(0x00, 0x7F)
             .write(0x13, 0x3F)
             .wait_ms(800);
     }},
    {"every_gain_mode",
     [](SpcImageBuilder& b) {
         for (uint8_t v = 0; v < 4; ++v) b.preset(uint8_t(v * 0x10 + 5), 0x00);
         b.write(0x4C, 0x0F);
         // Direct, linear and exponential decrease, linear increase, and the bent line
         // started low so that it climbs through its knee at 3/4.
         const uint8_t gains[] = {0x40, 0x7F, 0x8C, 0x9F, 0xA6, 0xBA, 0xC8, 0x10,
                                  0xF4, 0xDF, 0x10, 0xFF, 0x8A, 0xE0, 0xC0, 0xA0};
         for (uint8_t g : gains)
             b.write(0x07, g).write(0x17, g).write(0x27, uint8_t(g ^ 0x05)).wait_ms(150);
     }},
    {"adsr_release_and_sustain",
     [](SpcImageBuilder& b) {
         b.preset(0x05, 0xDA)
             .preset(0x06, 0x4C)
             .preset(0x15, 0xFF)
             .preset(0x16, 0xE0)
             .write(0x4C, 0x03)
             .wait_ms(700)
             .write(0x5C, 0x01)
             .wait_ms(300)
             .write(0x5C, 0x00)
             .write(0x06, 0x1F)
             .write(0x4C, 0x01)
             .wait_ms(400)
             .write(0x5C, 0x03)
             .wait_ms(200);
     }},
    {"key_off_during_attack",
     [](SpcImageBuilder& b) {
         b.preset(0x05, 0x82)
             .preset(0x15, 0x84)
             .write(0x4C, 0x03)
             .wait_ms(25)
             .write(0x5C, 0x03)
             .wait_ms(50)
             .write(0x5C, 0x00)
             .write(0x4C, 0x03)
             .wait_ms(3)
             .write(0x5C, 0x01)
             .write(0x5C, 0x00)
             .wait_ms(80)
             // Key-on and key-off at once, then key-on written twice in a row.
             .write(0x5C, 0x02)
             .write(0x4C, 0x02)
             .wait_ms(40)
             .write(0x5C, 0x00)
             .write(0x4C, 0x01)
             .write(0x4C, 0x01)
             .wait_ms(200);
     }},
    {"fir_overflow_and_feedback_clamp",
     [](SpcImageBuilder& b) {
         for (uint8_t tap = 0; tap < 8; ++tap) b.preset(uint8_t(tap * 0x10 + 0x0F), 0x7F);
         for (uint8_t v = 0; v < 4; ++v)
             b.preset(uint8_t(v * 0x10), 0x7F).preset(uint8_t(v * 0x10 + 1), 0x80);
         b.preset(0x7D, 0x04)
             .preset(0x0D, 0x7F)
             .preset(0x2C, 0x7F)
             .preset(0x3C, 0x81)
             .preset(0x4D, 0x0F)
             .preset(0x6C, 0x00)
             .write(0x4C, 0x0F)
             .wait_ms(900)
             .write(0x1F, 0x80)
             .write(0x0D, 0x80)
             .wait_ms(500);
     }},
    {"echo_with_zero_length",
     [](SpcImageBuilder& b) {
         b.preset(0x7D, 0x00)
             .preset(0x0D, 0x60)
             .preset(0x0F, 0x7F)
             .preset(0x2C, 0x60)
             .preset(0x3C, 0x60)
             .preset(0x4D, 0x03)
             .preset(0x6C, 0x00)
             .write(0x4C, 0x03)
             .wait_ms(300)
             .write(0x7D, 0x01)
             .wait_ms(300)
             .write(0x7D, 0x00)
             .wait_ms(300);
     }},
    {"brr_end_without_loop",
     [](SpcImageBuilder& b) {
         // Voice 0 plays the one-shot sample and is silenced at its end block; voice 2 loops
         // and raises its ENDX bit at each loop. ENDX read back into voice 3's pitch makes
         // the flags audible; writing ENDX clears them.
         b.preset(0x04, 0x01)
             .write(0x4C, 0x0D)
             .copy_loop(0x7C, 0x33, 3000)
             .write(0x7C, 0xFF)
             .copy_loop(0x7C, 0x33, 200)
             .write(0x4C, 0x01)
             .copy_loop(0x7C, 0x33, 3000);
     }},
    {"flg_soft_reset_and_mute",
     [](SpcImageBuilder& b) {
         b.preset(0x6C, 0x00)
             .write(0x4C, 0x0F)
             .wait_ms(200)
             .write(0x6C, 0x40)
             .wait_ms(100)
             .write(0x6C, 0x00)
             .wait_ms(100)
             .write(0x6C, 0x80)
             .wait_ms(50)
             .write(0x4C, 0x03)
             .wait_ms(50)
             .write(0x6C, 0x00)
             .write(0x4C, 0x03)
             .wait_ms(300);
     }},
    {"upper_register_write_then_echo_store",
     [](SpcImageBuilder& b) {
         // A write to a register above $7F changes nothing but still brings the DSP up to
         // its time: the samples before it read the echo buffer as it was, not as the stores
         // right after it leave it.
         b.preset(0x7D, 0x01)
             .preset(0x0D, 0x50)
             .preset(0x2C, 0x7F)
             .preset(0x3C, 0x7F)
             .preset(0x4D, 0x0F)
             .preset(0x0F, 0x7F)
             .preset(0x6C, 0x00)
             .write(0x4C, 0x0F);
         for (int round = 0; round < 40; ++round) {
             b.wait_ms(23).write_word(0xB1, 0x37);
             for (uint16_t at = 0x8000; at < 0x8800; at += 0x40) b.poke(at, uint8_t(0x40 + round));
         }
     }},
    {"dsp_data_store_reads_nothing_first",
     [](SpcImageBuilder& b) {
         // MOV dp,#imm to $F3 reads $F3 first on the bus; the reference makes no such read,
         // so it must not bring the DSP up to its time: the echo ring wraps into page 0 and
         // reads the byte under $F3 that the store changes.
         b.preset(0x6D, 0xF9)
             .preset(0x7D, 0x01)
             .preset(0x7F, 0x7F)
             .preset(0x3C, 0x80)
             .preset(0x6C, 0x20)
             .wait_ms(22)
             .write(0x1D, 0x80)
             .wait_ms(200);
     }},
    {"sample_under_the_mapped_boot_rom",
     [](SpcImageBuilder& b) {
         // The snapshot maps the boot ROM; voice 0 plays from $FFC0, where the DSP reads the
         // image the reference keeps in RAM there, and on through the top of memory.
         b.put(0x00F1, {0x80})
             .directory_entry(kDirPage, 2, 0xFFC0, 0xFFC0)
             .preset(0x04, 0x02)
             .write(0x4C, 0x01)
             .wait_ms(500);
     }},
    {"envelope_and_output_read_back",
     [](SpcImageBuilder& b) {
         b.preset(0x05, 0x8A)
             .preset(0x06, 0x2B)
             .preset(0x10, 0x00)
             .preset(0x11, 0x00)
             .write(0x4C, 0x03)
             .copy_loop(0x08, 0x10, 150)
             .copy_loop(0x09, 0x11, 150)
             .write(0x5C, 0x01)
             .copy_loop(0x08, 0x10, 150);
     }},
};

class BuiltImageMatch : public ::testing::TestWithParam<BuiltCase> {};

TEST_P(BuiltImageMatch, FirstMinuteIsSampleExact) {
    SpcImageBuilder b = base_image();
    GetParam().setup(b);
    expect_same_output(b.build(), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(DspFeatures, BuiltImageMatch, ::testing::ValuesIn(kBuiltCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The built images must really sound, or the comparisons above prove little.
TEST(BuiltImages, AreNotSilent) {
    for (const BuiltCase& c : kBuiltCases) {
        SpcImageBuilder b = base_image();
        c.setup(b);
        const RenderResult r = render_ours(b.build(), 32000 * 2);
        const bool any =
            std::any_of(r.samples.begin(), r.samples.end(), [](int16_t s) { return s != 0; });
        EXPECT_TRUE(any) << c.name;
    }
}

}  // namespace

// ---- the library's two modes ----

// The library as the player and spcrender drive it (32 kHz, 16-bit, stereo, Gaussian, no
// options). In its reference mode it gives the reference's samples, also on the songs that
// depend on the reference's departures from the hardware; by default it follows the
// hardware there, exactly as the machine does on its own.
class LibraryModes : public ::testing::TestWithParam<std::string> {};

std::vector<int16_t> render_library(const std::vector<uint8_t>& image, bool reference) {
    auto apu = std::make_unique<SnesApu>();
    apu->set_reference_mode(reference);
    EXPECT_TRUE(apu->load_spc(image.data()));
    EXPECT_TRUE(apu->set_options(1, 2, 16, 32000, 3, 0));
    std::vector<int16_t> ours(kFrames * 2);
    for (size_t done = 0; done < kFrames; done += kRenderChunkFrames)
        apu->render(&ours[done * 2], uint32_t(std::min(kRenderChunkFrames, kFrames - done)));
    return ours;
}

TEST_P(LibraryModes, ReferenceModeIsSampleExactAndTheDefaultIsTheHardware) {
    const std::vector<uint8_t> image =
        read_file(std::string(LUMIVOX_SHARED_DIR "/spc/") + GetParam());
    ASSERT_GE(image.size(), size_t(kSpcImageSize));
    const RenderResult expected = render_reference(image, kFrames);
    ASSERT_TRUE(expected.error.empty()) << expected.error;

    std::vector<int16_t> reference = render_library(image, true);
    apply_reference_level(reference);
    reference.resize(expected.samples.size());
    const StreamDifference d = compare_streams(expected.samples, reference);
    EXPECT_TRUE(d.identical) << GetParam() << ": " << d.describe();

    SpcMachine hardware;
    ASSERT_TRUE(hardware.load_snapshot(image.data(), image.size()));
    std::vector<int16_t> machine(kFrames * 2);
    for (size_t done = 0; done < kFrames; done += kRenderChunkFrames)
        hardware.render(&machine[done * 2], std::min(kRenderChunkFrames, kFrames - done));
    const std::vector<int16_t> by_default = render_library(image, false);
    EXPECT_EQ(by_default, machine) << "the default is the machine's own, hardware behaviour";
    std::vector<int16_t> levelled = by_default;
    apply_reference_level(levelled);
    levelled.resize(expected.samples.size());
    EXPECT_FALSE(compare_streams(expected.samples, levelled).identical)
        << GetParam() << " sounds as the reference's departures make it";
}

INSTANTIATE_TEST_SUITE_P(QuirkSongs, LibraryModes,
                         ::testing::Values("krom-twinkle.spc", "osoumen-special-cloud.spc",
                                           "xmsnes-ysato-village-under-the-lake.spc"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return test_name(info.param);
                         });
