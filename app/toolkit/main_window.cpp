#include "app/toolkit/main_window.h"

#include "app/core/app_identity.h"
#include "app/core/title_text.h"
#include "app/toolkit/globals.h"
#include "app/toolkit/window_main.h"
#include "files/core/spc_image.h"

void ShowWarning(const char* text) {
    MainObject->MainWindow.MessageBox(text, kMessageCaption, MB_ICONWARNING);
}

void UpdateTitle() {
    if (WindowState == AppWindowState::Starting) return;  // the caption stays the program name
    const std::string title = ComposeTitle(WindowState, FileLoaded != 0, ImageBytes(SpcImage));
    MainObject->MainWindow.SetText(title.c_str());
}

void MoveFocus(HWND from, bool forward) {
    HWND main = MainObject->MainWindow.Handle();
    if (GetForegroundWindow() != main) return;
    // Starting from the main window itself means "before the first control".
    HWND start = (from && IsChild(main, from)) ? from : nullptr;
    // The dialog manager's search skips hidden, disabled and non-tab-stop controls and wraps.
    HWND next = GetNextDlgTabItem(main, start, forward ? FALSE : TRUE);
    if (next) SetFocus(next);
}
