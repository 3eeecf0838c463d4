// Real key presses and right clicks, through the message loop's keyboard handling.
#include "app/toolkit/globals.h"
#include "main_window_fixture.h"
#include "settings/core/settings.h"

namespace {

void ExpectModeCaptions(CWINDOWMAIN& m, const char* slow, const char* fast, const char* append) {
    EXPECT_EQ(WindowText(m.SlowButton.Handle()), slow);
    EXPECT_EQ(WindowText(m.FastButton.Handle()), fast);
    EXPECT_EQ(WindowText(m.AppendButton.Handle()), append);
}

TEST_F(MainWindowTest, RightClickOnAnyControlTogglesAltButtons) {
    RightClickAt(Main().SlowButton.Handle());
    EXPECT_EQ(AltButtons, -1);
    ExpectModeCaptions(Main(), "Rew", "FF", "Insert");
    RightClickAt(Main().PlayListBox.Handle());
    EXPECT_EQ(AltButtons, 0);
    ExpectModeCaptions(Main(), "Slow", "Fast", "Append");
}

TEST_F(MainWindowTest, EveryControlKeyDownTogglesAltButtonsIncludingRepeats) {
    PressKey(VK_CONTROL, false);
    ExpectModeCaptions(Main(), "Rew", "FF", "Insert");
    PressKey(VK_CONTROL, false);  // auto-repeat
    ExpectModeCaptions(Main(), "Slow", "Fast", "Append");
    PressKey(VK_CONTROL, true);  // releasing does nothing
    ExpectModeCaptions(Main(), "Slow", "Fast", "Append");
}

TEST_F(MainWindowTest, HeldFunctionKeyTogglesItsChannelOnEveryRepeat) {
    PressKey(VK_F3, false);
    EXPECT_EQ(Settings.MUTE, 0x04u);
    PressKey(VK_F3, false);
    EXPECT_EQ(Settings.MUTE, 0x00u);
    PressKey(VK_F3, false);
    PressKey(VK_F8, false);  // F3 is still held, so it acts again
    EXPECT_EQ(Settings.MUTE, 0x80u);
    PressKey(VK_F3, true);
    PressKey(VK_F8, true);
    EXPECT_EQ(Settings.MUTE, 0x80u);
}

TEST_F(MainWindowTest, DeleteAndInsertToggleTheirFlags) {
    PressKey(VK_DELETE, false);
    PressKey(VK_DELETE, true);
    EXPECT_EQ(DecimalRegisters, -1);
    EXPECT_EQ(IndicatorFrozen, 0);
    PressKey(VK_INSERT, false);
    PressKey(VK_INSERT, true);
    EXPECT_EQ(IndicatorFrozen, -1);
    PressKey(VK_DELETE, false);
    PressKey(VK_DELETE, true);
    EXPECT_EQ(DecimalRegisters, 0);
}

}  // namespace
