// Transport arithmetic: speed ladder, option values, play lengths, silence rule.
#include <gtest/gtest.h>

#include <cstring>

#include "playback/core/device_messages.h"
#include "playback/core/end_of_item.h"
#include "playback/core/option_values.h"
#include "playback/core/play_length.h"
#include "playback/core/speed_ladder.h"

namespace {

TEST(TransportSpeedLadder, SlowAndFastSteps) {
    const struct {
        uint32_t speed, slow, fast;
    } cases[] = {
        {0x4000, 0x10000, 0x553F},
        {0x553F, 0x4000, 0x8000},
        {0x8000, 0x553F, 0xAAC0},
        {0xAAC0, 0x8000, 0xCCCC},
        {0xCCCC, 0xAAC0, 0x10000},
        {0x10000, 0xCCCC, 0x14000},
        {0x14000, 0x10000, 0x18000},
        {0x18000, 0x14000, 0x20000},
        {0x20000, 0x18000, 0x30000},
        {0x30000, 0x20000, 0x40000},
        {0x40000, 0x30000, 0x10000},
        // Off the ladder: back to 100 % either way.
        {0x12345, 0x10000, 0x10000},
        {0, 0x10000, 0x10000},
        {0x3FFF, 0x10000, 0x10000},
        {0xFFFFFFFF, 0x10000, 0x10000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SpeedAfterSlow(c.speed), c.slow) << std::hex << c.speed;
        EXPECT_EQ(SpeedAfterFast(c.speed), c.fast) << std::hex << c.speed;
    }
}

TEST(TransportOptionValues, RoundsHalfToEven) {
    const struct {
        double x;
        uint32_t r;
    } cases[] = {{0.5, 0},  {1.5, 2},           {2.5, 2},           {2.4999, 2},       {2.5001, 3},
                 {-0.5, 0}, {-1.5, 0xFFFFFFFE}, {-2.5, 0xFFFFFFFE}, {-2.6, 0xFFFFFFFD}};
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEvenU32(c.x), c.r) << c.x;
}

TEST(TransportOptionValues, SpeedTuningAndPitchSync) {
    SettingsRecord s = DefaultSettings();
    const struct {
        uint32_t speed;
        int32_t tun;
        int32_t sync;
        uint32_t pitch;
        uint32_t clock, dspPitch;
    } cases[] = {
        {0x10000, 0, 0, 32000, 0x10000, 32000},
        {0x10000, 100, 0, 32000, 0x10000 + 100, 32000},
        // 0x8000 x 3 / 65536 = 1.5 -> 2; 0x8000 x 5 / 65536 = 2.5 -> 2 (to even).
        {0x8000, 3, 0, 32000, 0x8000 + 2, 32000},
        {0x8000, 5, 0, 32000, 0x8000 + 2, 32000},
        {0x8000, -3, 0, 32000, 0x8000 - 2, 32000},
        {0x8000, -5, 0, 32000, 0x8000 - 2, 32000},
        // Pitch follows speed only when synchronised: 0x8000 x 32001 / 65536 = 16000.5 -> 16000.
        {0x8000, 0, kFlagSet, 32001, 0x8000, 16000},
        {0x8000, 0, kFlagSet, 32003, 0x8000, 16002},  // 16001.5 -> 16002
        {0x8000, 0, 1, 32000, 0x8000, 16000},
        {0x553F, 0, kFlagSet, 32000, 0x553F, 10656},  // 10655.76 -> 10656
        {0x20000, 0, 0, 32000, 0x20000, 32000},
    };
    for (const auto& c : cases) {
        s.SPEED = c.speed;
        s.SPEEDTUN = c.tun;
        s.PITCHSNC = c.sync;
        s.PITCH = c.pitch;
        ApuOptionValues v = ComputeOptionValues(s);
        EXPECT_EQ(v.sampleClock, c.clock) << std::hex << c.speed << " " << std::dec << c.tun;
        EXPECT_EQ(v.pitch, c.dspPitch) << std::hex << c.speed << " " << std::dec << c.pitch;
    }
}

