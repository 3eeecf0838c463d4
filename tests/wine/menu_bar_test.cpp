// The real menu bar of the main window: its structure against the menu layout and the option
// tables, the option commands sent as the menus send them, and what UpdateControls shows in
// the menus and buttons afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/toolkit/globals.h"
#include "files/core/spc_image.h"
#include "playback/core/playback_state.h"
#include "settings/core/menu_ids.h"
#include "settings/core/option_tables.h"
#include "settings/core/settings.h"
#include "settings/menu_bar.h"
#include "settings/update_controls.h"
#include "transport_fixture.h"

namespace {

struct RealItem {
    MenuItemKind kind;
    uint32_t id;
    std::string caption;
    HMENU submenu;
};

RealItem ReadItem(HMENU menu, int position) {
    char text[256] = {};
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_SUBMENU;
    info.dwTypeData = text;
    info.cch = sizeof text;
    EXPECT_TRUE(GetMenuItemInfoA(menu, position, TRUE, &info));
    const MenuItemKind kind = info.hSubMenu                   ? MenuItemKind::Popup
                              : (info.fType & MFT_SEPARATOR)  ? MenuItemKind::Separator
                              : (info.fType & MFT_RADIOCHECK) ? MenuItemKind::Radio
                                                              : MenuItemKind::Command;
    return {kind, info.hSubMenu ? 0 : info.wID, text, info.hSubMenu};
}

class MenuBarTest : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        Main().BuildMenuBar();
        UpdateControls();
    }
    void TearDown() override {
        SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
        TransportTest::TearDown();
    }
    // As the menus send it: WM_COMMAND with a zero second parameter.
    void Choose(uint32_t id) { SendMessageA(MainHandle(), WM_COMMAND, id, 0); }
    void Click(CWINDOW& button) { button.SendMessage(BM_CLICK, 0, 0); }
    bool Checked(uint32_t id) {
        return (GetMenuState(Main().MenuBar.Handle(), id, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }
    bool Greyed(uint32_t id) {
        return (GetMenuState(Main().MenuBar.Handle(), id, MF_BYCOMMAND) & MF_GRAYED) != 0;
    }
    // The ids of a menu's checked radio items, in menu order.
    std::vector<uint32_t> CheckedIn(MenuId menu) {
        std::vector<uint32_t> ids;
        HMENU handle = MenuOf(Main(), menu).Handle();
        for (int i = 0; i < GetMenuItemCount(handle); ++i) {
            const bool radio = ReadItem(handle, i).kind == MenuItemKind::Radio;
            if (radio && (GetMenuState(handle, i, MF_BYPOSITION) & MF_CHECKED))
                ids.push_back(GetMenuItemID(handle, i));
        }
        return ids;
    }
    bool Pressed(int channel) {
        return Main().ChannelButtons[channel].SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    void PlayLoadedFile() {
        FileLoaded = kFlagSet;
        Choose(kCmdPlay);
        ASSERT_TRUE(PlaybackState.DeviceOpen);
    }
};

TEST_F(MenuBarTest, EveryMenuHoldsItsLayoutItemByItem) {
    EXPECT_EQ(GetMenu(MainHandle()), Main().MenuBar.Handle());
    const std::vector<std::string> devices = WaveOutputNames();
    for (int m = 0; m < kMenuCount; ++m) {
        const MenuId menu = static_cast<MenuId>(m);
        HMENU handle = MenuOf(Main(), menu).Handle();
        const std::vector<MenuItem> expected = MenuItems(menu, devices);
        ASSERT_EQ(GetMenuItemCount(handle), static_cast<int>(expected.size())) << "menu " << m;
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "menu " << m << " item " << i);
            const RealItem real = ReadItem(handle, static_cast<int>(i));
            EXPECT_EQ(real.kind, expected[i].kind);
            EXPECT_EQ(real.id, expected[i].id);
            EXPECT_EQ(real.caption, expected[i].caption);
            if (expected[i].kind == MenuItemKind::Popup) {
                EXPECT_EQ(real.submenu, MenuOf(Main(), expected[i].submenu).Handle());
            }
        }
    }
}

