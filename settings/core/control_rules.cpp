#include "settings/core/control_rules.h"

#include "settings/core/menu_ids.h"
#include "settings/core/option_tables.h"

namespace {

// Collects the item states; `Set` keeps the rules below one line each.
struct ItemStates {
    std::vector<MenuItemState>& items;
    void Set(uint32_t id, bool enabled, bool checked) { items.push_back({id, enabled, checked}); }
};

bool AtLeastWindows51(const ControlInputs& in) {
    return in.windowsMajor > 5 || (in.windowsMajor == 5 && in.windowsMinor >= 1);
}

void DeriveTransport(const ControlInputs& in, ItemStates& out, ControlStates& c) {
    const TransportEnables t = TransportCommandsEnabled(in.fileLoaded, in.deviceOpen, in.paused);
    c.play = t.play;
    c.restart = t.restart;
    c.pause = t.pause;
    c.stop = t.stop;
    out.Set(kCmdOpen, true, false);
    out.Set(kCmdSaveList, true, false);
    out.Set(kCmdPlay, t.play, false);
    out.Set(kCmdRestart, t.restart, false);
    out.Set(kCmdPause, t.pause, false);
    out.Set(kCmdStop, t.stop, false);
    out.Set(kCmdExit, true, false);
}

// Device, channels, sample width and rate shape the output format: fixed while playing.
void DeriveOutputFormat(const ControlInputs& in, ItemStates& out) {
    const SettingsRecord& s = in.settings;
    const bool closed = !in.deviceOpen;
    const bool stereo = s.CHANNEL == 2;
    for (int device = -1; device < in.deviceCount; ++device)
        out.Set(DeviceItemId(device), closed, device == s.DEVICE);
    // Mono is only offered with 8- or 16-bit samples.
    for (const OptionRow& row : kChannelRows) {
        const bool allowed = row.value == 2 || s.BIT == 1 || s.BIT == 2;
        out.Set(row.id, closed && allowed, static_cast<uint32_t>(row.value) == s.CHANNEL);
    }
    // 24- and 32-bit output needs stereo and Windows 5.1 or later.
    for (const SampleWidthRow& row : kSampleWidthRows) {
        const bool allowed = row.bit <= 2 || (stereo && AtLeastWindows51(in));
        out.Set(row.id, closed && allowed, row.bit == s.BIT && row.cal == s.CAL);
    }
    for (const OptionRow& row : kRateRows)
        out.Set(row.id, closed, static_cast<uint32_t>(row.value) == s.RATE);
}

void DeriveEmulation(const ControlInputs& in, ItemStates& out) {
    const SettingsRecord& s = in.settings;
    const bool stereo = s.CHANNEL == 2;
    auto is = [](int32_t value, uint32_t field) { return static_cast<uint32_t>(value) == field; };
    for (const OptionRow& row : kInterpolationRows) out.Set(row.id, true, is(row.value, s.INTER));
    for (const OptionRow& row : kPitchRows) out.Set(row.id, true, is(row.value, s.PITCH));
    out.Set(kCmdPitchSync, true, s.PITCHSNC != 0);
    for (const OptionRow& row : kSeparationRows)
        out.Set(row.id, stereo, stereo && is(row.value, s.SEPARATE));
    for (const OptionRow& row : kFeedbackRows)
        out.Set(row.id, stereo, stereo && row.value == s.FEEDBACK);
    for (const SpeedVolumeRow& row : kSpeedVolumeRows) {
        out.Set(row.speedId, true, row.value == s.SPEED);
        out.Set(row.volumeId, true, row.value == s.AMP);
    }
    out.Set(kCmdUnmuteAll, true, false);
    out.Set(kCmdMuteAll, true, false);
    out.Set(kCmdSwapMutes, true, false);
    for (const BitRow& row : kVoiceRows) out.Set(row.id, true, (s.MUTE & row.bit) == 0);
    // Invert phase and swap stereo keep their bits in mono but show neither mark nor choice.
    for (const BitRow& row : kEmulationOptionRows) {
        const bool offered = stereo || (row.bit & kStereoOnlyOptions) == 0;
        out.Set(row.id, offered, offered && (s.OPTION & row.bit) != 0);
    }
}

void DerivePlayTimeAndShell(const ControlInputs& in, ItemStates& out) {
    const SettingsRecord& s = in.settings;
    const bool playTime = s.PLAYTIME != 0;
    out.Set(kCmdPlayTime, !in.deviceOpen, playTime);
    out.Set(kCmdPlayDefault, !in.deviceOpen && playTime, playTime && s.PLAYDEF != 0);
    for (const OptionRow& row : kOrderRows)
        out.Set(row.id, playTime, playTime && static_cast<uint32_t>(row.value) == s.PLAYTYPE);
    for (const OptionRow& row : kViewRows)
        out.Set(row.id, true, static_cast<uint32_t>(row.value) == s.INFO);
    out.Set(kCmdHideMute, true, s.VOLRESET != 0);
    for (const OptionRow& row : kPriorityRows) {
        const bool newerClass =
            row.value == kAboveNormalPriority || row.value == kBelowNormalPriority;
        out.Set(row.id, !(newerClass && in.windowsMajor < 5),
                static_cast<uint32_t>(row.value) == s.PRIORITY);
    }
    out.Set(kCmdTopmost, true, s.TOPMOST != 0);
}

void DeriveButtons(const ControlInputs& in, ControlStates& c) {
    const SettingsRecord& s = in.settings;
    for (size_t voice = 0; voice < kVoiceRows.size(); ++voice)
        c.channelPressed[voice] = (s.MUTE & kVoiceRows[voice].bit) == 0;
    const SpeedButtonEnables speed =
        SpeedButtonsEnabled(in.altButtons, in.deviceOpen, in.paused, s.SPEED);
    c.slow = speed.slow;
    c.fast = speed.fast;
}

void DerivePlayList(const ControlInputs& in, ItemStates& out, ControlStates& c) {
    const int count = in.listCount;
    c.selectFirstItem = count > 0 && in.listSelection < 0;
    const int selection = c.selectFirstItem ? 0 : in.listSelection;
    const bool any = count > 0;
    c.playList = c.remove = c.clear = any;
    c.append = in.fileLoaded && count < kPlayListCapacity;
    c.up = any && selection > 0;
    c.down = any && selection < count - 1;
    out.Set(kCmdPlaySelected, any, false);
    out.Set(kCmdPlayRandom, any, false);
    out.Set(kCmdAppend, c.append, false);
    out.Set(kCmdInsert, c.append, false);
    out.Set(kCmdRemove, any, false);
    out.Set(kCmdClear, any, false);
    out.Set(kCmdMoveUp, c.up, false);
    out.Set(kCmdMoveDown, c.down, false);
}

}  // namespace

TransportEnables TransportCommandsEnabled(bool fileLoaded, bool deviceOpen, bool paused) {
    TransportEnables e;
    e.play = fileLoaded && (!deviceOpen || paused);
    e.pause = deviceOpen && !paused;
    e.restart = deviceOpen;
    e.stop = deviceOpen;
    return e;
}

SpeedButtonEnables SpeedButtonsEnabled(bool altButtons, bool deviceOpen, bool paused,
                                       uint32_t speed) {
    if (altButtons) return {deviceOpen && !paused, deviceOpen && !paused};
    return {speed > kSlowestSpeed, speed < kFastestSpeed};
}

const MenuItemState* ControlStates::Item(uint32_t id) const {
    for (const MenuItemState& item : items)
        if (item.id == id) return &item;
    return nullptr;
}

ControlStates DeriveControlStates(const ControlInputs& in) {
    ControlStates c{};
    ItemStates out{c.items};
    DeriveTransport(in, out, c);
    DeriveOutputFormat(in, out);
    DeriveEmulation(in, out);
    DerivePlayTimeAndShell(in, out);
    DeriveButtons(in, c);
    DerivePlayList(in, out, c);
    return c;
}
