// What StartPlayback hands the library: the option transfer in its order, the lengths
// and the end tick, read back from the test double's call record.
#include <cstring>

#include "emu/snesapu_table.h"
#include "files/core/spc_image.h"
#include "playback/core/playback_state.h"
#include "playback/transport.h"
#include "playback/wave_stream.h"
#include "settings/core/settings.h"
#include "transport_fixture.h"

namespace {

uint8_t& MuteByte(int voice) {
    return SnesApu.Voices[voice * VoiceRecordLayout::kSize + VoiceRecordLayout::kFlags];
}

TEST_F(TransportTest, StereoTransferInOrderWithRoundedProducts) {
    Settings.SPEED = 0x8000;
    Settings.SPEEDTUN = 5;  // 0x8000 x 5 / 65536 = 2.5 -> 2
    Settings.PITCHSNC = kFlagSet;
    Settings.PITCH = 32003;  // 0x8000 x 32003 / 65536 = 16001.5 -> 16002 (a tie going up)
    Settings.OPTION = 0x0C;
    Settings.SEPARATE = 0x4000;
    Settings.FEEDBACK = -1234;
    Settings.AMP = 0x18000;
    Settings.MUTE = 0x81;
    for (int v = 0; v < 8; ++v) MuteByte(v) = 0xF0 | (v == 3 ? 1 : 0);
    SetTagTimes("120", "10000");

    StartPlayback();

    EXPECT_EQ(LibraryCalls(),
              (Lines{"LoadSPCFile 00000000", "SetAPUOpt 3 2 16 44100 3 12", "SetAPUSmpClk 32770",
                     "SetDSPPitch 16002", "SetDSPStereo 16384", "SetDSPEFBCT -1234",
                     "SetDSPAmp 98304", "SetAPULength 7680000 640000"}));
    EXPECT_EQ(PlaybackState.EndTick, 8543680u);
    EXPECT_EQ(PlaybackState.DefaultLength, 0);
    for (int v = 0; v < 8; ++v)
        EXPECT_EQ(MuteByte(v), (v == 0 || v == 7) ? 0xF1 : 0xF0) << "voice " << v;
    EXPECT_EQ(DeviceCalls(), (Lines{"Open"}));
    EXPECT_TRUE(PlaybackState.DeviceOpen);
}

TEST_F(TransportTest, MonoLeavesOutStereoCallsAndBits) {
    Settings.CHANNEL = 1;
    Settings.BIT = 1;
    Settings.RATE = 22050;
    Settings.CAL = 1;
    Settings.INTER = 0;
    Settings.OPTION = 0x1F;
    Settings.SPEEDTUN = -3;  // 65536 x -3 / 65536 = -3 exactly
    SetTagTimes("5", "0");

    StartPlayback();

    EXPECT_EQ(LibraryCalls(),
              (Lines{"LoadSPCFile 00000000", "SetAPUOpt 1 1 8 22050 0 19", "SetAPUSmpClk 65533",
                     "SetDSPPitch 32000", "SetDSPAmp 65536", "SetAPULength 320000 0"}));
    EXPECT_EQ(PlaybackState.EndTick, 320000u + 192000u + 31680u);
}

TEST_F(TransportTest, DefaultLengthsWhenTagGivesNoTime) {
    const struct {
        const char* seconds;
        int32_t playdef;
    } cases[] = {{"", 0}, {"0", 0}, {"000", 0}, {"120", kFlagSet}};
    Settings.FADELENG = 2000;
    Settings.WAITLENG = 1000;
    Settings.PLAYLENG = 60000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        SetTagTimes(c.seconds, "9000");
        Settings.PLAYDEF = c.playdef;
        PlaybackState.DeviceOpen = 0;
        ClearCalls();
        StartPlayback();
        Lines calls = LibraryCalls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), "SetAPULength 3840000 128000");
        EXPECT_EQ(PlaybackState.EndTick, (60000u + 2000u + 1000u) * 64 + 31680);
        EXPECT_NE(PlaybackState.DefaultLength, 0);
    }
}