// The radio submenus are their tables, row for row, bullets and all.
TEST_F(MenuBarTest, RadioSubmenusAreTheirTables) {
    auto expectRows = [&](MenuId menu, const auto& rows) {
        HMENU handle = MenuOf(Main(), menu).Handle();
        for (size_t i = 0; i < rows.size(); ++i) {
            const RealItem real = ReadItem(handle, static_cast<int>(i));
            EXPECT_EQ(real.kind, MenuItemKind::Radio) << rows[i].caption;
            EXPECT_EQ(real.id, rows[i].id);
            EXPECT_EQ(real.caption, rows[i].caption);
        }
    };
    expectRows(MenuId::Channels, kChannelRows);
    expectRows(MenuId::Bits, kSampleWidthRows);
    expectRows(MenuId::Rate, kRateRows);
    expectRows(MenuId::Interpolation, kInterpolationRows);
    expectRows(MenuId::Pitch, kPitchRows);
    expectRows(MenuId::Separation, kSeparationRows);
    expectRows(MenuId::Feedback, kFeedbackRows);
    expectRows(MenuId::Order, kOrderRows);
    expectRows(MenuId::View, kViewRows);
    expectRows(MenuId::Priority, kPriorityRows);
    HMENU speed = MenuOf(Main(), MenuId::Speed).Handle();
    HMENU volume = MenuOf(Main(), MenuId::Volume).Handle();
    for (size_t i = 0; i < kSpeedVolumeRows.size(); ++i) {
        EXPECT_EQ(ReadItem(speed, static_cast<int>(i)).caption, kSpeedVolumeRows[i].speedCaption);
        EXPECT_EQ(ReadItem(volume, static_cast<int>(i)).caption, kSpeedVolumeRows[i].volumeCaption);
    }
    // With or without a sound card, the mapper leads the device list.
    HMENU device = MenuOf(Main(), MenuId::Device).Handle();
    EXPECT_EQ(GetMenuItemCount(device), static_cast<int>(waveOutGetNumDevs()) + 1);
    const RealItem mapper = ReadItem(device, 0);
    EXPECT_EQ(mapper.kind, MenuItemKind::Radio);
    EXPECT_EQ(mapper.id, kCmdFirstDevice);
    EXPECT_EQ(mapper.caption.substr(0, 3), "&0\t");
}

TEST_F(MenuBarTest, EveryRadioItemStoresItsValueAndTakesTheBullet) {
    struct Group {
        MenuId menu;
        std::function<int64_t()> field;
        std::vector<int64_t> values;
    };
    auto values = [](const auto& rows) {
        std::vector<int64_t> v;
        for (const auto& row : rows) v.push_back(row.value);
        return v;
    };
    std::vector<int64_t> ladder;
    for (const SpeedVolumeRow& row : kSpeedVolumeRows) ladder.push_back(row.value);
    std::vector<int64_t> widths;
    for (const SampleWidthRow& row : kSampleWidthRows) widths.push_back(row.bit * 10 + row.cal);
    const Group groups[] = {
        {MenuId::Channels, [] { return Settings.CHANNEL; }, values(kChannelRows)},
        {MenuId::Bits, [] { return Settings.BIT * 10 + Settings.CAL; }, widths},
        {MenuId::Rate, [] { return Settings.RATE; }, values(kRateRows)},
        {MenuId::Interpolation, [] { return Settings.INTER; }, values(kInterpolationRows)},
        {MenuId::Pitch, [] { return Settings.PITCH; }, values(kPitchRows)},
        {MenuId::Separation, [] { return Settings.SEPARATE; }, values(kSeparationRows)},
        {MenuId::Feedback, [] { return Settings.FEEDBACK; }, values(kFeedbackRows)},
        {MenuId::Speed, [] { return Settings.SPEED; }, ladder},
        {MenuId::Volume, [] { return Settings.AMP; }, ladder},
        {MenuId::Order, [] { return Settings.PLAYTYPE; }, values(kOrderRows)},
        {MenuId::View, [] { return Settings.INFO; }, values(kViewRows)},
    };
    for (const Group& g : groups) {
        HMENU handle = MenuOf(Main(), g.menu).Handle();
        for (size_t i = 0; i < g.values.size(); ++i) {
            const uint32_t id = GetMenuItemID(handle, static_cast<int>(i));
            SCOPED_TRACE(testing::Message() << "item " << id);
            Choose(id);
            EXPECT_EQ(g.field(), g.values[i]);
            EXPECT_EQ(CheckedIn(g.menu), std::vector<uint32_t>{id});
        }
    }
    Choose(kCmdFirstDevice + 1);
    EXPECT_EQ(Settings.DEVICE, 0);
    Choose(kCmdFirstDevice);
    EXPECT_EQ(Settings.DEVICE, -1);
    EXPECT_EQ(CheckedIn(MenuId::Device), std::vector<uint32_t>{kCmdFirstDevice});
}

