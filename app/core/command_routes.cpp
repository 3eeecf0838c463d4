#include "app/core/command_routes.h"

const MenuRouteRow kMenuRoutes[kMenuRouteCount] = {
    {100, MenuAction::OpenFile}, {110, MenuAction::SaveList},     {120, MenuAction::Play},
    {130, MenuAction::Restart},  {140, MenuAction::Pause},        {150, MenuAction::Stop},
    {160, MenuAction::Exit},     {701, MenuAction::PlaySelected}, {702, MenuAction::PlayRandom},
    {710, MenuAction::Append},   {711, MenuAction::Insert},       {712, MenuAction::Remove},
    {713, MenuAction::Clear},    {720, MenuAction::MoveUp},       {721, MenuAction::MoveDown},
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
constexpr uint32_t kFirstChannelButton = 10;

ControlRoute RouteButton(uint32_t id, uint32_t code) {
    if (code != kClicked && code != kDoubleClicked) return {ControlAction::None, 0};
    if (id >= kFirstChannelButton && id < kFirstChannelButton + 8)
        return {ControlAction::ToggleChannel, 1u << (id - kFirstChannelButton)};
    switch (id) {
    case 0: return {ControlAction::OpenFile, 0};
    case 1: return {ControlAction::Play, 0};
    case 2: return {ControlAction::Restart, 0};
    case 3: return {ControlAction::Pause, 0};
    case 4: return {ControlAction::Stop, 0};
    case 20: return {ControlAction::SlowOrRewind, 0};
    case 21: return {ControlAction::FastOrForward, 0};
    case 40: return {ControlAction::MoveUp, 0};
    case 41: return {ControlAction::MoveDown, 0};
    case 42: return {ControlAction::SaveList, 0};
    case 43: return {ControlAction::AppendButton, 0};
    case 44: return {ControlAction::Remove, 0};
    case 45: return {ControlAction::Clear, 0};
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