TEST_F(TransportTest, PlayTimeOffSendsNoLengthAndDisarmsAStaleEnd) {
    Settings.PLAYTIME = 0;
    SetTagTimes("3", "1000");
    PlaybackState.EndTick = 64;  // left over from an earlier item
    PlaybackState.SilenceDeadline = 99;

    StartPlayback();

    for (const std::string& call : LibraryCalls())
        EXPECT_NE(call.rfind("SetAPULength", 0), 0u) << call;
    EXPECT_EQ(PlaybackState.EndTick, 0xFFFFFFFFu);
    EXPECT_EQ(PlaybackState.SilenceDeadline, 0u);
}

TEST_F(TransportTest, OptionChangesReachTheLibraryOnlyWhileOpen) {
    Settings.AMP = 0x20000;
    ApplyOptions(kApplyToEmulator);
    EXPECT_TRUE(LibraryCalls().empty());

    StartPlayback();
    ClearCalls();
    Settings.AMP = 0x30000;
    Settings.MUTE = 0x02;
    ApplyOptions(kApplyToEmulator);
    EXPECT_EQ(LibraryCalls(),
              (Lines{"SetAPUOpt 3 2 16 44100 3 0", "SetAPUSmpClk 65536", "SetDSPPitch 32000",
                     "SetDSPStereo 32768", "SetDSPEFBCT 32768", "SetDSPAmp 196608"}));
    EXPECT_EQ(MuteByte(1) & 1, 1);
    EXPECT_EQ(MuteByte(0) & 1, 0);
}

TEST_F(TransportTest, FormatChangesRebuildTheRingOnlyWhileClosed) {
    Settings.RATE = 22050;
    ApplyOptions(kApplyToFormat);
    EXPECT_EQ(WaveStream.Format.Format.nSamplesPerSec, 22050u);
    EXPECT_EQ(WaveStream.SamplesPerBuffer, 727u);
    EXPECT_TRUE(LibraryCalls().empty());

    StartPlayback();
    uint8_t* ringInUse = WaveStream.Buffers[0];
    ClearCalls();
    Settings.RATE = 8000;
    ApplyOptions(kApplyToFormat);  // the device holds the ring: nothing may change
    EXPECT_TRUE(PlaybackState.DeviceOpen);
    EXPECT_EQ(WaveStream.Format.Format.nSamplesPerSec, 22050u);
    EXPECT_EQ(WaveStream.SamplesPerBuffer, 727u);
    EXPECT_EQ(WaveStream.Buffers[0], ringInUse);
    EXPECT_TRUE(DeviceCalls().empty());
    EXPECT_TRUE(LibraryCalls().empty());

    // The value waits for the next rebuild.
    ClosePlayback(false);
    ApplyOptions(kApplyToFormat);
    EXPECT_EQ(WaveStream.Format.Format.nSamplesPerSec, 8000u);
    EXPECT_EQ(WaveStream.SamplesPerBuffer, 264u);

    ResetSettings(Settings);
    ApplyOptions(kApplyToFormat);
}

TEST_F(TransportTest, ChannelMuteActions) {
    StartPlayback();
    const struct {
        uint32_t before;
        uint8_t mask;
        int action;
        uint32_t after;
    } cases[] = {
        {0x00, 0x04, kMuteToggle, 0x04}, {0x04, 0x04, kMuteToggle, 0x00},
        {0x05, 0x06, kMuteToggle, 0x01}, {0x01, 0x06, kMuteToggle, 0x07},
        {0x00, 0x80, kMuteSet, 0x80},    {0x81, 0x80, kMuteSet, 0x81},
        {0xFF, 0x81, kMuteClear, 0x7E},  {0x0F, 0x01, 7, 0x0E},
        {0x1FF, 0x01, kMuteSet, 0xFF},
    };
    for (const auto& c : cases) {
        Settings.MUTE = c.before;
        SetChannelMute(c.mask, c.action);
        EXPECT_EQ(Settings.MUTE, c.after)
            << std::hex << c.before << " " << int(c.mask) << " " << c.action;
        for (int v = 0; v < 8; ++v) EXPECT_EQ(MuteByte(v) & 1, (c.after >> v) & 1) << "voice " << v;
    }
}

}  // namespace
