// The main window and every control against the layout table: class, id, caption,
// style, extended style, position and size, and creation order.
#include <string>
#include <vector>

#include "app/window_layout.h"
#include "settings/core/settings.h"
#include "main_window_fixture.h"

namespace {

constexpr DWORD kPush = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kToggle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE;
constexpr DWORD kButtonEx = WS_EX_STATICEDGE | WS_EX_NOPARENTNOTIFY;

struct Expected {
    CWINDOW CWINDOWMAIN::*field;  // null for a channel toggle, see channel
    int channel;
    const char* className;
    int id;
    const char* caption;
    int x, y, width, height;
    DWORD style, exStyle;
};

// In creation order.
const Expected kTable[] = {
    {&CWINDOWMAIN::OpenButton, 0, "Button", 0, "Open", 5, 103, 55, 21, kPush, kButtonEx},
    {&CWINDOWMAIN::PlayButton, 0, "Button", 1, "Play", 63, 103, 55, 21, kPush, kButtonEx},
    {&CWINDOWMAIN::RestartButton, 0, "Button", 2, "Restart", 121, 103, 55, 21, kPush, kButtonEx},
    {&CWINDOWMAIN::PauseButton, 0, "Button", 3, "Pause", 179, 103, 55, 21, kPush, kButtonEx},
    {&CWINDOWMAIN::StopButton, 0, "Button", 4, "Stop", 237, 103, 55, 21, kPush, kButtonEx},
    {nullptr, 0, "Button", 10, " 1 ", 5, 128, 19, 21, kToggle, kButtonEx},
    {nullptr, 1, "Button", 11, " 2 ", 25, 128, 19, 21, kToggle, kButtonEx},
    {nullptr, 2, "Button", 12, " 3 ", 45, 128, 19, 21, kToggle, kButtonEx},
    {nullptr, 3, "Button", 13, " 4 ", 65, 128, 19, 21, kToggle, kButtonEx},
    {nullptr, 4, "Button", 14, " 5 ", 85, 128, 19, 21, kToggle, kButtonEx},
    {nullptr, 5, "Button", 15, " 6 ", 105, 128, 19, 21, kToggle, kButtonEx},
    {nullptr, 6, "Button", 16, " 7 ", 125, 128, 19, 21, kToggle, kButtonEx},
    {nullptr, 7, "Button", 17, " 8 ", 145, 128, 19, 21, kToggle, kButtonEx},
    {&CWINDOWMAIN::SlowButton, 0, "Button", 20, "Slow", 179, 128, 55, 21, kPush, kButtonEx},
    {&CWINDOWMAIN::FastButton, 0, "Button", 21, "Fast", 237, 128, 55, 21, kPush, kButtonEx},
    {&CWINDOWMAIN::PathList, 0, "ListBox", 3000, "", 0, 210, 220, 130, WS_CHILD, 0},
    {&CWINDOWMAIN::SortList, 0, "ListBox", 3001, "", 0, 210, 220, 130, WS_CHILD | LBS_SORT, 0},
    {&CWINDOWMAIN::ShuffleList, 0, "ListBox", 3000, "", 0, 210, 220, 130, WS_CHILD, 0},
    {&CWINDOWMAIN::PlayListBox, 0, "ListBox", 3002, "", 300, 0, 215, 130,
     WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_WANTKEYBOARDINPUT |
         LBS_DISABLENOSCROLL,
     WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY},
    {&CWINDOWMAIN::UpButton, 0, "Button", 40, "A", 518, 0, 21, 21, kPush, kButtonEx},
    {&CWINDOWMAIN::DownButton, 0, "Button", 41, "V", 518, 103, 21, 21, kPush, kButtonEx},
    {&CWINDOWMAIN::SaveButton, 0, "Button", 42, "Save", 300, 128, 55, 21, kPush, kButtonEx},
    {&CWINDOWMAIN::AppendButton, 0, "Button", 43, "Append", 368, 128, 55, 21, kPush, kButtonEx},
    {&CWINDOWMAIN::RemoveButton, 0, "Button", 44, "Remove", 426, 128, 55, 21, kPush, kButtonEx},
    {&CWINDOWMAIN::ClearButton, 0, "Button", 45, "Clear", 484, 128, 55, 21, kPush, kButtonEx},
    {&CWINDOWMAIN::TransmitStatic, 0, "Static", 5047, "FILE TRANSMIT WINDOW", 0, 0, 0, 0,
     WS_CHILD | SS_NOPREFIX, WS_EX_NOPARENTNOTIFY},
    {&CWINDOWMAIN::IndicatorStatic, 0, "Static", 5046,
     "Lumivox\r\nVersion 2.8.0\r\n\r\nSNESAPU.DLL\r\nVersion 2.0 compatible", 5, 0, 287, 96,
     WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_NOPREFIX | SS_LEFTNOWORDWRAP, WS_EX_NOPARENTNOTIFY},
};

HWND ControlOf(CWINDOWMAIN& main, const Expected& e) {
    return (e.field ? main.*e.field : main.ChannelButtons[e.channel]).Handle();
}

RECT ClientRectOf(HWND child, HWND parent) {
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

TEST_F(MainWindowTest, EveryControlMatchesTheLayoutTable) {
    for (const Expected& e : kTable) {
        SCOPED_TRACE(e.caption);
        HWND control = ControlOf(Main(), e);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(GetParent(control), MainHandle());
        char className[64] = {};
        GetClassNameA(control, className, sizeof className);
        EXPECT_STRCASEEQ(className, e.className);
        EXPECT_EQ(GetDlgCtrlID(control), e.id);
        EXPECT_EQ(WindowText(control), e.caption);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)), e.style);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_EXSTYLE)), e.exStyle);
        const RECT rect = ClientRectOf(control, MainHandle());
        EXPECT_EQ(rect.left, e.x);
        EXPECT_EQ(rect.top, e.y);
        EXPECT_EQ(rect.right - rect.left, e.width);
        if (std::string(e.className) == "ListBox") {
            // A list box keeps only whole items: the system trims the height below one item.
            const int item = static_cast<int>(SendMessageA(control, LB_GETITEMHEIGHT, 0, 0));
            EXPECT_LE(rect.bottom - rect.top, e.height);
            EXPECT_GT(rect.bottom - rect.top, e.height - item - 4);
        } else {
            EXPECT_EQ(rect.bottom - rect.top, e.height);
        }
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)),
                  Main().UiFont.Handle());
    }
}

