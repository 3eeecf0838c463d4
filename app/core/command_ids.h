// The command ids of the menus (owned by the menu bar) and the ids of the main window's
// child controls. Every file that builds, routes or sends one of them names it from here.
#pragma once
#include <cstdint>

#include "settings/core/menu_ids.h"

// Child controls. The thousands tell the kind: 0 buttons, 3 list boxes, 5 statics.
enum : uint32_t {
    kOpenButtonId = 0,
    kPlayButtonId = 1,
    kRestartButtonId = 2,
    kPauseButtonId = 3,
    kStopButtonId = 4,
    kFirstChannelButtonId = 10,  // one per voice, 10 to 17
    kSlowButtonId = 20,
    kFastButtonId = 21,
    kUpButtonId = 40,
    kDownButtonId = 41,
    kSaveButtonId = 42,
    kAppendButtonId = 43,
    kRemoveButtonId = 44,
    kClearButtonId = 45,
    // PathList and ShuffleList share their id; they are reached by field only.
    kPathListId = 3000,
    kShuffleListId = 3000,
    kSortListId = 3001,
    kPlayListBoxId = 3002,
    kIndicatorStaticId = 5046,
    kTransmitStaticId = 5047,
};
