#include "app/core/option_routes.h"

#include "app/core/command_ids.h"

const OptionRangeRow kOptionRanges[kOptionRangeCount] = {
    {200, 201, OptionTarget::Channels},
    {210, 216, OptionTarget::SampleWidth},
    {220, 233, OptionTarget::Rate},
    {300, 303, OptionTarget::Interpolation},
    {310, 312, OptionTarget::Pitch},
    {314, 314, OptionTarget::PitchSync},
    {320, 328, OptionTarget::Separation},
    {330, 338, OptionTarget::Feedback},
    {340, 350, OptionTarget::Speed},
    {360, 370, OptionTarget::Volume},
    {400, 407, OptionTarget::MuteBit},
    {410, 410, OptionTarget::MuteNone},
    {411, 411, OptionTarget::MuteAll},
    {412, 412, OptionTarget::MuteSwap},
    {480, 487, OptionTarget::OptionBit},
    {500, 500, OptionTarget::PlayTime},
    {501, 501, OptionTarget::PlayDefault},
    {510, 515, OptionTarget::PlayType},
    {600, 607, OptionTarget::View},
    {619, 619, OptionTarget::VolumeReset},
    {620, 625, OptionTarget::Priority},
    {630, 630, OptionTarget::Topmost},
    {kCmdFirstDevice, kCmdLastDevice, OptionTarget::Device},
};

OptionRoute RouteOptionCommand(uint32_t id) {
    for (const OptionRangeRow& row : kOptionRanges) {
        if (id < row.first || id > row.last) continue;
        const int32_t index = static_cast<int32_t>(id - row.first);
        switch (row.target) {
        case OptionTarget::MuteBit:
        case OptionTarget::OptionBit: return {row.target, 1 << index};
        case OptionTarget::Device: return {row.target, index - 1};  // 1001 is the mapper
        default: return {row.target, index};
        }
    }
    return {OptionTarget::None, 0};
}

OptionFollowUp FollowUpFor(uint32_t id) {
    if (id >= kCmdFirstDevice && id <= kCmdLastDevice) return OptionFollowUp::RebuildOutput;
    switch (id / 100) {
    case 2: return OptionFollowUp::RebuildOutput;
    case 3:
    case 4: return OptionFollowUp::ApplyEmulator;
    case 5: return OptionFollowUp::UpdateControls;
    default: return OptionFollowUp::None;
    }
}

uint32_t ToggleBits(uint32_t value, uint32_t mask) {
    return (value & mask) == mask ? value - mask : value + mask;
}

int32_t ToggleFlag(int32_t flag) {
    return flag ? 0 : -1;
}

bool ApplyDirectOption(SettingsRecord& s, const OptionRoute& route) {
    const uint32_t bit = static_cast<uint32_t>(route.argument);
    switch (route.target) {
    case OptionTarget::PitchSync: s.PITCHSNC = ToggleFlag(s.PITCHSNC); return true;
    case OptionTarget::MuteBit: s.MUTE = ToggleBits(s.MUTE, bit); return true;
    case OptionTarget::MuteNone: s.MUTE = 0; return true;
    case OptionTarget::MuteAll: s.MUTE = 255; return true;
    case OptionTarget::MuteSwap: s.MUTE ^= 255; return true;
    case OptionTarget::OptionBit: s.OPTION = ToggleBits(s.OPTION, bit); return true;
    case OptionTarget::PlayTime: s.PLAYTIME = ToggleFlag(s.PLAYTIME); return true;
    case OptionTarget::PlayDefault: s.PLAYDEF = ToggleFlag(s.PLAYDEF); return true;
    case OptionTarget::PlayType: s.PLAYTYPE = bit; return true;
    case OptionTarget::VolumeReset: s.VOLRESET = ToggleFlag(s.VOLRESET); return true;
    case OptionTarget::Topmost: s.TOPMOST = ToggleFlag(s.TOPMOST); return true;
    case OptionTarget::Device: s.DEVICE = route.argument; return true;
    default: return false;
    }
}
