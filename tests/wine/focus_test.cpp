// Keyboard focus moves over the visible tab stops in creation order, wrapping both ways,
// and only while the program's window is in front.
#include <vector>

#include "app/toolkit/main_window.h"
#include "main_window_fixture.h"

namespace {

std::vector<HWND> TabStops(CWINDOWMAIN& m) {
    std::vector<HWND> stops = {m.OpenButton.Handle(), m.PlayButton.Handle(),
                               m.RestartButton.Handle(), m.PauseButton.Handle(),
                               m.StopButton.Handle()};
    for (CWINDOW& channel : m.ChannelButtons) stops.push_back(channel.Handle());
    for (CWINDOW* w : {&m.SlowButton, &m.FastButton, &m.PlayListBox, &m.UpButton, &m.DownButton,
                       &m.SaveButton, &m.AppendButton, &m.RemoveButton, &m.ClearButton})
        stops.push_back(w->Handle());
    return stops;
}

TEST_F(MainWindowTest, StartingFromTheMainWindowFocusesTheFirstButton) {
    EXPECT_EQ(GetForegroundWindow(), MainHandle());
    EXPECT_EQ(GetFocus(), Main().OpenButton.Handle());
}

TEST_F(MainWindowTest, ForwardVisitsEveryTabStopInOrderAndWraps) {
    const std::vector<HWND> stops = TabStops(Main());
    SetFocus(stops.front());
    for (size_t i = 1; i <= stops.size(); ++i) {
        MoveFocus(GetFocus(), true);
        EXPECT_EQ(GetFocus(), stops[i % stops.size()]) << "step " << i;
    }
}

TEST_F(MainWindowTest, BackwardVisitsEveryTabStopInReverseAndWraps) {
    const std::vector<HWND> stops = TabStops(Main());
    SetFocus(stops.front());
    for (size_t i = 1; i <= stops.size(); ++i) {
        MoveFocus(GetFocus(), false);
        EXPECT_EQ(GetFocus(), stops[(stops.size() - i) % stops.size()]) << "step " << i;
    }
}

TEST_F(MainWindowTest, TabKeysGoThroughTheMessageLoop) {
    SetFocus(Main().ClearButton.Handle());
    PressKey(VK_TAB, false);
    PressKey(VK_TAB, true);
    EXPECT_EQ(GetFocus(), Main().OpenButton.Handle());

    PressKey(VK_SHIFT, false);
    PressKey(VK_TAB, false);
    PressKey(VK_TAB, true);
    PressKey(VK_SHIFT, true);
    EXPECT_EQ(GetFocus(), Main().ClearButton.Handle());
}

TEST_F(MainWindowTest, FocusStaysWhereItIsWhileAnotherWindowIsInFront) {
    HWND other = CreateWindowExA(0, "Static", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 700, 500,
                                 200, 100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetForegroundWindow(other);
    PumpMessages();
    ASSERT_EQ(GetForegroundWindow(), other);
    const HWND before = GetFocus();
    MoveFocus(Main().ClearButton.Handle(), true);
    EXPECT_EQ(GetFocus(), before);
    EXPECT_NE(GetFocus(), Main().OpenButton.Handle());
    DestroyWindow(other);
}

}  // namespace
