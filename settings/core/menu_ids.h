// The command ids of the menu bar that are not rows of an option table: the "&File" and
// "&Play List" commands (carried out by the window procedure), the device items and the
// single option commands. The radio groups and the bit items keep their ids in their rows
// (option_tables.h).
#pragma once
#include <cstdint>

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

// Option commands outside the groups: flags and the mute shortcuts.
enum : uint32_t {
    kCmdPitchSync = 314,    // Settings.PITCHSNC
    kCmdUnmuteAll = 410,    // every voice audible
    kCmdMuteAll = 411,      // every voice muted
    kCmdSwapMutes = 412,    // the low eight mute bits inverted
    kCmdPlayTime = 500,     // Settings.PLAYTIME
    kCmdPlayDefault = 501,  // Settings.PLAYDEF
    kCmdHideMute = 619,     // Settings.VOLRESET
    kCmdTopmost = 630,      // Settings.TOPMOST
};

// The device items: the wave mapper (device -1) first, then device i as i + 1002.
constexpr uint32_t kCmdFirstDevice = 1001;
constexpr uint32_t kCmdLastDevice = 1099;
constexpr int DeviceIndexOfItem(uint32_t id) {
    return static_cast<int>(id) - 1002;
}
constexpr uint32_t DeviceItemId(int deviceIndex) {
    return static_cast<uint32_t>(deviceIndex + 1002);
}
