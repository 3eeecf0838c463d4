// The window procedure inside the real main window: message results, menu and control
// routing, view choice, focus and activation, the size handler, and the wave device's
// notifications.
#include <gtest/gtest.h>

#include <cstdint>

#include "emu/core/load_messages.h"
#include "emu/load_snesapu.h"
#include "fake_snesapu_folder.h"
#include "files/core/spc_image.h"
#include "main_window_fixture.h"
#include "playback/core/playback_state.h"
#include "playback/wave_stream.h"
#include "settings/core/settings.h"
#include "wave_out_recorder.h"

namespace {

class WindowProcTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        PlaybackState = PlaybackStateRecord{};
        LastFocus = nullptr;
        DropQuit();
    }
    void TearDown() override {
        DropQuit();
        SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
        MainWindowTest::TearDown();
    }
    LRESULT Handle(UINT message, WPARAM first, LPARAM second = 0) {
        return Main().HandleMessage(MainHandle(), message, first, second);
    }
    void Command(WPARAM first, HWND control = nullptr) {
        SendMessageA(MainHandle(), WM_COMMAND, first, reinterpret_cast<LPARAM>(control));
    }
    static bool QuitPosted() {
        MSG m;
        return PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
    }
    static void DropQuit() {
        while (QuitPosted()) {}
    }
};

TEST_F(WindowProcTest, ResultsSayWhenDefaultProcessingFollows) {
    for (WPARAM code : {0, 1, 2, 3}) EXPECT_EQ(Handle(WM_ACTIVATE, code), 0) << code;
    EXPECT_EQ(Handle(WM_ACTIVATE, 4), -1);
    EXPECT_EQ(Handle(WM_CAPTURECHANGED, 0), 0);
    EXPECT_EQ(Handle(WM_USER, 0), 0);
    EXPECT_EQ(Handle(WM_USER, 1), -1);
    EXPECT_EQ(Handle(WM_SIZE, 0), -1);
    EXPECT_EQ(Handle(WM_COMMAND, 9999), -1);
    for (UINT wave : {MM_WOM_OPEN + 1, MM_WOM_DONE}) EXPECT_EQ(Handle(wave, 0), -1);
    EXPECT_EQ(Handle(WM_USER + 5, 0), -1);
    EXPECT_FALSE(QuitPosted());
}

TEST_F(WindowProcTest, ClosingEndsTheLoopButKeepsTheWindow) {
    EXPECT_EQ(Main().HandleMessage(Main().PlayButton.Handle(), WM_CLOSE, 0, 0), -1);
    EXPECT_FALSE(QuitPosted());
    EXPECT_EQ(Handle(WM_CLOSE, 0), 0);
    EXPECT_TRUE(QuitPosted());
    EXPECT_TRUE(IsWindow(MainHandle()));

    EXPECT_EQ(Handle(WM_QUERYENDSESSION, 0), -1);  // logging off may proceed
    EXPECT_TRUE(QuitPosted());
    Command(160);  // Exit
    EXPECT_TRUE(QuitPosted());
}

