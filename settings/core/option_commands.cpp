#include "settings/core/option_commands.h"

#include "settings/core/menu_ids.h"
#include "settings/core/option_tables.h"

namespace {

OptionFollowUp FollowUpByHundreds(uint32_t command) {
    switch (command / 100) {
    case 2: return OptionFollowUp::RebuildOutput;
    case 3:
    case 4: return OptionFollowUp::ApplyToEmulator;
    case 5: return OptionFollowUp::UpdateControls;
    default: return OptionFollowUp::None;
    }
}

// The commands that belong to no group: flags and the mute shortcuts.
bool ApplySingleCommand(SettingsRecord& s, uint32_t command, OptionFollowUp& followUp) {
    followUp = FollowUpByHundreds(command);
    switch (command) {
    case kCmdPitchSync: s.PITCHSNC = ToggleFlag(s.PITCHSNC); return true;
    case kCmdUnmuteAll: s.MUTE = 0; return true;
    case kCmdMuteAll: s.MUTE = 255; return true;
    case kCmdSwapMutes: s.MUTE ^= 0xFF; return true;
    case kCmdPlayTime: s.PLAYTIME = ToggleFlag(s.PLAYTIME); return true;
    case kCmdPlayDefault: s.PLAYDEF = ToggleFlag(s.PLAYDEF); return true;
    case kCmdHideMute:
        s.VOLRESET = ToggleFlag(s.VOLRESET);
        followUp = OptionFollowUp::UpdateControls;
        return true;
    case kCmdTopmost:
        s.TOPMOST = ToggleFlag(s.TOPMOST);
        followUp = OptionFollowUp::UpdateControlsThenShowWindow;
        return true;
    default: return false;
    }
}

// Hands the row whose id is `command` to `use`; false when the group has no such row.
template <typename Rows, typename Use, typename Row = typename Rows::value_type>
bool WithRow(const Rows& rows, uint32_t command, Use use, uint32_t Row::*idColumn = &Row::id) {
    const Row* row = RowWithId(rows, command, idColumn);
    if (row) use(*row);
    return row != nullptr;
}

// A radio group or a bit item, found by its block of ten ids.
bool ApplyGroupCommand(SettingsRecord& s, uint32_t command, OptionCommandResult& result) {
    result = {OptionEffect::SettingsChanged, 0, FollowUpByHundreds(command)};
    auto asUnsigned = [](int32_t value) { return static_cast<uint32_t>(value); };
    switch (command / 10 * 10) {
    case 200:
        return WithRow(kChannelRows, command,
                       [&](const OptionRow& row) { s.CHANNEL = asUnsigned(row.value); });
    case 210:
        return WithRow(kSampleWidthRows, command, [&](const SampleWidthRow& row) {
            s.BIT = row.bit;
            s.CAL = row.cal;
        });
    case 220:
    case 230:
        return WithRow(kRateRows, command,
                       [&](const OptionRow& row) { s.RATE = asUnsigned(row.value); });
    case 300:
        return WithRow(kInterpolationRows, command,
                       [&](const OptionRow& row) { s.INTER = asUnsigned(row.value); });
    case 310:
        return WithRow(kPitchRows, command,
                       [&](const OptionRow& row) { s.PITCH = asUnsigned(row.value); });
    case 320:
        return WithRow(kSeparationRows, command,
                       [&](const OptionRow& row) { s.SEPARATE = asUnsigned(row.value); });
    case 330:
        return WithRow(kFeedbackRows, command,
                       [&](const OptionRow& row) { s.FEEDBACK = row.value; });
    case 340:
    case 350:
        return WithRow(
            kSpeedVolumeRows, command, [&](const SpeedVolumeRow& row) { s.SPEED = row.value; },
            &SpeedVolumeRow::speedId);
    case 360:
    case 370:
        return WithRow(
            kSpeedVolumeRows, command, [&](const SpeedVolumeRow& row) { s.AMP = row.value; },
            &SpeedVolumeRow::volumeId);
    case 400:
        return WithRow(kVoiceRows, command,
                       [&](const BitRow& row) { s.MUTE = ToggleBits(s.MUTE, row.bit); });
    case 480:
        return WithRow(kEmulationOptionRows, command,
                       [&](const BitRow& row) { s.OPTION = ToggleBits(s.OPTION, row.bit); });
    case 510:
        return WithRow(kOrderRows, command,
                       [&](const OptionRow& row) { s.PLAYTYPE = asUnsigned(row.value); });
    case 600:
        return WithRow(kViewRows, command, [&](const OptionRow& row) {
            result = {OptionEffect::SelectView, asUnsigned(row.value), OptionFollowUp::None};
        });
    case 620:
        return WithRow(kPriorityRows, command, [&](const OptionRow& row) {
            result = {OptionEffect::ChangePriority, asUnsigned(row.value), OptionFollowUp::None};
        });
    default: return false;
    }
}

}  // namespace

uint32_t ToggleBits(uint32_t value, uint32_t bits) {
    return (value & bits) == bits ? value - bits : value + bits;
}

int32_t ToggleFlag(int32_t flag) {
    return flag ? 0 : -1;
}

OptionCommandResult ApplyOptionToSettings(SettingsRecord& s, uint32_t command) {
    OptionCommandResult result{OptionEffect::SettingsChanged, 0, OptionFollowUp::None};
    if (ApplySingleCommand(s, command, result.followUp)) return result;
    if (command >= kCmdFirstDevice && command <= kCmdLastDevice) {
        s.DEVICE = DeviceIndexOfItem(command);
        return {OptionEffect::SettingsChanged, 0, OptionFollowUp::RebuildOutput};
    }
    if (ApplyGroupCommand(s, command, result)) return result;
    return {OptionEffect::Ignored, 0, OptionFollowUp::None};
}
