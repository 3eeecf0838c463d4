#include "settings.h"

SettingsRecord Settings = DefaultSettings();

SettingsRecord DefaultSettings() {
    SettingsRecord s{};
    s.AMP = 0x10000;
    s.BIT = 2;
    s.CAL = 3;
    s.CHANNEL = 2;
    s.DEVICE = -1;
    s.FADELENG = 10000;
    s.FEEDBACK = 0x8000;
    s.HIDELENG = 1000;
    s.INFO = 0;
    s.INTER = 3;
    s.LEFT = 100;
    s.MUTE = 0;
    s.NEXTLENG = 5000;
    s.OPTION = 0;
    s.PITCH = 32000;
    s.PITCHSNC = 0;
    s.PLAYDEF = 0;
    s.PLAYLENG = 120000;
    s.PLAYTIME = kFlagSet;
    s.PLAYTYPE = 1;
    s.PRIORITY = 0x20;
    s.RATE = 44100;
    s.SEEKFAST = kFlagSet;
    s.SEEKTIME = 5000;
    s.SEPARATE = 0x8000;
    s.SPEED = 0x10000;
    s.SPEEDTUN = 0;
    s.TOP = 100;
    s.TOPMOST = 0;
    s.VOLRESET = kFlagSet;
    s.VOLSPEED = 3;
    s.WAITLENG = 3000;
    return s;
}

void ResetSettings(SettingsRecord& s) {
    s = DefaultSettings();
}
