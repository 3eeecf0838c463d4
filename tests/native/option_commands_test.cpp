#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "settings/core/menu_layout.h"
#include "settings/core/option_commands.h"
#include "settings/core/option_tables.h"

namespace {

struct GroupCase {
    const char* name;
    uint32_t firstId;
    std::vector<int64_t> values;  // by row, as the table gives them
    std::function<int64_t(const SettingsRecord&)> field;
    OptionFollowUp followUp;
};

// Every radio group, rebuilt from the tables as the menus show them: each row's command
// stores that row's value, whatever the field held before.
TEST(OptionCommands, EveryRadioRowStoresItsValue) {
    auto values = [](const auto& rows) {
        std::vector<int64_t> v;
        for (const auto& row : rows) v.push_back(row.value);
        return v;
    };
    std::vector<int64_t> ladder;
    for (const SpeedVolumeRow& row : kSpeedVolumeRows) ladder.push_back(row.value);
    const GroupCase groups[] = {
        {"channels", 200, {1, 2}, [](auto& s) { return s.CHANNEL; }, OptionFollowUp::RebuildOutput},
        {"rate", 220, values(kRateRows), [](auto& s) { return s.RATE; },
         OptionFollowUp::RebuildOutput},
        {"interpolation",
         300,
         {0, 1, 2, 3},
         [](auto& s) { return s.INTER; },
         OptionFollowUp::ApplyToEmulator},
        {"pitch",
         310,
         {32000, 32458, 32768},
         [](auto& s) { return s.PITCH; },
         OptionFollowUp::ApplyToEmulator},
        {"separation", 320, values(kSeparationRows), [](auto& s) { return s.SEPARATE; },
         OptionFollowUp::ApplyToEmulator},
        {"feedback", 330, values(kFeedbackRows), [](auto& s) { return s.FEEDBACK; },
         OptionFollowUp::ApplyToEmulator},
        {"speed", 340, ladder, [](auto& s) { return s.SPEED; }, OptionFollowUp::ApplyToEmulator},
        {"volume", 360, ladder, [](auto& s) { return s.AMP; }, OptionFollowUp::ApplyToEmulator},
        {"order",
         510,
         {0, 1, 2, 3, 4, 5},
         [](auto& s) { return s.PLAYTYPE; },
         OptionFollowUp::UpdateControls},
    };
    for (const GroupCase& g : groups) {
        for (size_t row = 0; row < g.values.size(); ++row) {
            SettingsRecord s = DefaultSettings();
            s.CHANNEL = s.RATE = s.INTER = s.PITCH = s.SEPARATE = s.SPEED = s.AMP = 0xDEAD;
            s.FEEDBACK = 0xDEAD;
            s.PLAYTYPE = 0xDEAD;
            const uint32_t id = g.firstId + static_cast<uint32_t>(row);
            const OptionCommandResult r = ApplyOptionToSettings(s, id);
            EXPECT_EQ(r.effect, OptionEffect::SettingsChanged) << g.name << " " << id;
            EXPECT_EQ(g.field(s), g.values[row]) << g.name << " " << id;
            EXPECT_EQ(r.followUp, g.followUp) << g.name << " " << id;
        }
    }
}

TEST(OptionCommands, SampleWidthStoresBothColumns) {
    const struct {
        uint32_t id;
        int32_t bit;
        uint32_t cal;
    } rows[] = {{210, 1, 1}, {211, 2, 1}, {212, 2, 3}, {213, 3, 1},
                {214, 3, 3}, {215, 4, 1}, {216, 4, 3}};
    for (const auto& row : rows) {
        SettingsRecord s = DefaultSettings();
        s.BIT = -4;
        s.CAL = 9;
        EXPECT_EQ(ApplyOptionToSettings(s, row.id).followUp, OptionFollowUp::RebuildOutput);
        EXPECT_EQ(s.BIT, row.bit) << row.id;
        EXPECT_EQ(s.CAL, row.cal) << row.id;
    }
}

TEST(OptionCommands, TheSecondBlockOfTenReachesSpeedAndVolume) {
    SettingsRecord s = DefaultSettings();
    ApplyOptionToSettings(s, 350);
    EXPECT_EQ(s.SPEED, 0x40000u);
    EXPECT_EQ(s.AMP, 0x10000u);
    ApplyOptionToSettings(s, 370);
    EXPECT_EQ(s.AMP, 0x40000u);
    EXPECT_EQ(s.SPEED, 0x40000u);
    ApplyOptionToSettings(s, 233);
    EXPECT_EQ(s.RATE, 96000u);
    // The thirds are the truncated fractions, not exact thirds.
    ApplyOptionToSettings(s, 341);
    EXPECT_EQ(s.SPEED, 21823u);
    ApplyOptionToSettings(s, 363);
    EXPECT_EQ(s.AMP, 43712u);
}

TEST(OptionCommands, ToggleBitsAndFlags) {
    EXPECT_EQ(ToggleBits(0x00, 0x04), 0x04u);
    EXPECT_EQ(ToggleBits(0x05, 0x04), 0x01u);
    EXPECT_EQ(ToggleBits(0xFF, 0x80), 0x7Fu);
    EXPECT_EQ(ToggleBits(ToggleBits(0x5A, 0x10), 0x10), 0x5Au);
    EXPECT_EQ(ToggleFlag(0), -1);
    EXPECT_EQ(ToggleFlag(1), 0);
    EXPECT_EQ(ToggleFlag(-1), 0);
}

TEST(OptionCommands, MuteCommands) {
    SettingsRecord s = DefaultSettings();
    s.MUTE = 0x05;
    ApplyOptionToSettings(s, kCmdSwapMutes);
    EXPECT_EQ(s.MUTE, 0xFAu);
    ApplyOptionToSettings(s, kCmdSwapMutes);
    EXPECT_EQ(s.MUTE, 0x05u);
    ApplyOptionToSettings(s, 402);  // voice 3 unmuted again
    EXPECT_EQ(s.MUTE, 0x01u);
    ApplyOptionToSettings(s, 407);
    EXPECT_EQ(s.MUTE, 0x81u);
    EXPECT_EQ(ApplyOptionToSettings(s, kCmdMuteAll).followUp, OptionFollowUp::ApplyToEmulator);
    EXPECT_EQ(s.MUTE, 255u);
    ApplyOptionToSettings(s, kCmdUnmuteAll);
    EXPECT_EQ(s.MUTE, 0u);
}

TEST(OptionCommands, OptionBitsToggleOneAtATime) {
    SettingsRecord s = DefaultSettings();
    s.OPTION = 0x0C;
    EXPECT_EQ(ApplyOptionToSettings(s, 482).followUp, OptionFollowUp::ApplyToEmulator);
    EXPECT_EQ(s.OPTION, 0x08u);
    ApplyOptionToSettings(s, 487);
    EXPECT_EQ(s.OPTION, 0x88u);
    ApplyOptionToSettings(s, 483);
    ApplyOptionToSettings(s, 487);
    EXPECT_EQ(s.OPTION, 0u);
}

TEST(OptionCommands, FlagsInvertAndFollowUpByTheirOwnRule) {
    const struct {
        uint32_t id;
        int32_t SettingsRecord::*flag;
        OptionFollowUp followUp;
    } flags[] = {
        {314, &SettingsRecord::PITCHSNC, OptionFollowUp::ApplyToEmulator},
        {500, &SettingsRecord::PLAYTIME, OptionFollowUp::UpdateControls},
        {501, &SettingsRecord::PLAYDEF, OptionFollowUp::UpdateControls},
        {619, &SettingsRecord::VOLRESET, OptionFollowUp::UpdateControls},
        {630, &SettingsRecord::TOPMOST, OptionFollowUp::UpdateControlsThenShowWindow},
    };
    for (const auto& f : flags) {
        SettingsRecord s = DefaultSettings();
        s.*f.flag = 1;  // true as the settings file writes it
        EXPECT_EQ(ApplyOptionToSettings(s, f.id).followUp, f.followUp) << f.id;
        EXPECT_EQ(s.*f.flag, 0) << f.id;
        ApplyOptionToSettings(s, f.id);
        EXPECT_EQ(s.*f.flag, -1) << f.id;
    }
}

TEST(OptionCommands, DeviceItemsNameTheDeviceTheWaveMapperFirst) {
    SettingsRecord s = DefaultSettings();
    s.DEVICE = 3;
    EXPECT_EQ(ApplyOptionToSettings(s, 1001).followUp, OptionFollowUp::RebuildOutput);
    EXPECT_EQ(s.DEVICE, -1);
    ApplyOptionToSettings(s, 1002);
    EXPECT_EQ(s.DEVICE, 0);
    ApplyOptionToSettings(s, 1099);
    EXPECT_EQ(s.DEVICE, 97);
}

TEST(OptionCommands, ViewAndPriorityAreLeftToTheWindow) {
    SettingsRecord s = DefaultSettings();
    const SettingsRecord before = s;
    OptionCommandResult r = ApplyOptionToSettings(s, 607);
    EXPECT_EQ(r.effect, OptionEffect::SelectView);
    EXPECT_EQ(r.argument, 7u);
    r = ApplyOptionToSettings(s, 622);
    EXPECT_EQ(r.effect, OptionEffect::ChangePriority);
    EXPECT_EQ(r.argument, 0x8000u);
    EXPECT_EQ(ApplyOptionToSettings(s, 625).argument, 0x40u);
    EXPECT_EQ(std::memcmp(&s, &before, sizeof s), 0);
}

TEST(OptionCommands, IdsWithoutARowChangeNothing) {
    for (uint32_t id : {0u,   199u, 202u, 217u, 234u, 304u, 313u, 315u, 329u, 339u,  351u, 371u,
                        408u, 413u, 488u, 502u, 516u, 608u, 618u, 626u, 631u, 1000u, 1100u}) {
        SettingsRecord s = DefaultSettings();
        const SettingsRecord before = s;
        const OptionCommandResult r = ApplyOptionToSettings(s, id);
        EXPECT_EQ(r.effect, OptionEffect::Ignored) << id;
        EXPECT_EQ(r.followUp, OptionFollowUp::None) << id;
        EXPECT_EQ(std::memcmp(&s, &before, sizeof s), 0) << id;
    }
}

// Every option item of the menus does something; only the File and Play List commands,
// which the window carries out itself, are not option commands.
TEST(OptionCommands, EveryOptionItemOfTheMenusIsHandled) {
    for (int m = 0; m < kMenuCount; ++m) {
        for (const MenuItem& item : MenuItems(static_cast<MenuId>(m), {"mapper", "card"})) {
            if (item.kind == MenuItemKind::Separator || item.kind == MenuItemKind::Popup) continue;
            SettingsRecord s = DefaultSettings();
            const bool windowCommand = item.id < 200 || (item.id >= 700 && item.id < 800);
            EXPECT_EQ(ApplyOptionToSettings(s, item.id).effect == OptionEffect::Ignored,
                      windowCommand)
                << item.id << " " << item.caption;
        }
    }
}

}  // namespace
