// What the message loop does for the keys and buttons held down when a key-down or
// right-click message comes by. Decided from the keyboard state table alone.
#pragma once
#include <cstdint>

struct LoopKeyActions {
    bool moveFocus = false;         // Tab
    bool focusForward = true;       // false with Shift
    uint32_t muteToggles = 0;       // F1..F8: bit n toggles channel n+1
    bool toggleDecimal = false;     // Delete
    bool toggleFrozen = false;      // Insert
    bool toggleAltButtons = false;  // right button or Ctrl
};

// `keyState` is the 256-entry table of GetKeyboardState: the high bit means down.
LoopKeyActions DecideLoopKeys(const uint8_t keyState[256]);

// The messages the keyboard handling runs for: key down, right button down and double click.
bool IsLoopKeyMessage(unsigned message);
