#include "app/file_hand_off.h"

#include <cstring>

#include "app/core/app_identity.h"
#include "app/core/command_line.h"
#include "app/toolkit/cwindow.h"
#include "app/toolkit/globals.h"
#include "app/toolkit/window_main.h"
#include "files/core/spc_image.h"
#include "files/play_list.h"
#include "files/spc_file.h"

void HandToRunningCopy(HWND running, const std::string& fileArgument) {
    CWINDOW runningMain;  // adopted, so never destroyed through this wrapper
    runningMain.SetHandle(running);
    if (fileArgument.empty()) {
        SetForegroundWindow(running);
        if (runningMain.GetStyle() & WS_MINIMIZE) runningMain.SetShowCommand(SW_SHOWNORMAL);
        return;
    }
    // The mailbox holds a file name; a longer text could not name a file there either.
    if (fileArgument.size() > kMaxPathChars) return;
    char name[kPathBufferSize] = {};
    std::memcpy(name, fileArgument.data(), fileArgument.size());
    HWND mailbox = FindWindowExA(running, nullptr, "Static", kMailboxCaption);
    // Missing while the running copy starts or another hand-off holds it: dropped.
    if (!mailbox) return;
    SendMessageA(mailbox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name));
    runningMain.SendMessage(WM_USER, 0, reinterpret_cast<LPARAM>(mailbox));
}

LRESULT ReceiveFile() {
    CWINDOW& mailbox = MainObject->TransmitStatic;
    char name[kPathBufferSize] = {};
    // The whole buffer: a name of the full 260 characters arrives uncut.
    mailbox.GetText(name, sizeof name);
    // First, so the next hand-off finds the mailbox whatever becomes of this name.
    mailbox.SetText(kMailboxCaption);
    switch (ClassifyFile(name)) {
    case KindSpc: OpenSpc(name); break;
    case KindList: LoadListFile(name, true); break;
    default: break;
    }
    return 0;
}