TEST(TransportOptionValues, MonoDropsStereoOnlyOptions) {
    SettingsRecord s = DefaultSettings();
    s.OPTION = 0xFF;
    s.BIT = -4;
    s.CHANNEL = 1;
    ApuOptionValues mono = ComputeOptionValues(s);
    EXPECT_EQ(mono.options, 0xF3u);
    EXPECT_FALSE(mono.stereo);
    EXPECT_EQ(mono.bits, -32);

    s.CHANNEL = 2;
    ApuOptionValues stereo = ComputeOptionValues(s);
    EXPECT_EQ(stereo.options, 0xFFu);
    EXPECT_TRUE(stereo.stereo);
}

TEST(TransportOptionValues, MuteByteKeepsLibraryBits) {
    const struct {
        uint8_t current;
        uint32_t mask;
        int voice;
        uint8_t result;
    } cases[] = {
        {0x00, 0x01, 0, 0x01}, {0x01, 0x00, 0, 0x00}, {0xFE, 0x80, 7, 0xFF},
        {0xFF, 0x7F, 7, 0xFE}, {0x42, 0x04, 2, 0x43}, {0x43, 0x100, 0, 0x42},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VoiceMuteByte(c.current, c.mask, c.voice), c.result) << c.voice;
}

template <size_t N>
void SetField(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::memcpy(field, text, strnlen(text, N));
}

TEST(TransportPlayLength, DefaultLengthChoice) {
    SettingsRecord s = DefaultSettings();
    char seconds[3];
    const struct {
        const char* seconds;
        int32_t playdef;
        bool expected;
    } cases[] = {
        {"", 0, true},   {"0", 0, true},          {"000", 0, true}, {"120", 0, false},
        {"5", 0, false}, {"120", kFlagSet, true}, {"120", 1, true},
    };
    for (const auto& c : cases) {
        SetField(seconds, c.seconds);
        s.PLAYDEF = c.playdef;
        EXPECT_EQ(UsesDefaultLength(seconds, s), c.expected) << c.seconds << " " << c.playdef;
    }
}

TEST(TransportPlayLength, TagAndDefaultTicks) {
    SettingsRecord s = DefaultSettings();  // 120000 / 10000 / 3000 ms
    char seconds[3];
    char fade[5];
    const struct {
        bool defaultLength;
        const char* seconds;
        const char* fade;
        uint32_t song, fadeTicks, end;
    } cases[] = {
        {false, "120", "10000", 7680000, 640000, 8543680},
        {true, "", "", 7680000, 640000, 8543680},
        {false, "3", "1000", 192000, 64000, 192000 + 64000 + 192000 + 31680},
        {false, "999", "99999", 63936000, 6399936, 63936000 + 6399936 + 192000 + 31680},
        {false, "90", "", 5760000, 0, 5760000 + 192000 + 31680},
    };
    for (const auto& c : cases) {
        SetField(seconds, c.seconds);
        SetField(fade, c.fade);
        PlayLengths p = ComputePlayLengths(c.defaultLength, seconds, fade, s);
        EXPECT_EQ(p.songTicks, c.song) << c.seconds;
        EXPECT_EQ(p.fadeTicks, c.fadeTicks) << c.seconds;
        EXPECT_EQ(p.endTick, c.end) << c.seconds;
    }

    // Default lengths from other settings, in unsigned 32-bit arithmetic.
    s.PLAYLENG = 60000;
    s.FADELENG = 0;
    s.WAITLENG = 0;
    SetField(seconds, "");
    PlayLengths p = ComputePlayLengths(true, seconds, fade, s);
    EXPECT_EQ(p.songTicks, 3840000u);
    EXPECT_EQ(p.fadeTicks, 0u);
    EXPECT_EQ(p.endTick, 3840000u + 31680u);
    s.PLAYLENG = 0xFFFFFFFF;
    s.WAITLENG = 1;
    p = ComputePlayLengths(true, seconds, fade, s);
    EXPECT_EQ(p.endTick, 31680u);
}

TEST(TransportPlayLength, TimeFieldParsing) {
    EXPECT_EQ(ReadTimeField("120", 3), 120u);
    EXPECT_EQ(ReadTimeField("12a", 3), 12u);
    EXPECT_EQ(ReadTimeField("a12", 3), 0u);
    EXPECT_EQ(ReadTimeField("", 3), 0u);
    EXPECT_EQ(ReadTimeField("1234567", 5), 12345u);  // never past the field
}

