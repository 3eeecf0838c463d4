// What an option command from the menus does to the settings, and what the window has to do
// after it. Radio groups are found by id / 10 * 10 and take their value from the row whose id
// is the command; the follow-up goes by hundreds: the output format (2xx and the devices) is
// rebuilt, the emulator settings (3xx, 4xx) are handed over, the play-time items (5xx) only
// need the menus re-derived.
#pragma once
#include <cstdint>

#include "settings/core/settings.h"

enum class OptionFollowUp {
    None,
    RebuildOutput,    // ApplyOptions in its output mode
    ApplyToEmulator,  // ApplyOptions in its emulator mode
    UpdateControls,
    UpdateControlsThenShowWindow,  // the always-on-top state changed
};

enum class OptionEffect {
    Ignored,  // no menu item has this id
    SettingsChanged,
    SelectView,      // the window changes Settings.INFO, redrawing only for a new view
    ChangePriority,  // the window asks first where the class needs it
};

struct OptionCommandResult {
    OptionEffect effect;
    uint32_t argument;  // SelectView: the view index; ChangePriority: the priority class
    OptionFollowUp followUp;
};

// If every bit of `bits` is set in `value`, `value` minus `bits`, else `value` plus `bits`:
// with a single bit, as every caller passes, the bit is inverted.
uint32_t ToggleBits(uint32_t value, uint32_t bits);
// A flag read as true (any non-zero value) becomes 0, a false one -1.
int32_t ToggleFlag(int32_t flag);

// Stores what the command changes in `s` and says what is left for the window.
OptionCommandResult ApplyOptionToSettings(SettingsRecord& s, uint32_t command);
