#include <gtest/gtest.h>

#include <cstring>

#include "settings/core/settings.h"

namespace {

TEST(SettingsDefaults, EveryFieldHasItsDocumentedDefault) {
    SettingsRecord s;
    std::memset(&s, 0x5A, sizeof s);  // garbage first, so a forgotten field shows
    ResetSettings(s);
    const struct {
        const char* name;
        int64_t actual, expected;
    } fields[] = {
        {"AMP", s.AMP, 65536},
        {"BIT", s.BIT, 2},
        {"CAL", s.CAL, 3},
        {"CHANNEL", s.CHANNEL, 2},
        {"DEVICE", s.DEVICE, -1},
        {"FADELENG", s.FADELENG, 10000},
        {"FEEDBACK", s.FEEDBACK, 32768},
        {"HIDELENG", s.HIDELENG, 1000},
        {"INFO", s.INFO, 0},
        {"INTER", s.INTER, 3},
        {"LEFT", s.LEFT, 100},
        {"MUTE", s.MUTE, 0},
        {"NEXTLENG", s.NEXTLENG, 5000},
        {"OPTION", s.OPTION, 0},
        {"PITCH", s.PITCH, 32000},
        {"PITCHSNC", s.PITCHSNC, 0},
        {"PLAYDEF", s.PLAYDEF, 0},
        {"PLAYLENG", s.PLAYLENG, 120000},
        {"PLAYTIME", s.PLAYTIME, -1},
        {"PLAYTYPE", s.PLAYTYPE, 1},
        {"PRIORITY", s.PRIORITY, 32},
        {"RATE", s.RATE, 44100},
        {"SEEKFAST", s.SEEKFAST, -1},
        {"SEEKTIME", s.SEEKTIME, 5000},
        {"SEPARATE", s.SEPARATE, 32768},
        {"SPEED", s.SPEED, 65536},
        {"SPEEDTUN", s.SPEEDTUN, 0},
        {"TOP", s.TOP, 100},
        {"TOPMOST", s.TOPMOST, 0},
        {"VOLRESET", s.VOLRESET, -1},
        {"VOLSPEED", s.VOLSPEED, 3},
        {"WAITLENG", s.WAITLENG, 3000},
    };
    static_assert(sizeof fields / sizeof fields[0] * 4 == sizeof(SettingsRecord),
                  "one row per field");
    for (const auto& f : fields) EXPECT_EQ(f.actual, f.expected) << f.name;
}

}  // namespace
