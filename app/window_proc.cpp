// The main window's switchboard: every message is routed to its owner here, and the
// result says whether the system's default processing still runs.
#include "app/core/command_ids.h"
#include "app/core/message_routes.h"
#include "app/file_hand_off.h"
#include "app/toolkit/globals.h"
#include "app/toolkit/window_main.h"
#include "app/window_layout.h"
#include "app/window_proc.h"
#include "files/open_dialog_and_drops.h"
#include "playback/core/playback_state.h"
#include "playback/transport.h"
#include "playback/wave_stream.h"

namespace {

constexpr LRESULT kHandled = 0;
constexpr LRESULT kDefault = -1;
constexpr WPARAM kEnterKey = 13;

LRESULT OnActivate(WPARAM first) {
    switch (RouteActivate(LOWORD(first))) {
    case ActivateAction::Remember: return RememberFocus();
    case ActivateAction::Activate: return ActivateMain();
    case ActivateAction::Resync: return ResyncAfterActivate();
    case ActivateAction::None: break;
    }
    return kDefault;
}

}  // namespace

LRESULT CWINDOWMAIN::HandleMessage(HWND window, UINT message, WPARAM first, LPARAM second) {
    switch (RouteMessage(message)) {
    case MessageRoute::Size: HandleSize(); return kDefault;
    case MessageRoute::Activate: return OnActivate(first);
    case MessageRoute::Close:
        // The window itself lives on until shutdown has written the settings.
        if (window != MainWindow.Handle()) return kDefault;
        PostQuitMessage(0);
        return kHandled;
    case MessageRoute::QueryEndSession:
        PostQuitMessage(0);
        return kDefault;  // logging off may proceed
    case MessageRoute::EndSession:
        // The system may end the process as soon as this returns, long before the loop
        // would reach Shutdown: what Shutdown writes is written now. A start-up still
        // under way (a failed one never ends) has nothing to write.
        if (first && WindowState != AppWindowState::Starting) WriteExitFiles();
        return kDefault;
    case MessageRoute::VKeyToItem:
        if (LOWORD(first) == kEnterKey && reinterpret_cast<HWND>(second) == PlayListBox.Handle())
            RouteMenuCommandId(kCmdPlaySelected);
        return kDefault;
    case MessageRoute::Command:
        if (second == 0)
            RouteMenuCommandId(static_cast<uint32_t>(first));
        else
            RouteControl(LOWORD(first), HIWORD(first));
        return kDefault;
    case MessageRoute::CaptureChanged: return RememberFocus();
    case MessageRoute::DropFiles: return DropFiles(reinterpret_cast<HDROP>(first));
    case MessageRoute::WaveOpened: WavePrime(); return kDefault;
    case MessageRoute::WaveClosed:
        if (PlaybackState.RestartOnClose) StartPlayback();
        return kDefault;
    case MessageRoute::WaveDone:
        // Completions the reset of a close hands back arrive after DeviceOpen was cleared.
        if (PlaybackState.DeviceOpen) WaveFill(true, false, false, true);
        return kDefault;
    case MessageRoute::HandOff:
        if (first != 0) return kDefault;
        return ReceiveFile();
    case MessageRoute::Other: break;
    }
    return kDefault;
}

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM first, LPARAM second) {
    if (MainObject && MainObject->HandleMessage(window, message, first, second) == 0) return 0;
    return DefWindowProcA(window, message, first, second);
}
