#include <gtest/gtest.h>

#include <map>
#include <set>

#include "settings/core/menu_layout.h"
#include "settings/core/option_tables.h"

namespace {

std::vector<MenuItem> Items(MenuId menu) {
    return MenuItems(menu, {"Microsoft Sound Mapper", "Card"});
}

// What a menu looks like in one line: "R:201:&2 stereo" for a radio item, "-" for a
// separator, ">&Device" for a popup, "C:630:&Always on top" for a plain item.
std::vector<std::string> Shape(MenuId menu) {
    std::vector<std::string> out;
    for (const MenuItem& item : Items(menu)) {
        switch (item.kind) {
        case MenuItemKind::Separator: out.push_back("-"); break;
        case MenuItemKind::Popup: out.push_back(">" + item.caption); break;
        case MenuItemKind::Command:
            out.push_back("C:" + std::to_string(item.id) + ":" + item.caption);
            break;
        case MenuItemKind::Radio:
            out.push_back("R:" + std::to_string(item.id) + ":" + item.caption);
            break;
        }
    }
    return out;
}

TEST(MenuLayout, TheBarAndItsThreePopups) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Shape(MenuId::Bar), (V{">&File", ">&Options", ">&Play List"}));
    EXPECT_EQ(Shape(MenuId::File),
              (V{"C:100:&Open ", "C:110:Save &List", "-", "C:120:&Play", "C:130:&Restart",
                 "C:140:&Pause", "C:150:&Stop", "-", "C:160:E&xit"}));
    EXPECT_EQ(Shape(MenuId::Options), (V{">&Device",
                                         ">&Cannels",
                                         ">&Bit rate",
                                         ">&Sample rate",
                                         "-",
                                         ">&Interpolation",
                                         ">&Pitch sinc",
                                         ">&Separation",
                                         ">&FeedBack",
                                         ">&Speed",
                                         ">&Volume",
                                         ">&Channels",
                                         ">Miscellaneous",
                                         "-",
                                         ">Play &time",
                                         ">&Order",
                                         ">&View",
                                         ">&Priority",
                                         "-",
                                         "C:630:&Always on top"}));
    EXPECT_EQ(Shape(MenuId::PlayList),
              (V{">&Play", "-", "C:710:&Append", "C:711:&Insert", "C:712:&Remove", "C:713:&Clear",
                 "-", "C:720:&Up", "C:721:&Down"}));
    EXPECT_EQ(Shape(MenuId::PlaySelect), (V{"C:701:&Selected", "C:702:&Random"}));
}

TEST(MenuLayout, SubmenusWithMoreThanTheirTable) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Shape(MenuId::Pitch), (V{"R:310:&Normal", "R:311:Old Sound &Blaster Card",
                                       "R:312:Old &ZSNES", "-", "C:314:&Sync Speed"}));
    const V mute = Shape(MenuId::Mute);
    ASSERT_EQ(mute.size(), 12u);
    EXPECT_EQ(V(mute.begin(), mute.begin() + 4),
              (V{"C:410:&Enable All", "C:411:&Disable All", "C:412:&Swap", "-"}));
    EXPECT_EQ(mute[4], "C:400:channel &1");
    EXPECT_EQ(mute[11], "C:407:channel &8 ");
    EXPECT_EQ(Shape(MenuId::PlayTime), (V{"C:500:&Enabled...", "C:501:use &Default"}));
    const V view = Shape(MenuId::View);
    ASSERT_EQ(view.size(), 10u);
    EXPECT_EQ(view[7], "R:607:Script &700 debug");
    EXPECT_EQ(view[8], "-");
    EXPECT_EQ(view[9], "C:619:&Hide mute channel");
    EXPECT_EQ(Shape(MenuId::Misc).front(), "C:480:&analog simulation");
    EXPECT_EQ(Shape(MenuId::Volume).back(), "R:370:&400 % - max");
    EXPECT_EQ(Shape(MenuId::Speed).back(), "R:350:&400 % - fast");
}