TEST_F(MenuBarTest, PriorityItemsGoThroughTheConfirmation) {
    Choose(625);
    EXPECT_EQ(Settings.PRIORITY, static_cast<uint32_t>(IDLE_PRIORITY_CLASS));
    EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), static_cast<DWORD>(IDLE_PRIORITY_CLASS));
    EXPECT_EQ(CheckedIn(MenuId::Priority), std::vector<uint32_t>{625});
    // The prompt is answered with OK, not Yes: refused, the mark stays.
    Choose(621);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(Settings.PRIORITY, static_cast<uint32_t>(IDLE_PRIORITY_CLASS));
    EXPECT_EQ(CheckedIn(MenuId::Priority), std::vector<uint32_t>{625});
}

TEST_F(MenuBarTest, MuteAndOptionItemsToggleTheirBit) {
    Settings.MUTE = 0x05;
    Choose(kCmdSwapMutes);
    EXPECT_EQ(Settings.MUTE, 0xFAu);
    EXPECT_TRUE(Checked(400));
    EXPECT_FALSE(Checked(401));
    EXPECT_TRUE(Pressed(0));
    EXPECT_FALSE(Pressed(1));
    Choose(kCmdSwapMutes);
    EXPECT_EQ(Settings.MUTE, 0x05u);
    Choose(407);
    EXPECT_EQ(Settings.MUTE, 0x85u);
    EXPECT_FALSE(Checked(407));
    EXPECT_FALSE(Pressed(7));
    Choose(kCmdMuteAll);
    for (uint32_t id = 400; id <= 407; ++id) EXPECT_FALSE(Checked(id)) << id;
    for (int channel = 0; channel < kChannelCount; ++channel) EXPECT_FALSE(Pressed(channel));
    Choose(kCmdUnmuteAll);
    EXPECT_EQ(Settings.MUTE, 0u);
    EXPECT_TRUE(Pressed(3));

    Choose(484);
    EXPECT_EQ(Settings.OPTION, 0x10u);
    EXPECT_TRUE(Checked(484));
    Choose(482);
    Choose(484);
    EXPECT_EQ(Settings.OPTION, 0x04u);
    EXPECT_TRUE(Checked(482));
    EXPECT_FALSE(Checked(484));
}

TEST_F(MenuBarTest, TheSecondBlockOfTenReachesSpeedAndVolume) {
    Choose(350);
    EXPECT_EQ(Settings.SPEED, 0x40000u);
    EXPECT_EQ(CheckedIn(MenuId::Speed), std::vector<uint32_t>{350});
    EXPECT_FALSE(IsWindowEnabled(Main().FastButton.Handle()));
    EXPECT_TRUE(IsWindowEnabled(Main().SlowButton.Handle()));
    Choose(370);
    EXPECT_EQ(Settings.AMP, 0x40000u);
    EXPECT_EQ(CheckedIn(MenuId::Volume), std::vector<uint32_t>{370});
    EXPECT_EQ(Settings.SPEED, 0x40000u);
}

TEST_F(MenuBarTest, ChoosingTheSelectedViewAgainDoesNothing) {
    // Take the mark away by hand: a choice that runs anything puts it back.
    CheckMenuItem(Main().MenuBar.Handle(), 600, MF_BYCOMMAND | MF_UNCHECKED);
    Choose(600);
    EXPECT_FALSE(Checked(600));
    EXPECT_EQ(Settings.INFO, 0u);
    Choose(603);
    EXPECT_EQ(Settings.INFO, 3u);
    EXPECT_EQ(CheckedIn(MenuId::View), std::vector<uint32_t>{603});
}

