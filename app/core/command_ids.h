// The command ids of the menus and the ids of the main window's child controls. Every
// file that builds, routes or sends one of them names it from here.
#pragma once
#include <cstdint>

// "&File" and "&Play List" commands, carried out by the window procedure itself.
enum : uint32_t {
    kCmdOpen = 100,
    kCmdSaveList = 110,
    kCmdPlay = 120,
    kCmdRestart = 130,
    kCmdPause = 140,
    kCmdStop = 150,
    kCmdExit = 160,
    kCmdPlaySelected = 701,
    kCmdPlayRandom = 702,
    kCmdAppend = 710,
    kCmdInsert = 711,
    kCmdRemove = 712,
    kCmdClear = 713,
    kCmdMoveUp = 720,
    kCmdMoveDown = 721,
};

// The device items: the wave mapper, then one id per device.
constexpr uint32_t kCmdFirstDevice = 1001;
constexpr uint32_t kCmdLastDevice = 1099;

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
