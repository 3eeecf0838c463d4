// Menu commands and control notifications, as data: which action an id stands for.
#pragma once
#include <cstdint>

#include "app/core/command_ids.h"

// File and play-list commands, carried out by the window procedure itself; every
// other menu id is an option command.
enum class MenuAction {
    Option,
    OpenFile,
    SaveList,
    Play,
    Restart,
    Pause,
    Stop,
    Exit,
    PlaySelected,
    PlayRandom,
    Append,
    Insert,
    Remove,
    Clear,
    MoveUp,
    MoveDown,
};

struct MenuRouteRow {
    uint32_t id;
    MenuAction action;
};

constexpr int kMenuRouteCount = 15;
extern const MenuRouteRow kMenuRoutes[kMenuRouteCount];

MenuAction RouteMenuCommand(uint32_t id);

// What a control notification asks for.
enum class ControlAction {
    None,
    OpenFile,
    Play,
    Restart,
    Pause,
    Stop,
    ToggleChannel,  // argument: the channel's mute bit
    SlowOrRewind,
    FastOrForward,
    MoveUp,
    MoveDown,
    SaveList,
    AppendButton,  // append, or insert in the alternate mode
    Remove,
    Clear,
    ListSelectionChanged,
    PlaySelected,
    ClickView,
};

struct ControlRoute {
    ControlAction action;
    uint32_t argument;
};

ControlRoute RouteControlNotification(uint32_t controlId, uint32_t code);
