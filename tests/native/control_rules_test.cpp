#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

#include "settings/core/control_rules.h"
#include "settings/core/menu_layout.h"

namespace {

constexpr int kDevices = 2;  // ids 1001 (mapper), 1002, 1003

// "120 130 701-721": single ids must be menu items; a range stands for the items inside it.
std::set<uint32_t> Ids(const std::string& list, const ControlStates& c) {
    std::set<uint32_t> ids;
    std::istringstream in(list);
    std::string token;
    while (in >> token) {
        const size_t dash = token.find('-');
        const uint32_t first = std::stoul(token.substr(0, dash));
        const uint32_t last =
            dash == std::string::npos ? first : std::stoul(token.substr(dash + 1));
        for (uint32_t id = first; id <= last; ++id) {
            if (c.Item(id)) {
                ids.insert(id);
            } else {
                EXPECT_NE(first, last) << "no menu item " << id;
            }
        }
    }
    return ids;
}

// Checked with the defaults: mapper, stereo, 16 bit (HQ), 44,100 Hz, Gaussian, normal pitch,
// 50 % separation, 0 % feedback, 100 % speed and volume, every voice audible, play time on,
// order Down, the indicator view, hide mute channel, normal priority.
const char kDefaultChecked[] =
    "1001 201 212 228 303 310 324 330 345 365 400-407 500 511 600 619 623";

struct Buttons {
    bool play, restart, pause, stop, slow, fast, list, append, remove, clear, up, down;
    uint8_t pressed;  // channel buttons shown pressed, bit n for channel n+1
    bool selectFirst;
};

struct Case {
    const char* name;
    std::function<void(ControlInputs&)> setUp;
    std::string greyed;      // every greyed item, no other
    std::string checkedOn;   // checked in addition to the defaults
    std::string checkedOff;  // default marks that are gone
    Buttons buttons;
};

ControlInputs StartInputs() {
    ControlInputs in;
    in.settings = DefaultSettings();
    in.windowsMajor = 5;
    in.windowsMinor = 1;
    in.deviceCount = kDevices;
    return in;
}

const char kPlaying[] = "1001-1003 200-233 500 501";

TEST(ControlRules, StatesAgainstEveryItemAndButton) {
    auto loaded = [](ControlInputs& in) { in.fileLoaded = true; };
    auto playing = [](ControlInputs& in) { in.fileLoaded = in.deviceOpen = true; };
    const std::string playingNoList = std::string(kPlaying) + " 120 701 702 712 713 720 721";
    const std::string stoppedNoList = "130 140 150 701 702 712 713 720 721";
    const std::string pausedNoList = std::string(kPlaying) + " 140 701 702 712 713 720 721";
    const Case cases[] = {
        // clang-format off
        {"start, no file", [](ControlInputs&) {},
         "120 130 140 150 701-721", "", "",
         {0,0,0,0, 1,1, 0,0,0,0,0,0, 0xFF, 0}},
        {"loaded, stopped", loaded, stoppedNoList, "", "",
         {1,0,0,0, 1,1, 0,1,0,0,0,0, 0xFF, 0}},
        {"playing: the output format is fixed", playing, playingNoList, "", "",
         {0,1,1,1, 1,1, 0,1,0,0,0,0, 0xFF, 0}},
        {"paused", [&](ControlInputs& in) { playing(in); in.paused = true; },
         pausedNoList, "", "",
         {1,1,0,1, 1,1, 0,1,0,0,0,0, 0xFF, 0}},
        {"device open without a file", [](ControlInputs& in) { in.deviceOpen = true; },
         std::string(kPlaying) + " 120 701-721", "", "",
         {0,1,1,1, 1,1, 0,0,0,0,0,0, 0xFF, 0}},
        {"mono greys separation, feedback, wide samples and the stereo bits",
         [](ControlInputs& in) { in.settings.CHANNEL = 1; in.settings.OPTION = 0x0D; },
         "120 130 140 150 701-721 213-216 320-328 330-338 482 483", "200 480", "201 324 330",
         {0,0,0,0, 1,1, 0,0,0,0,0,0, 0xFF, 0}},
        {"8 bit", [](ControlInputs& in) { in.settings.BIT = 1; in.settings.CAL = 1; },
         "120 130 140 150 701-721", "210", "212", {0,0,0,0, 1,1, 0,0,0,0,0,0, 0xFF, 0}},
        {"24 bit (HQ) rules out mono", [](ControlInputs& in) { in.settings.BIT = 3; },
         "120 130 140 150 701-721 200", "214", "212", {0,0,0,0, 1,1, 0,0,0,0,0,0, 0xFF, 0}},
        {"32 bit", [](ControlInputs& in) { in.settings.BIT = 4; in.settings.CAL = 1; },
         "120 130 140 150 701-721 200", "215", "212", {0,0,0,0, 1,1, 0,0,0,0,0,0, 0xFF, 0}},
        {"float from the settings file checks no width",
         [](ControlInputs& in) { in.settings.BIT = -4; },
         "120 130 140 150 701-721 200", "", "212", {0,0,0,0, 1,1, 0,0,0,0,0,0, 0xFF, 0}},
        {"an unlisted rate checks no rate", [](ControlInputs& in) { in.settings.RATE = 44000; },
         "120 130 140 150 701-721", "", "228", {0,0,0,0, 1,1, 0,0,0,0,0,0, 0xFF, 0}},
        {"Windows 5.0: no wide samples",
         [](ControlInputs& in) { in.windowsMajor = 5; in.windowsMinor = 0; },
         "120 130 140 150 701-721 213-216", "", "", {0,0,0,0, 1,1, 0,0,0,0,0,0, 0xFF, 0}},
        {"Windows 4.10: no wide samples, no newer priority classes",
         [](ControlInputs& in) { in.windowsMajor = 4; in.windowsMinor = 10; },
         "120 130 140 150 701-721 213-216 622 624", "", "",
         {0,0,0,0, 1,1, 0,0,0,0,0,0, 0xFF, 0}},
        {"Windows 6.1", [](ControlInputs& in) { in.windowsMajor = 6; in.windowsMinor = 1; },
         "120 130 140 150 701-721", "", "", {0,0,0,0, 1,1, 0,0,0,0,0,0, 0xFF, 0}},
        {"play time off: no order, no default lengths",
         [](ControlInputs& in) { in.settings.PLAYTIME = 0; in.settings.PLAYDEF = -1; },
         "120 130 140 150 701-721 501 510-515", "", "500 511",
         {0,0,0,0, 1,1, 0,0,0,0,0,0, 0xFF, 0}},
        {"play time on with default lengths, order Current, read as 1 from the file",
         [](ControlInputs& in) { in.settings.PLAYDEF = 1; in.settings.PLAYTYPE = 5; },
         "120 130 140 150 701-721", "501 515", "511", {0,0,0,0, 1,1, 0,0,0,0,0,0, 0xFF, 0}},
        {"slowest speed", [](ControlInputs& in) { in.settings.SPEED = 0x4000; },
         "120 130 140 150 701-721", "340", "345", {0,0,0,0, 0,1, 0,0,0,0,0,0, 0xFF, 0}},
        {"fastest speed", [](ControlInputs& in) { in.settings.SPEED = 0x40000; },
         "120 130 140 150 701-721", "350", "345", {0,0,0,0, 1,0, 0,0,0,0,0,0, 0xFF, 0}},
        {"speed off the ladder", [](ControlInputs& in) { in.settings.SPEED = 0x12345; },
         "120 130 140 150 701-721", "", "345", {0,0,0,0, 1,1, 0,0,0,0,0,0, 0xFF, 0}},
        {"seek buttons while stopped", [](ControlInputs& in) { in.altButtons = true; },
         "120 130 140 150 701-721", "", "", {0,0,0,0, 0,0, 0,0,0,0,0,0, 0xFF, 0}},
        {"seek buttons while playing at the slowest speed",
         [&](ControlInputs& in) { playing(in); in.altButtons = true; in.settings.SPEED = 0x4000; },
         playingNoList, "340", "345", {0,1,1,1, 1,1, 0,1,0,0,0,0, 0xFF, 0}},
        {"seek buttons while paused",
         [&](ControlInputs& in) { playing(in); in.paused = in.altButtons = true; },
         pausedNoList, "", "",
         {1,1,0,1, 0,0, 0,1,0,0,0,0, 0xFF, 0}},
        {"mutes: voices 1 and 3 silent, view 7, options, sync, topmost, real time",
         [](ControlInputs& in) {
             in.settings.MUTE = 0x05; in.settings.INFO = 7; in.settings.OPTION = 0x81;
             in.settings.PITCHSNC = -1; in.settings.TOPMOST = 1; in.settings.PRIORITY = 0x100;
             in.settings.VOLRESET = 0; in.settings.DEVICE = 1;
         },
         "120 130 140 150 701-721", "1003 480 487 607 314 630 620", "1001 400 402 600 619 623",
         {0,0,0,0, 1,1, 0,0,0,0,0,0, 0xFA, 0}},
        {"one item, none selected: it becomes the selection",
         [](ControlInputs& in) { in.listCount = 1; },
         "120 130 140 150 710 711 720 721", "", "", {0,0,0,0, 1,1, 1,0,1,1,0,0, 0xFF, 1}},
        {"several items, the first selected", [&](ControlInputs& in) {
             loaded(in); in.listCount = 3; in.listSelection = 0; },
         "130 140 150 720", "", "", {1,0,0,0, 1,1, 1,1,1,1,0,1, 0xFF, 0}},
        {"several items, the middle selected", [&](ControlInputs& in) {
             loaded(in); in.listCount = 3; in.listSelection = 1; },
         "130 140 150", "", "", {1,0,0,0, 1,1, 1,1,1,1,1,1, 0xFF, 0}},
        {"several items, the last selected", [&](ControlInputs& in) {
             loaded(in); in.listCount = 3; in.listSelection = 2; },
         "130 140 150 721", "", "", {1,0,0,0, 1,1, 1,1,1,1,1,0, 0xFF, 0}},
        {"a full list takes no more", [&](ControlInputs& in) {
             loaded(in); in.listCount = kPlayListCapacity; in.listSelection = 5; },
         "130 140 150 710 711", "", "", {1,0,0,0, 1,1, 1,0,1,1,1,1, 0xFF, 0}},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlInputs in = StartInputs();
        c.setUp(in);
        const ControlStates s = DeriveControlStates(in);

        std::set<uint32_t> checked = Ids(kDefaultChecked, s);
        for (uint32_t id : Ids(c.checkedOff, s)) EXPECT_EQ(checked.erase(id), 1u) << id;
        for (uint32_t id : Ids(c.checkedOn, s)) checked.insert(id);
        const std::set<uint32_t> greyed = Ids(c.greyed, s);
        for (const MenuItemState& item : s.items) {
            EXPECT_EQ(item.enabled, greyed.count(item.id) == 0) << "enabled " << item.id;
            EXPECT_EQ(item.checked, checked.count(item.id) == 1) << "checked " << item.id;
        }

        const Buttons& b = c.buttons;
        EXPECT_EQ(s.play, b.play);
        EXPECT_EQ(s.restart, b.restart);
        EXPECT_EQ(s.pause, b.pause);
        EXPECT_EQ(s.stop, b.stop);
        EXPECT_EQ(s.slow, b.slow);
        EXPECT_EQ(s.fast, b.fast);
        EXPECT_EQ(s.playList, b.list);
        EXPECT_EQ(s.append, b.append);
        EXPECT_EQ(s.remove, b.remove);
        EXPECT_EQ(s.clear, b.clear);
        EXPECT_EQ(s.up, b.up);
        EXPECT_EQ(s.down, b.down);
        EXPECT_EQ(s.selectFirstItem, b.selectFirst);
        for (size_t voice = 0; voice < kVoiceRows.size(); ++voice)
            EXPECT_EQ(s.channelPressed[voice], ((b.pressed >> voice) & 1) != 0) << voice;
        // The transport buttons and their menu items never disagree.
        EXPECT_EQ(s.Item(120)->enabled, s.play);
        EXPECT_EQ(s.Item(140)->enabled, s.pause);
    }
}

// Every command item of the menus gets a state, and nothing else does.
TEST(ControlRules, EveryMenuItemHasExactlyOneState) {
    ControlInputs in = StartInputs();
    const ControlStates s = DeriveControlStates(in);
    std::multiset<uint32_t> derived;
    for (const MenuItemState& item : s.items) derived.insert(item.id);
    std::multiset<uint32_t> layout;
    for (int m = 0; m < kMenuCount; ++m)
        for (const MenuItem& item : MenuItems(static_cast<MenuId>(m), {"mapper", "a", "b"}))
            if (item.kind == MenuItemKind::Command || item.kind == MenuItemKind::Radio)
                layout.insert(item.id);
    EXPECT_EQ(derived, layout);
}

}  // namespace
