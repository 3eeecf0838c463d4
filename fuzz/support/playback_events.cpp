#include "support/playback_events.h"

#include "settings/core/option_tables.h"

namespace {

template <typename Rows>
const auto& RowOf(Chooser& choose, const Rows& rows) {
    return rows[choose.Pick(0, static_cast<uint32_t>(rows.size() - 1))];
}

// A menu item's value, or any value a settings file could hold.
template <typename Rows>
uint32_t MenuOrAny(Chooser& choose, const Rows& rows) {
    return choose.Coin() ? choose.Any() : static_cast<uint32_t>(RowOf(choose, rows).value);
}

// The emulator options of the 3xx and 4xx menu groups, which apply while playing.
void ChangeOption(Chooser& choose, SettingsRecord& s) {
    switch (choose.Pick(0, 9)) {
    case 0: s.INTER = MenuOrAny(choose, kInterpolationRows); break;
    case 1: s.PITCH = MenuOrAny(choose, kPitchRows); break;
    case 2: s.PITCHSNC = s.PITCHSNC ? 0 : kFlagSet; break;
    case 3: s.SEPARATE = MenuOrAny(choose, kSeparationRows); break;
    case 4: s.FEEDBACK = static_cast<int32_t>(MenuOrAny(choose, kFeedbackRows)); break;
    case 5: s.SPEED = MenuOrAny(choose, kSpeedVolumeRows); break;
    case 6: s.SPEEDTUN = static_cast<int32_t>(choose.Any()); break;
    case 7: s.AMP = MenuOrAny(choose, kSpeedVolumeRows); break;
    case 8: s.MUTE ^= RowOf(choose, kVoiceRows).bit; break;
    case 9: s.OPTION ^= RowOf(choose, kEmulationOptionRows).bit; break;
    }
}

}  // namespace

void ChooseFormat(Chooser& choose, SettingsRecord& s) {
    if (choose.Coin()) {
        const SampleWidthRow& width = RowOf(choose, kSampleWidthRows);
        s.BIT = width.bit;
        s.CAL = width.cal;
    } else {
        s.BIT = static_cast<int32_t>(choose.Any());
        s.CAL = choose.Any();
    }
    s.CHANNEL = MenuOrAny(choose, kChannelRows);
    // A rate beyond the library's range is played at the last one it took, in longer
    // buffers; twice the range shows that without making buffers huge.
    s.RATE = choose.Coin() ? choose.Pick(0, 192000) : RowOf(choose, kRateRows).value;
}

SettingsRecord RandomSettings(Chooser& choose) {
    SettingsRecord s = DefaultSettings();
    ChooseFormat(choose, s);
    s.INTER = MenuOrAny(choose, kInterpolationRows);
    s.OPTION = choose.Pick(0, 0xFF);
    s.PLAYTIME = choose.Coin() ? kFlagSet : 0;
    s.PLAYDEF = choose.Coin() ? kFlagSet : 0;
    s.PLAYLENG = choose.Pick(0, 4000);
    s.FADELENG = choose.Pick(0, 4000);
    s.SEEKFAST = choose.Coin() ? kFlagSet : 0;
    s.SEEKTIME = choose.Pick(0, 5000);
    s.MUTE = choose.Pick(0, 0xFF);
    return s;
}

void PlayEvent(Chooser& choose, PlayerSession& session) {
    switch (choose.Pick(0, 15)) {
    case 0:
    case 1:
        ChangeOption(choose, session.Settings());
        session.TransferOptions();
        break;
    case 2: session.SlowOrRewind(choose.Coin()); break;
    case 3: session.FastOrForward(choose.Coin()); break;
    case 4: session.StartPlayback(); break;
    case 5:
        ChooseFormat(choose, session.Settings());
        session.ReopenDevice();
        break;
    default: break;
    }
}
