#include "app/core/loop_keys.h"

namespace {

// Virtual-key codes and message numbers of the platform, fixed values.
constexpr int kVkRightButton = 0x02, kVkTab = 0x09, kVkShift = 0x10, kVkControl = 0x11;
constexpr int kVkInsert = 0x2D, kVkDelete = 0x2E, kVkF1 = 0x70;
constexpr unsigned kKeyDown = 0x0100, kRightButtonDown = 0x0204, kRightButtonDoubleClick = 0x0206;

bool Down(const uint8_t keyState[256], int key) {
    return (keyState[key] & 0x80) != 0;
}

}  // namespace

LoopKeyActions DecideLoopKeys(const uint8_t keyState[256]) {
    LoopKeyActions actions;
    actions.moveFocus = Down(keyState, kVkTab);
    actions.focusForward = !Down(keyState, kVkShift);
    for (int channel = 0; channel < 8; ++channel)
        if (Down(keyState, kVkF1 + channel)) actions.muteToggles |= 1u << channel;
    actions.toggleDecimal = Down(keyState, kVkDelete);
    actions.toggleFrozen = Down(keyState, kVkInsert);
    actions.toggleAltButtons = Down(keyState, kVkRightButton) || Down(keyState, kVkControl);
    return actions;
}

bool IsLoopKeyMessage(unsigned message) {
    return message == kKeyDown || message == kRightButtonDown || message == kRightButtonDoubleClick;
}