TEST_F(WindowProcTest, OptionCommandsChangeTheirSettings) {
    Settings.DEVICE = 3;
    Command(1001);
    EXPECT_EQ(Settings.DEVICE, -1);  // the wave mapper
    Command(1003);
    EXPECT_EQ(Settings.DEVICE, 1);

    Settings.MUTE = 0x21;
    Command(405);
    EXPECT_EQ(Settings.MUTE, 0x01u);
    Command(412);
    Command(412);
    EXPECT_EQ(Settings.MUTE, 0x01u);
    Command(412);
    EXPECT_EQ(Settings.MUTE, 0xFEu);

    Command(513);
    EXPECT_EQ(Settings.PLAYTYPE, 3u);
    Command(486);
    EXPECT_EQ(Settings.OPTION, 0x40u);

    Command(630);
    EXPECT_EQ(Settings.TOPMOST, -1);
    EXPECT_TRUE(GetWindowLongA(MainHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    Command(630);
    EXPECT_EQ(Settings.TOPMOST, 0);
    EXPECT_FALSE(GetWindowLongA(MainHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(WindowProcTest, ChannelTogglesActOnTheMuteBitsOnClickOnly) {
    Settings.MUTE = 0;
    Command(MAKEWPARAM(13, BN_CLICKED), Main().ChannelButtons[3].Handle());
    EXPECT_EQ(Settings.MUTE, 0x08u);
    Command(MAKEWPARAM(13, BN_DOUBLECLICKED), Main().ChannelButtons[3].Handle());
    EXPECT_EQ(Settings.MUTE, 0u);
    Command(MAKEWPARAM(17, BN_SETFOCUS), Main().ChannelButtons[7].Handle());
    EXPECT_EQ(Settings.MUTE, 0u);
}

TEST_F(WindowProcTest, DoubleClickOnTheViewAreaStepsTheViewOnlyWithAFileLoaded) {
    HWND view = Main().IndicatorStatic.Handle();
    const WPARAM doubleClick = MAKEWPARAM(5046, STN_DBLCLK);
    Settings.INFO = 7;
    Command(doubleClick, view);
    EXPECT_EQ(Settings.INFO, 7u);  // nothing loaded yet

    FileLoaded = -1;
    Command(doubleClick, view);
    EXPECT_EQ(Settings.INFO, 0u);
    Command(MAKEWPARAM(5046, STN_CLICKED), view);
    EXPECT_EQ(Settings.INFO, 0u);

    // Shift, the right or the middle button held: one step backward, 0 wrapping to 7.
    for (int key : {VK_SHIFT, VK_RBUTTON, VK_MBUTTON}) {
        Settings.INFO = 0;
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[key] = 0x80;
        SetKeyboardState(keys);
        Command(doubleClick, view);
        keys[key] = 0;
        SetKeyboardState(keys);
        EXPECT_EQ(Settings.INFO, 7u) << key;
    }

    Command(603);  // View menu
    EXPECT_EQ(Settings.INFO, 3u);
}

TEST_F(WindowProcTest, FocusIsRememberedOnDeactivationAndRestoredOnResync) {
    SetFocus(Main().PlayButton.Handle());
    Handle(WM_ACTIVATE, WA_INACTIVE);
    EXPECT_EQ(LastFocus, Main().PlayButton.Handle());

    // Activation posts the re-sync for after the system has finished activating.
    ASSERT_EQ(GetForegroundWindow(), MainHandle());
    Handle(WM_ACTIVATE, WA_ACTIVE);
    MSG posted;
    ASSERT_TRUE(PeekMessageA(&posted, MainHandle(), WM_ACTIVATE, WM_ACTIVATE, PM_REMOVE));
    EXPECT_EQ(posted.wParam, 3u);

    SetFocus(MainHandle());
    Handle(WM_CAPTURECHANGED, 0);  // the main window itself is never remembered
    EXPECT_EQ(LastFocus, Main().PlayButton.Handle());
    Handle(WM_ACTIVATE, 3);
    EXPECT_EQ(GetFocus(), Main().PlayButton.Handle());
    EXPECT_EQ(LastFocus, nullptr);

    Handle(WM_ACTIVATE, WA_CLICKACTIVE);  // nothing remembered: nothing posted
    EXPECT_FALSE(PeekMessageA(&posted, MainHandle(), WM_ACTIVATE, WM_ACTIVATE, PM_REMOVE));
}

TEST_F(WindowProcTest, ResyncAdoptsPriorityAndTopmostChangedFromOutside) {
    ASSERT_EQ(Settings.TOPMOST, 0);
    SetWindowPos(MainHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_TRUE(SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS));
    Handle(WM_ACTIVATE, 3);
    EXPECT_EQ(Settings.TOPMOST, -1);
    EXPECT_EQ(Settings.PRIORITY, static_cast<uint32_t>(HIGH_PRIORITY_CLASS));

    SetWindowPos(MainHandle(), HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Handle(WM_ACTIVATE, 3);
    EXPECT_EQ(Settings.TOPMOST, 0);
}

TEST_F(WindowProcTest, SizeMessagesKeepTheWindowStateAndNeverLeaveItMaximised) {
    ShowWindow(MainHandle(), SW_MINIMIZE);
    PumpMessages();
    EXPECT_EQ(WindowState, AppWindowState::Minimized);
    ShowWindow(MainHandle(), SW_RESTORE);
    PumpMessages();
    EXPECT_EQ(WindowState, AppWindowState::Normal);

    ShowWindow(MainHandle(), SW_MAXIMIZE);
    PumpMessages();
    EXPECT_FALSE(IsZoomed(MainHandle()));
    EXPECT_EQ(WindowState, AppWindowState::Normal);

    WindowState = AppWindowState::Starting;
    ShowWindow(MainHandle(), SW_MINIMIZE);
    PumpMessages();
    EXPECT_EQ(WindowState, AppWindowState::Starting);  // start-up's own size message sets it
    ShowWindow(MainHandle(), SW_RESTORE);
    PumpMessages();
}

TEST_F(WindowProcTest, DeviceNotificationsPumpTheRingOnlyWhileOpen) {
    ASSERT_EQ(LoadSnesApu(FakeSnesApuFolder("complete").c_str()), kLoadCompleted);
    Settings.PLAYTIME = 0;
    RecordWaveOut();
    WaveSetupBuffers();
    ASSERT_EQ(WaveOpen(MainHandle()), MMSYSERR_NOERROR);
    WaveOutLog.calls.clear();
    ClearFakeCalls();

    SendMessageA(MainHandle(), MM_WOM_OPEN, 0, 0);
    SendMessageA(MainHandle(), MM_WOM_DONE, 0, 0);
    // Prime: 15 prepares and writes, one pause, one restart; then one refill of three calls.
    EXPECT_EQ(WaveOutLog.calls.size(), 15u * 2 + 2 + 3);
    EXPECT_EQ(WaveOutLog.calls.back(), "Write 0");
    const uint8_t current = WaveStream.Current;

    WaveClose();
    WaveOutLog.calls.clear();
    ClearFakeCalls();
    // Completions that the reset handed back, arriving after the close.
    for (int i = 0; i < 3; ++i) SendMessageA(MainHandle(), MM_WOM_DONE, 0, 0);
    SendMessageA(MainHandle(), MM_WOM_CLOSE, 0, 0);  // no restart was asked for
    EXPECT_TRUE(WaveOutLog.calls.empty());
    EXPECT_EQ(FakeCalls(), "");
    EXPECT_EQ(WaveStream.Current, current);

    WaveFreeBuffers();
    RestoreWaveOut();
    FreeSnesApu();
}

}  // namespace
