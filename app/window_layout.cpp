#include "app/window_layout.h"

#include "app/toolkit/globals.h"
#include "app/toolkit/main_window.h"
#include "app/toolkit/window_main.h"
#include "settings/core/settings.h"

void LayoutWindow() {
    CWINDOW& window = MainObject->MainWindow;
    RECT outer{}, client{};
    window.GetWindowRect(&outer);
    window.GetClientRect(&client);
    // Whatever frame, caption and menu bar the system draws, the client area is fixed.
    const int frameWidth = (outer.right - outer.left) - (client.right - client.left);
    const int frameHeight = (outer.bottom - outer.top) - (client.bottom - client.top);
    window.Move(outer.left, outer.top, frameWidth + kClientWidth, frameHeight + kClientHeight,
                true);
    ShowMainWindow();
}

void ShowMainWindow() {
    CWINDOW& window = MainObject->MainWindow;
    window.Show(true, true);
    window.SetTopmost(Settings.TOPMOST != 0);
}

void HandleSize() {
    if (WindowState == AppWindowState::Starting) return;
    CWINDOW& main = MainObject->MainWindow;
    const LONG style = main.GetStyle();
    WindowState = (style & WS_MINIMIZE) ? AppWindowState::Minimized : AppWindowState::Normal;
    if (style & WS_MAXIMIZE) main.SetShowCommand(SW_SHOWNORMAL);
    UpdateTitle();
}
