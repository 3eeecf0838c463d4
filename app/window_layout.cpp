#include "app/window_layout.h"

#include "app/globals.h"
#include "app/window_main.h"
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
