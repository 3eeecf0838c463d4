#include "settings/core/menu_layout.h"

#include "settings/core/option_tables.h"

namespace {

MenuItem Command(uint32_t id, const char* caption) {
    return {MenuItemKind::Command, id, caption, MenuId::Bar};
}
MenuItem Radio(uint32_t id, const std::string& caption) {
    return {MenuItemKind::Radio, id, caption, MenuId::Bar};
}
MenuItem Separator() {
    return {MenuItemKind::Separator, 0, "", MenuId::Bar};
}
MenuItem Popup(const char* caption, MenuId submenu) {
    return {MenuItemKind::Popup, 0, caption, submenu};
}

template <typename Rows>
void AppendRadioRows(std::vector<MenuItem>& items, const Rows& rows) {
    for (const auto& row : rows) items.push_back(Radio(row.id, row.caption));
}

template <typename Rows>
void AppendCheckRows(std::vector<MenuItem>& items, const Rows& rows) {
    for (const auto& row : rows) items.push_back(Command(row.id, row.caption));
}

std::vector<MenuItem> DeviceItems(const std::vector<std::string>& deviceNames) {
    std::vector<MenuItem> items;
    for (size_t i = 0; i < deviceNames.size(); ++i) {
        const int device = static_cast<int>(i) - 1;
        items.push_back(Radio(DeviceItemId(device), DeviceCaption(device, deviceNames[i])));
    }
    return items;
}

}  // namespace

std::string DeviceCaption(int deviceIndex, const std::string& productName) {
    return "&" + std::to_string(deviceIndex + 1) + "\t" + productName.substr(0, 31);
}

std::vector<MenuItem> MenuItems(MenuId menu, const std::vector<std::string>& deviceNames) {
    std::vector<MenuItem> items;
    switch (menu) {
    case MenuId::File:
        items = {Command(kCmdOpen, "&Open "),
                 Command(kCmdSaveList, "Save &List"),
                 Separator(),
                 Command(kCmdPlay, "&Play"),
                 Command(kCmdRestart, "&Restart"),
                 Command(kCmdPause, "&Pause"),
                 Command(kCmdStop, "&Stop"),
                 Separator(),
                 Command(kCmdExit, "E&xit")};
        break;
    case MenuId::Device: items = DeviceItems(deviceNames); break;
    case MenuId::Channels: AppendRadioRows(items, kChannelRows); break;
    case MenuId::Bits: AppendRadioRows(items, kSampleWidthRows); break;
    case MenuId::Rate: AppendRadioRows(items, kRateRows); break;
    case MenuId::Interpolation: AppendRadioRows(items, kInterpolationRows); break;
    case MenuId::Pitch:
        AppendRadioRows(items, kPitchRows);
        items.push_back(Separator());
        items.push_back(Command(kCmdPitchSync, "&Sync Speed"));
        break;
    case MenuId::Separation: AppendRadioRows(items, kSeparationRows); break;
    case MenuId::Feedback: AppendRadioRows(items, kFeedbackRows); break;
    case MenuId::Speed:
        for (const SpeedVolumeRow& row : kSpeedVolumeRows)
            items.push_back(Radio(row.speedId, row.speedCaption));
        break;
    case MenuId::Volume:
        for (const SpeedVolumeRow& row : kSpeedVolumeRows)
            items.push_back(Radio(row.volumeId, row.volumeCaption));
        break;
    case MenuId::Mute:
        items = {Command(kCmdUnmuteAll, "&Enable All"), Command(kCmdMuteAll, "&Disable All"),
                 Command(kCmdSwapMutes, "&Swap"), Separator()};
        AppendCheckRows(items, kVoiceRows);
        break;
    case MenuId::Misc: AppendCheckRows(items, kEmulationOptionRows); break;
    case MenuId::PlayTime:
        items = {Command(kCmdPlayTime, "&Enabled..."), Command(kCmdPlayDefault, "use &Default")};
        break;
    case MenuId::Order: AppendRadioRows(items, kOrderRows); break;
    case MenuId::View:
        AppendRadioRows(items, kViewRows);
        items.push_back(Separator());
        items.push_back(Command(kCmdHideMute, "&Hide mute channel"));
        break;
    case MenuId::Priority: AppendRadioRows(items, kPriorityRows); break;
    case MenuId::Options:
        items = {Popup("&Device", MenuId::Device),
                 Popup("&Cannels", MenuId::Channels),
                 Popup("&Bit rate", MenuId::Bits),
                 Popup("&Sample rate", MenuId::Rate),
                 Separator(),
                 Popup("&Interpolation", MenuId::Interpolation),
                 Popup("&Pitch sinc", MenuId::Pitch),
                 Popup("&Separation", MenuId::Separation),
                 Popup("&FeedBack", MenuId::Feedback),
                 Popup("&Speed", MenuId::Speed),
                 Popup("&Volume", MenuId::Volume),
                 Popup("&Channels", MenuId::Mute),
                 Popup("Miscellaneous", MenuId::Misc),
                 Separator(),
                 Popup("Play &time", MenuId::PlayTime),
                 Popup("&Order", MenuId::Order),
                 Popup("&View", MenuId::View),
                 Popup("&Priority", MenuId::Priority),
                 Separator(),
                 Command(kCmdTopmost, "&Always on top")};
        break;
    case MenuId::PlaySelect:
        items = {Command(kCmdPlaySelected, "&Selected"), Command(kCmdPlayRandom, "&Random")};
        break;
    case MenuId::PlayList:
        items = {Popup("&Play", MenuId::PlaySelect),
                 Separator(),
                 Command(kCmdAppend, "&Append"),
                 Command(kCmdInsert, "&Insert"),
                 Command(kCmdRemove, "&Remove"),
                 Command(kCmdClear, "&Clear"),
                 Separator(),
                 Command(kCmdMoveUp, "&Up"),
                 Command(kCmdMoveDown, "&Down")};
        break;
    case MenuId::Bar:
        items = {Popup("&File", MenuId::File), Popup("&Options", MenuId::Options),
                 Popup("&Play List", MenuId::PlayList)};
        break;
    }
    return items;
}
