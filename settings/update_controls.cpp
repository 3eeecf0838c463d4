#include "settings/update_controls.h"

#include "app/toolkit/globals.h"
#include "app/toolkit/main_window.h"
#include "app/toolkit/window_main.h"
#include "files/core/spc_image.h"
#include "playback/core/playback_state.h"
#include "settings/core/control_rules.h"
#include "settings/menu_bar.h"

namespace {

ControlInputs CurrentInputs(CWINDOWMAIN& main) {
    ControlInputs in;
    in.settings = Settings;
    in.fileLoaded = FileLoaded != 0;
    in.deviceOpen = PlaybackState.DeviceOpen != 0;
    in.paused = PlaybackState.Paused != 0;
    in.altButtons = AltButtons != 0;
    in.windowsMajor = OsMajorVersion;
    in.windowsMinor = OsMinorVersion;
    in.deviceCount = WaveOutputDeviceCount;
    in.listCount = static_cast<int>(main.PlayListBox.SendMessage(LB_GETCOUNT, 0, 0));
    const LRESULT selection = main.PlayListBox.SendMessage(LB_GETCURSEL, 0, 0);
    in.listSelection = selection == LB_ERR ? -1 : static_cast<int>(selection);
    return in;
}

}  // namespace

void UpdateControls() {
    if (!MainObject) return;
    CWINDOWMAIN& main = *MainObject;
    const ControlStates s = DeriveControlStates(CurrentInputs(main));
    // Disabling the focused control takes the focus away, so remember where it was.
    HWND focus = GetFocus();

    if (s.selectFirstItem) main.PlayListBox.SendMessage(LB_SETCURSEL, 0, 0);
    // Ids are unique across the bar, so every item is reached from it by command.
    for (const MenuItemState& item : s.items) {
        main.MenuBar.Enable(item.id, item.enabled);
        main.MenuBar.Check(item.id, item.checked);
    }

    main.PlayButton.Enable(s.play);
    main.RestartButton.Enable(s.restart);
    main.PauseButton.Enable(s.pause);
    main.StopButton.Enable(s.stop);
    // The toggles flip themselves when clicked; what they show is set here, every time.
    for (int voice = 0; voice < kChannelCount; ++voice)
        main.ChannelButtons[voice].SendMessage(
            BM_SETCHECK, s.channelPressed[voice] ? BST_CHECKED : BST_UNCHECKED, 0);
    main.SlowButton.Enable(s.slow);
    main.FastButton.Enable(s.fast);
    main.PlayListBox.Enable(s.playList);
    main.AppendButton.Enable(s.append);
    main.RemoveButton.Enable(s.remove);
    main.ClearButton.Enable(s.clear);
    main.UpButton.Enable(s.up);
    main.DownButton.Enable(s.down);

    // The focus goes on to the next tab stop that still takes it.
    if (focus && !IsWindowEnabled(focus)) MoveFocus(focus, true);
}