TEST(TransportPlayLength, RewindTarget) {
    EXPECT_EQ(RewindTarget(64000 * 10, 5000), 64000u * 5);
    EXPECT_EQ(RewindTarget(320000, 5000), 0u);  // exactly SEEKTIME heard: restart
    EXPECT_EQ(RewindTarget(320001, 5000), 1u);
    EXPECT_EQ(RewindTarget(1000, 5000), 0u);
    EXPECT_EQ(RewindTarget(0, 0), 0u);
}

struct DspRegs {
    uint8_t r[128] = {};
    DspRegs& Voice(int v, uint8_t left, uint8_t right, uint8_t envelope) {
        r[v * 16] = left;
        r[v * 16 + 1] = right;
        r[v * 16 + 8] = envelope;
        return *this;
    }
};

TEST(TransportSilence, AudibleVoices) {
    EXPECT_FALSE(AnyVoiceAudible(DspRegs().r));
    EXPECT_TRUE(AnyVoiceAudible(DspRegs().Voice(0, 1, 0, 1).r));
    EXPECT_TRUE(AnyVoiceAudible(DspRegs().Voice(7, 0, 0x80, 0x7F).r));
    EXPECT_FALSE(AnyVoiceAudible(DspRegs().Voice(3, 0x7F, 0x7F, 0).r));  // no envelope
    EXPECT_FALSE(AnyVoiceAudible(DspRegs().Voice(3, 0, 0, 0x7F).r));     // no volume
    EXPECT_FALSE(AnyVoiceAudible(DspRegs().Voice(2, 0x7F, 0, 0).Voice(5, 0, 0, 0x20).r));
}

TEST(TransportSilence, DeadlineRunsOnTheLiveCounter) {
    DspRegs silent;
    DspRegs loud;
    loud.Voice(4, 0x40, 0x40, 0x30);
    uint32_t deadline = 0;
    EndOfItemInput in{1000, kEndTickDisarmed - 1, true, silent.r, 5000};

    EXPECT_FALSE(ItemHasEnded(in, &deadline));
    EXPECT_EQ(deadline, 1000u + 320000u);  // armed on the first silent buffer

    in.now = 1000 + 320000 - 1;
    EXPECT_FALSE(ItemHasEnded(in, &deadline));
    EXPECT_EQ(deadline, 321000u);  // not moved by later silence

    in.dspRegs = loud.r;  // a voice sounds again: disarmed
    EXPECT_FALSE(ItemHasEnded(in, &deadline));
    EXPECT_EQ(deadline, 0u);

    in.dspRegs = silent.r;
    in.now = 400000;
    EXPECT_FALSE(ItemHasEnded(in, &deadline));
    EXPECT_EQ(deadline, 720000u);
    in.now = 720000;
    EXPECT_TRUE(ItemHasEnded(in, &deadline));
}

TEST(TransportSilence, OnlyWithDefaultLength) {
    DspRegs silent;
    uint32_t deadline = 0;
    EndOfItemInput in{5000000, 8543680, false, silent.r, 0};
    EXPECT_FALSE(ItemHasEnded(in, &deadline));
    EXPECT_EQ(deadline, 0u);
    in.now = 8543679;
    EXPECT_FALSE(ItemHasEnded(in, &deadline));
    in.now = 8543680;
    EXPECT_TRUE(ItemHasEnded(in, &deadline));

    // NEXTLENG 0 with the defaults ends at the first silent buffer.
    in.defaultLength = true;
    in.now = 10;
    EXPECT_TRUE(ItemHasEnded(in, &deadline));
}

}  // namespace

namespace {

TEST(TransportDeviceMessages, EachOpenErrorHasItsText) {
    const struct {
        uint32_t code;
        const char* text;
    } cases[] = {
        {4, "Can't open audio device .1"},  {6, "Can't open audio device .2"},
        {32, "Can't open audio device .3"}, {2, "Can't open audio device .4"},
        {1, "Can't open audio device .4"},  {11, "Can't open audio device .4"},
    };
    for (const auto& c : cases) EXPECT_STREQ(DeviceOpenErrorText(c.code), c.text) << c.code;
}

}  // namespace