TEST_F(MainWindowTest, ControlsExistInCreationOrderAndNoOthers) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(MainHandle(), GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    ASSERT_EQ(children.size(), sizeof kTable / sizeof kTable[0]);
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(children[i], ControlOf(Main(), kTable[i])) << i;
}

TEST_F(MainWindowTest, ClientAreaIsFixedAt544By154) {
    RECT client;
    GetClientRect(MainHandle(), &client);
    EXPECT_EQ(client.right, kClientWidth);
    EXPECT_EQ(client.bottom, kClientHeight);
    RECT outer;
    GetWindowRect(MainHandle(), &outer);
    EXPECT_EQ(outer.left, 100);  // LayoutWindow keeps the position it was given
    EXPECT_EQ(outer.top, 100);
}

TEST_F(MainWindowTest, MainWindowHasACaptionAndMinimiseButtonButNoSizing) {
    const DWORD style = GetWindowLongA(MainHandle(), GWL_STYLE);
    const DWORD wanted = WS_CLIPSIBLINGS | WS_DLGFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
    EXPECT_EQ(style & wanted, wanted);
    EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME | WS_CHILD | WS_POPUP), 0u);
    const DWORD exStyle = GetWindowLongA(MainHandle(), GWL_EXSTYLE);
    const DWORD wantedEx = WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE | WS_EX_ACCEPTFILES;
    EXPECT_EQ(exStyle & wantedEx, wantedEx);
    EXPECT_EQ(exStyle & WS_EX_TOPMOST, 0u);
    EXPECT_EQ(WindowText(MainHandle()), "Lumivox");
    char className[64] = {};
    GetClassNameA(MainHandle(), className, sizeof className);
    EXPECT_STREQ(className, "Velmora_KESTREL");
}

TEST_F(MainWindowTest, ShowMainWindowFollowsTheAlwaysOnTopSetting) {
    Settings.TOPMOST = -1;
    ShowMainWindow();
    EXPECT_NE(GetWindowLongA(MainHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    Settings.TOPMOST = 1;  // the settings file's form of true
    ShowMainWindow();
    EXPECT_NE(GetWindowLongA(MainHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    Settings.TOPMOST = 0;
    ShowMainWindow();
    EXPECT_EQ(GetWindowLongA(MainHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_TRUE(IsWindowVisible(MainHandle()));
}

TEST_F(MainWindowTest, UiFontIsFixedPitchSixPixelsACharacter) {
    HDC dc = GetDC(Main().IndicatorStatic.Handle());
    HGDIOBJ old = SelectObject(dc, Main().UiFont.Handle());
    SIZE size;
    GetTextExtentPoint32A(dc, "0123456789", 10, &size);
    TEXTMETRICA metrics;
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(Main().IndicatorStatic.Handle(), dc);
    EXPECT_EQ(size.cx, 60);
    EXPECT_EQ(metrics.tmHeight, 12);
    EXPECT_EQ(metrics.tmCharSet, SHIFTJIS_CHARSET);
}

}  // namespace
