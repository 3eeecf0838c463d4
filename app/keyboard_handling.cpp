// The program's own keys, applied inside the message loop before dispatch, whatever
// window the message is for.
#include "app/core/loop_keys.h"
#include "settings/core/option_commands.h"
#include "app/message_loop.h"
#include "app/toolkit/globals.h"
#include "app/toolkit/main_window.h"
#include "app/toolkit/window_main.h"
#include "playback/transport.h"
#include "settings/core/settings.h"
#include "settings/update_controls.h"

void ToggleAltButtons() {
    AltButtons = ToggleFlag(AltButtons);
    MainObject->SlowButton.SetText(AltButtons ? "Rew" : "Slow");
    MainObject->FastButton.SetText(AltButtons ? "FF" : "Fast");
    MainObject->AppendButton.SetText(AltButtons ? "Insert" : "Append");
    UpdateControls();
}

void HandleLoopKeys(const MSG& message) {
    if (!IsLoopKeyMessage(message.message) || !MainObject) return;
    BYTE keyState[256];
    if (!GetKeyboardState(keyState)) return;
    const LoopKeyActions actions = DecideLoopKeys(keyState);

    if (actions.moveFocus) MoveFocus(message.hwnd, actions.focusForward);
    for (int channel = 0; channel < 8; ++channel) {
        const uint8_t mask = static_cast<uint8_t>(1u << channel);
        if (actions.muteToggles & mask) SetChannelMute(mask, kMuteToggle);
    }
    if (actions.toggleDecimal) DecimalRegisters = ToggleFlag(DecimalRegisters);
    if (actions.toggleFrozen) IndicatorFrozen = ToggleFlag(IndicatorFrozen);
    if (actions.toggleAltButtons) ToggleAltButtons();
}
