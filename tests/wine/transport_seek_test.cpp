// The Slow and Fast buttons: speed steps, and rewind and fast-forward in the alternate mode.
#include "app/toolkit/globals.h"
#include "emu/snesapu_table.h"
#include "playback/core/playback_state.h"
#include "playback/transport.h"
#include "playback/wave_stream.h"
#include "settings/core/settings.h"
#include "transport_fixture.h"

namespace {

TEST_F(TransportTest, SpeedStepsSendTheNewClock) {
    StartPlayback();
    const struct {
        uint32_t speed;
        bool fast;
        uint32_t after;
    } cases[] = {
        {0x14000, false, 0x10000}, {0xCCCC, true, 0x10000}, {0x12345, true, 0x10000},
        {0x12345, false, 0x10000}, {0x4000, true, 0x553F},  {0x40000, false, 0x30000},
    };
    for (const auto& c : cases) {
        Settings.SPEED = c.speed;
        ClearCalls();
        if (c.fast)
            FastOrForward();
        else
            SlowOrRewind();
        EXPECT_EQ(Settings.SPEED, c.after) << std::hex << c.speed;
        Lines calls = LibraryCalls();
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[1], "SetAPUSmpClk " + std::to_string(c.after));
    }
}

TEST_F(TransportTest, RewindWithLessThanSeekTimeHeardRestartsWithoutSeeking) {
    SetTagTimes("120", "10000");
    StartPlayback();
    AltButtons = -1;
    WaveStream.Current = 9;
    WaveStream.Snapshots[9].Tick = 5000 * 64;  // exactly SEEKTIME heard
    PlaybackState.SilenceDeadline = 777;
    ClearCalls();

    SlowOrRewind();

    EXPECT_EQ(LibraryCalls(), (Lines{"LoadSPCFile 00000000", "SetAPULength 7680000 640000"}));
    EXPECT_EQ(PlaybackState.SilenceDeadline, 0u);
    EXPECT_EQ(PlaybackState.EndTick, 8543680u);
    EXPECT_EQ(Settings.SPEED, 0x10000u);
}

TEST_F(TransportTest, RewindAndForwardSeekBySeekTime) {
    Settings.SEEKTIME = 2000;
    StartPlayback();
    AltButtons = -1;
    WaveStream.Current = 3;
    WaveStream.Snapshots[3].Tick = 1000000;

    const struct {
        int32_t seekFast;
        bool forward;
        Lines calls;
    } cases[] = {
        {kFlagSet,
         false,
         {"LoadSPCFile 00000000", "SetAPULength 7680000 640000", "SeekAPU 872000 255"}},
        {0, false, {"LoadSPCFile 00000000", "SetAPULength 7680000 640000", "SeekAPU 872000 0"}},
        {kFlagSet, true, {"SeekAPU 128000 255"}},
        {0, true, {"SeekAPU 128000 0"}},
    };
    for (const auto& c : cases) {
        Settings.SEEKFAST = c.seekFast;
        PlaybackState.SilenceDeadline = 5;
        ClearCalls();
        if (c.forward)
            FastOrForward();
        else
            SlowOrRewind();
        EXPECT_EQ(LibraryCalls(), c.calls);
        EXPECT_EQ(PlaybackState.SilenceDeadline, 0u);
    }
    EXPECT_TRUE(DeviceCalls().empty());  // the queue is left alone

    // Without the play-time limit a rewind sends no lengths.
    Settings.PLAYTIME = 0;
    ClearCalls();
    SlowOrRewind();
    EXPECT_EQ(LibraryCalls(), (Lines{"LoadSPCFile 00000000", "SeekAPU 872000 0"}));
}

}  // namespace