TEST(MenuLayout, DeviceItemsFromTheProductNames) {
    const std::vector<MenuItem> items =
        MenuItems(MenuId::Device, {"Wave Mapper", "First card", std::string(40, 'x')});
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, kCmdFirstDevice);
    EXPECT_EQ(items[0].caption, "&0\tWave Mapper");
    EXPECT_EQ(items[1].id, 1002u);
    EXPECT_EQ(items[1].caption, "&1\tFirst card");
    EXPECT_EQ(items[2].caption, "&2\t" + std::string(31, 'x'));
    for (const MenuItem& item : items) EXPECT_EQ(item.kind, MenuItemKind::Radio);
    // With no output device the mapper is still there.
    EXPECT_EQ(MenuItems(MenuId::Device, {"Mapper"}).size(), 1u);
    EXPECT_EQ(DeviceCaption(11, "Card"), "&12\tCard");
}

// The command dispatch finds a group by id / 10 * 10 and its row by the id minus the
// group's first id: every radio group must sit in its own blocks of ten, consecutively.
TEST(MenuLayout, RadioGroupsOwnTheirBlocksOfTen) {
    std::map<uint32_t, MenuId> blockOwner;
    for (int m = 0; m < kMenuCount; ++m) {
        const MenuId menu = static_cast<MenuId>(m);
        if (menu == MenuId::Device) continue;
        uint32_t expected = 0;
        for (const MenuItem& item : Items(menu)) {
            if (item.kind != MenuItemKind::Radio) continue;
            if (expected) {
                EXPECT_EQ(item.id, expected) << "menu " << m;
            }
            expected = item.id + 1;
            const auto [it, fresh] = blockOwner.emplace(item.id / 10 * 10, menu);
            EXPECT_TRUE(fresh || it->second == menu) << "block " << item.id / 10 * 10;
        }
    }
    EXPECT_EQ(blockOwner.size(), 15u);  // rate, speed and volume own two blocks each
}

TEST(MenuLayout, CommandIdsAreUniqueAndEveryMenuIsReachedOnce) {
    std::set<uint32_t> ids;
    std::map<int, int> popupsOpening;
    for (int m = 0; m < kMenuCount; ++m) {
        for (const MenuItem& item : Items(static_cast<MenuId>(m))) {
            if (item.kind == MenuItemKind::Popup) {
                // A submenu is made before the popup that receives it.
                EXPECT_LT(static_cast<int>(item.submenu), m);
                ++popupsOpening[static_cast<int>(item.submenu)];
            } else if (item.kind != MenuItemKind::Separator) {
                EXPECT_TRUE(ids.insert(item.id).second) << item.id;
            }
        }
    }
    EXPECT_EQ(popupsOpening.size(), static_cast<size_t>(kMenuCount - 1));  // all but the bar
    for (const auto& [menu, count] : popupsOpening) EXPECT_EQ(count, 1) << menu;
}

TEST(OptionTables, LadderEndsAndStereoOnlyBits) {
    EXPECT_EQ(kSlowestSpeed, 0x4000u);
    EXPECT_EQ(kFastestSpeed, 0x40000u);
    EXPECT_EQ(kEmulationOptionRows[2].caption, std::string("&Invert phase"));
    EXPECT_EQ(kEmulationOptionRows[3].caption, std::string("Swap &stereo"));
    EXPECT_EQ(kEmulationOptionRows[2].bit | kEmulationOptionRows[3].bit, kStereoOnlyOptions);
    EXPECT_EQ(RowWithId(kRateRows, 228)->value, 44100);
    EXPECT_EQ(RowWithId(kRateRows, 234), nullptr);
    EXPECT_EQ(RowWithId(kRateRows, 219), nullptr);
    EXPECT_EQ(RowWithId(kSpeedVolumeRows, 370, &SpeedVolumeRow::volumeId)->value, 0x40000u);
}

}  // namespace
