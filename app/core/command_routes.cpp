#include "app/core/command_routes.h"

const MenuRouteRow kMenuRoutes[kMenuRouteCount] = {
    {kCmdOpen, MenuAction::OpenFile},
    {kCmdSaveList, MenuAction::SaveList},
    {kCmdPlay, MenuAction::Play},
    {kCmdRestart, MenuAction::Restart},
    {kCmdPause, MenuAction::Pause},
    {kCmdStop, MenuAction::Stop},
    {kCmdExit, MenuAction::Exit},
    {kCmdPlaySelected, MenuAction::PlaySelected},
    {kCmdPlayRandom, MenuAction::PlayRandom},
    {kCmdAppend, MenuAction::Append},
    {kCmdInsert, MenuAction::Insert},
    {kCmdRemove, MenuAction::Remove},
    {kCmdClear, MenuAction::Clear},
    {kCmdMoveUp, MenuAction::MoveUp},
    {kCmdMoveDown, MenuAction::MoveDown},
};

MenuAction RouteMenuCommand(uint32_t id) {
    for (const MenuRouteRow& row : kMenuRoutes)
        if (row.id == id) return row.action;
    return MenuAction::Option;
}

namespace {

constexpr uint32_t kClicked = 0;
constexpr uint32_t kDoubleClicked = 5;
constexpr uint32_t kListSelectionChanged = 1;
constexpr uint32_t kListDoubleClicked = 2;
constexpr uint32_t kStaticDoubleClicked = 1;

ControlRoute RouteButton(uint32_t id, uint32_t code) {
    if (code != kClicked && code != kDoubleClicked) return {ControlAction::None, 0};
    if (id >= kFirstChannelButtonId && id < kFirstChannelButtonId + 8)
        return {ControlAction::ToggleChannel, 1u << (id - kFirstChannelButtonId)};
    switch (id) {
    case kOpenButtonId: return {ControlAction::OpenFile, 0};
    case kPlayButtonId: return {ControlAction::Play, 0};
    case kRestartButtonId: return {ControlAction::Restart, 0};
    case kPauseButtonId: return {ControlAction::Pause, 0};
    case kStopButtonId: return {ControlAction::Stop, 0};
    case kSlowButtonId: return {ControlAction::SlowOrRewind, 0};
    case kFastButtonId: return {ControlAction::FastOrForward, 0};
    case kUpButtonId: return {ControlAction::MoveUp, 0};
    case kDownButtonId: return {ControlAction::MoveDown, 0};
    case kSaveButtonId: return {ControlAction::SaveList, 0};
    case kAppendButtonId: return {ControlAction::AppendButton, 0};
    case kRemoveButtonId: return {ControlAction::Remove, 0};
    case kClearButtonId: return {ControlAction::Clear, 0};
    default: return {ControlAction::None, 0};
    }
}

ControlRoute RouteListBox(uint32_t id, uint32_t code) {
    if (id != kPlayListBoxId) return {ControlAction::None, 0};
    if (code == kListSelectionChanged) return {ControlAction::ListSelectionChanged, 0};
    if (code == kListDoubleClicked) return {ControlAction::PlaySelected, 0};
    return {ControlAction::None, 0};
}

}  // namespace

ControlRoute RouteControlNotification(uint32_t controlId, uint32_t code) {
    // The thousands of the id tell the kind of control.
    switch (controlId / 1000) {
    case 0: return RouteButton(controlId, code);
    case 3: return RouteListBox(controlId, code);
    case 5:
        if (controlId == kIndicatorStaticId && code == kStaticDoubleClicked)
            return {ControlAction::ClickView, 0};
        return {ControlAction::None, 0};
    default: return {ControlAction::None, 0};
    }
}
