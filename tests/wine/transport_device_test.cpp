// Opening the device, pausing, resuming, stopping and restarting.
#include "files/core/spc_image.h"
#include "playback/core/playback_state.h"
#include "playback/transport.h"
#include "transport_fixture.h"
#include "wave_out_recorder.h"

namespace {

TEST_F(TransportTest, EachOpenFailureShowsItsMessageAndStaysStopped) {
    const struct {
        MMRESULT code;
        const char* text;
    } cases[] = {
        {MMSYSERR_ALLOCATED, "Can't open audio device .1"},
        {MMSYSERR_NODRIVER, "Can't open audio device .2"},
        {WAVERR_BADFORMAT, "Can't open audio device .3"},
        {MMSYSERR_BADDEVICEID, "Can't open audio device .4"},
        {MMSYSERR_NOMEM, "Can't open audio device .4"},
    };
    for (const auto& c : cases) {
        WaveOutLog.openResult = c.code;
        messages.clear();
        StartPlayback();
        EXPECT_EQ(messages, (Lines{c.text})) << c.code;
        EXPECT_FALSE(PlaybackState.DeviceOpen);
    }
    // A later Play tries again.
    WaveOutLog.openResult = MMSYSERR_NOERROR;
    messages.clear();
    StartPlayback();
    EXPECT_TRUE(PlaybackState.DeviceOpen);
    EXPECT_TRUE(messages.empty());
}

TEST_F(TransportTest, PauseThenPlayResumesWithoutReloading) {
    StartPlayback();
    PausePlayback();
    EXPECT_TRUE(PlaybackState.Paused);
    EXPECT_EQ(DeviceCalls(), (Lines{"Open", "Pause"}));
    ClearCalls();
    StartPlayback();
    EXPECT_FALSE(PlaybackState.Paused);
    EXPECT_TRUE(LibraryCalls().empty());
    EXPECT_EQ(DeviceCalls(), (Lines{"Restart"}));
}

TEST_F(TransportTest, StopClosesAndTheCloseNotificationDoesNotRestart) {
    StartPlayback();
    ClosePlayback(false);
    EXPECT_FALSE(PlaybackState.DeviceOpen);
    EXPECT_FALSE(PlaybackState.RestartOnClose);
    EXPECT_EQ(DeviceCalls(), (Lines{"Open", "Reset", "Close"}));
    ClearCalls();
    SendMessageA(MainHandle(), MM_WOM_CLOSE, 0, 0);
    EXPECT_TRUE(LibraryCalls().empty());
    EXPECT_TRUE(DeviceCalls().empty());
}

TEST_F(TransportTest, RestartReloadsAndTransfersEverythingOnClose) {
    StartPlayback();
    PausePlayback();
    ClosePlayback(true);
    EXPECT_FALSE(PlaybackState.DeviceOpen);
    ClearCalls();
    SendMessageA(MainHandle(), MM_WOM_CLOSE, 0, 0);
    Lines calls = LibraryCalls();
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls[0], "LoadSPCFile 00000000");
    EXPECT_EQ(calls[1], "SetAPUOpt 3 2 16 44100 3 0");
    EXPECT_TRUE(PlaybackState.DeviceOpen);
    EXPECT_FALSE(PlaybackState.Paused);
}

}  // namespace

namespace {

// Play arriving while the song plays (a key, a message from outside) must not open a
// second device over the first; Pause while stopped must not leave a stale pause behind.
TEST_F(TransportTest, PlayAndPauseCommandsOnlyActWhereTheirButtonsWouldBeEnabled) {
    const WPARAM play = 120, pause = 140, stop = 150;
    FileLoaded = -1;
    SendMessageA(MainHandle(), WM_COMMAND, pause, 0);
    EXPECT_FALSE(PlaybackState.Paused);
    SendMessageA(MainHandle(), WM_COMMAND, play, 0);
    SendMessageA(MainHandle(), WM_COMMAND, play, 0);
    EXPECT_EQ(DeviceCalls(), (Lines{"Open"}));
    SendMessageA(MainHandle(), WM_COMMAND, stop, 0);
    SendMessageA(MainHandle(), WM_COMMAND, stop, 0);
    EXPECT_EQ(DeviceCalls(), (Lines{"Open", "Reset", "Close"}));
}

}  // namespace