TEST_F(MenuBarTest, PlaybackFixesTheOutputFormat) {
    EXPECT_TRUE(Greyed(kCmdPlay));
    EXPECT_FALSE(IsWindowEnabled(Main().PlayButton.Handle()));
    PlayLoadedFile();
    for (uint32_t id : {kCmdFirstDevice, 200u, 201u, 210u, 212u, 216u, 220u, 233u, 500u, 501u})
        EXPECT_TRUE(Greyed(id)) << id;
    for (uint32_t id : {300u, 314u, 324u, 345u, 365u, 400u, 480u, 511u})
        EXPECT_FALSE(Greyed(id)) << id;
    EXPECT_TRUE(Greyed(kCmdPlay));
    EXPECT_FALSE(Greyed(kCmdPause));
    EXPECT_TRUE(IsWindowEnabled(Main().StopButton.Handle()));
    Choose(kCmdPause);
    EXPECT_FALSE(Greyed(kCmdPlay));
    EXPECT_TRUE(Greyed(kCmdPause));
    EXPECT_TRUE(Greyed(220));
    Choose(kCmdStop);
    EXPECT_FALSE(Greyed(220));
    EXPECT_TRUE(Greyed(kCmdStop));
}

TEST_F(MenuBarTest, MonoGreysWhatNeedsTwoChannels) {
    Settings.OPTION = 0x0C;
    Choose(200);
    for (uint32_t id : {213u, 216u, 320u, 328u, 330u, 338u, 482u, 483u}) {
        EXPECT_TRUE(Greyed(id)) << id;
        EXPECT_FALSE(Checked(id)) << id;
    }
    EXPECT_EQ(Settings.OPTION, 0x0Cu);
    Choose(201);
    EXPECT_TRUE(Checked(482));
    EXPECT_TRUE(Checked(324));
    Choose(215);
    EXPECT_TRUE(Greyed(200));
}

// Pressed means audible, whether the button itself, its key or its menu item changed it.
TEST_F(MenuBarTest, ChannelButtonsShowWhatIsHeard) {
    PlayLoadedFile();
    Click(Main().ChannelButtons[2]);
    EXPECT_EQ(Settings.MUTE, 0x04u);
    EXPECT_FALSE(Pressed(2));
    EXPECT_FALSE(Checked(402));
    Click(Main().ChannelButtons[2]);
    EXPECT_TRUE(Pressed(2));
    EXPECT_TRUE(Checked(402));

    SetForegroundWindow(MainHandle());
    PressKey(VK_F1, false);
    PressKey(VK_F1, true);
    EXPECT_EQ(Settings.MUTE, 0x01u);
    EXPECT_FALSE(Pressed(0));
    EXPECT_FALSE(Checked(400));
    Choose(400);
    EXPECT_TRUE(Pressed(0));
}

TEST_F(MenuBarTest, TheFocusLeavesAControlThatBecameDisabled) {
    FileLoaded = kFlagSet;
    UpdateControls();
    SetForegroundWindow(MainHandle());
    SetFocus(Main().PlayButton.Handle());
    ASSERT_EQ(GetFocus(), Main().PlayButton.Handle());
    Click(Main().PlayButton);
    ASSERT_TRUE(PlaybackState.DeviceOpen);
    EXPECT_FALSE(IsWindowEnabled(Main().PlayButton.Handle()));
    EXPECT_EQ(GetFocus(), Main().RestartButton.Handle());
}

// The speed and seek buttons' commands act only where the buttons are enabled, also when
// the click arrives some other way.
TEST_F(MenuBarTest, SlowAndFastStopAtTheEndsAndSeekOnlyWhilePlaying) {
    auto clickSlow = [&] {
        SendMessageA(MainHandle(), WM_COMMAND, MAKEWPARAM(20, BN_CLICKED),
                     reinterpret_cast<LPARAM>(Main().SlowButton.Handle()));
    };
    auto clickFast = [&] {
        SendMessageA(MainHandle(), WM_COMMAND, MAKEWPARAM(21, BN_CLICKED),
                     reinterpret_cast<LPARAM>(Main().FastButton.Handle()));
    };
    Choose(340);
    clickSlow();
    EXPECT_EQ(Settings.SPEED, 0x4000u);  // a step past the end would wrap to 100 %
    clickFast();
    EXPECT_EQ(Settings.SPEED, 0x553Fu);
    Choose(350);
    clickFast();
    EXPECT_EQ(Settings.SPEED, 0x40000u);

    AltButtons = kFlagSet;
    FileLoaded = kFlagSet;
    ClearCalls();
    clickSlow();
    clickFast();
    EXPECT_EQ(LibraryCalls(), Lines{});  // nothing to seek in while stopped
    PlayLoadedFile();
    ClearCalls();
    clickFast();
    EXPECT_EQ(LibraryCalls().size(), 1u);  // the forward seek
    AltButtons = 0;
}

}  // namespace
