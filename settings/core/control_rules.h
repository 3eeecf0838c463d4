// Every check mark and every enabled or greyed state of the menus and buttons, derived in one
// place from the settings, the playback state and the play list. The window applies the
// result as it stands after every change, so nothing on screen can drift from the state
// (a channel button shows pressed exactly when its voice is audible, whatever clicked it).
#pragma once
#include <cstdint>
#include <vector>

#include "settings/core/option_tables.h"
#include "settings/core/settings.h"

struct ControlInputs {
    SettingsRecord settings;
    bool fileLoaded = false;
    bool deviceOpen = false;
    bool paused = false;
    bool altButtons = false;  // Slow and Fast read "Rew" and "FF" and seek
    uint32_t windowsMajor = 0;
    uint32_t windowsMinor = 0;
    int deviceCount = 0;     // wave output devices counted when the menus were built
    int listCount = 0;       // play-list items
    int listSelection = -1;  // -1: nothing selected
};

struct MenuItemState {
    uint32_t id;
    bool enabled;
    bool checked;
};

// Which transport commands make sense in the present state. The buttons and menu items
// are greyed by these rules, and the command handlers obey the same rules, so a command
// that reaches the window anyway (a key, a message from outside) cannot, say, open a
// second device over the one playing.
struct TransportEnables {
    bool play;     // a file is loaded and the device is closed or paused
    bool pause;    // the device is open and not paused
    bool restart;  // the device is open
    bool stop;     // the device is open
};
TransportEnables TransportCommandsEnabled(bool fileLoaded, bool deviceOpen, bool paused);

// Slow and Fast step the speed and stop at both ends of the ladder; as Rew and FF they seek
// in what is playing. Their commands obey the same rule.
struct SpeedButtonEnables {
    bool slow;
    bool fast;
};
SpeedButtonEnables SpeedButtonsEnabled(bool altButtons, bool deviceOpen, bool paused,
                                       uint32_t speed);

// A play list of this many items takes no more.
constexpr int kPlayListCapacity = 1024;

struct ControlStates {
    std::vector<MenuItemState> items;  // one per command item of the menus, ids unique

    bool play, restart, pause, stop;
    bool channelPressed[kVoiceRows.size()];  // pressed: the voice is audible
    bool slow, fast;
    bool playList, append, remove, clear, up, down;
    // The list has items but none is selected: the first one is to be selected.
    bool selectFirstItem;

    // The state of the item with this id, or nullptr when no menu holds it.
    const MenuItemState* Item(uint32_t id) const;
};

ControlStates DeriveControlStates(const ControlInputs& in);
