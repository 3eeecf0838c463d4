#include "support/playback_events.h"

namespace {

constexpr uint32_t kMinusFour = static_cast<uint32_t>(-4);
constexpr uint32_t kMinusFull = static_cast<uint32_t>(-32768);

void ChangeOption(Chooser& choose, SettingsRecord& s) {
    switch (choose.Pick(0, 9)) {
    case 0: s.INTER = choose.AnyOrOneOf({0, 1, 2, 3}); break;
    case 1: s.PITCH = choose.AnyOrOneOf({32000, 32458, 32768}); break;
    case 2: s.PITCHSNC = s.PITCHSNC ? 0 : kFlagSet; break;
    case 3: s.SEPARATE = choose.AnyOrOneOf({0, 8192, 32768, 65536}); break;
    case 4: s.FEEDBACK = static_cast<int32_t>(choose.AnyOrOneOf({32768, 0, kMinusFull})); break;
    case 5: s.SPEED = choose.AnyOrOneOf({0x4000, 0x10000, 0x40000}); break;
    case 6: s.SPEEDTUN = static_cast<int32_t>(choose.Any()); break;
    case 7: s.AMP = choose.AnyOrOneOf({0x4000, 0x10000, 0x40000}); break;
    case 8: s.MUTE ^= 1u << choose.Pick(0, 7); break;
    case 9: s.OPTION ^= 1u << choose.Pick(0, 7); break;
    }
}

}  // namespace

void ChooseFormat(Chooser& choose, SettingsRecord& s) {
    s.BIT = static_cast<int32_t>(choose.AnyOrOneOf({1, 2, 3, 4, kMinusFour}));
    s.CAL = choose.AnyOrOneOf({1, 3});
    s.CHANNEL = choose.AnyOrOneOf({1, 2});
    s.RATE = choose.Coin() ? choose.Pick(0, 192000)
                           : choose.OneOf({8000, 11025, 22050, 32000, 44100, 48000, 96000});
}

SettingsRecord RandomSettings(Chooser& choose) {
    SettingsRecord s = DefaultSettings();
    ChooseFormat(choose, s);
    s.INTER = choose.AnyOrOneOf({0, 1, 2, 3});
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
