// The program keeps the keyboard focus itself across activation, and adopts priority
// and always-on-top changes made by other programs.
#include "app/core/message_routes.h"
#include "app/priority.h"
#include "app/toolkit/globals.h"
#include "app/toolkit/window_main.h"
#include "app/window_proc.h"
#include "settings/core/settings.h"
#include "settings/update_controls.h"

LRESULT RememberFocus() {
    HWND focus = GetFocus();
    if (focus && focus != MainObject->MainWindow.Handle()) LastFocus = focus;
    return 0;
}

LRESULT ActivateMain() {
    CWINDOW& main = MainObject->MainWindow;
    // Posted, so it runs after the system has finished activating the window.
    if (GetForegroundWindow() == main.Handle() && LastFocus)
        main.PostMessage(WM_ACTIVATE, kActivateResync, 0);
    return 0;
}

LRESULT ResyncAfterActivate() {
    CWINDOW& main = MainObject->MainWindow;
    if (GetFocus() == main.Handle()) {
        SetFocus(LastFocus);
        LastFocus = nullptr;
    }
    bool changed = false;
    const DWORD priority = ReadPriority();
    if (priority != 0 && priority != Settings.PRIORITY) {
        Settings.PRIORITY = priority;
        changed = true;
    }
    const bool topmost = (main.GetExStyle() & WS_EX_TOPMOST) != 0;
    if (topmost != (Settings.TOPMOST != 0)) {
        Settings.TOPMOST = topmost ? -1 : 0;
        changed = true;
    }
    if (changed) UpdateControls();
    return 0;
}
