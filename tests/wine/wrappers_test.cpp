// The wrappers' fixed values, read back from the system objects they made.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "app/core/app_identity.h"
#include "app/message_loop.h"
#include "app/toolkit/cclass.h"
#include "app/toolkit/cfont.h"
#include "app/toolkit/cmenu.h"
#include "app/toolkit/globals.h"

namespace {

TEST(CMenuWrapper, PopupsIgnoreTheirIdAndOpenTheirOwnMenus) {
    CMENU bar, first, second;
    bar.CreateBar();
    first.CreatePopup();
    second.CreatePopup();
    first.AppendItem(5, "&Five");
    // The same id twice, and one that is also a command id inside the menu.
    bar.AppendPopup(5, "&First", first.Handle());
    bar.AppendPopup(5, "&Second", second.Handle());
    EXPECT_EQ(GetSubMenu(bar.Handle(), 0), first.Handle());
    EXPECT_EQ(GetSubMenu(bar.Handle(), 1), second.Handle());
    EXPECT_EQ(GetMenuItemID(bar.Handle(), 0), static_cast<UINT>(-1));  // a pop-up, never a command
    EXPECT_EQ(GetMenuItemID(first.Handle(), 0), 5u);
    bar.Destroy();
}

TEST(CMenuWrapper, RadioItemsSeparatorsChecksAndGreying) {
    CMENU menu;
    menu.CreatePopup();
    menu.AppendRadioItem(10, "&Radio", true);
    menu.AppendRadioItem(11, "&Plain", false);
    menu.AppendSeparator();
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    GetMenuItemInfoA(menu.Handle(), 0, TRUE, &info);
    EXPECT_NE(info.fType & MFT_RADIOCHECK, 0u);
    GetMenuItemInfoA(menu.Handle(), 1, TRUE, &info);
    EXPECT_EQ(info.fType & MFT_RADIOCHECK, 0u);
    GetMenuItemInfoA(menu.Handle(), 2, TRUE, &info);
    EXPECT_NE(info.fType & MFT_SEPARATOR, 0u);

    menu.Check(11, true);
    EXPECT_NE(GetMenuState(menu.Handle(), 11, MF_BYCOMMAND) & MF_CHECKED, 0u);
    menu.Check(11, false);
    EXPECT_EQ(GetMenuState(menu.Handle(), 11, MF_BYCOMMAND) & MF_CHECKED, 0u);
    menu.Enable(10, false);
    EXPECT_NE(GetMenuState(menu.Handle(), 10, MF_BYCOMMAND) & MF_GRAYED, 0u);
    menu.Enable(10, true);
    EXPECT_EQ(GetMenuState(menu.Handle(), 10, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED), 0u);
    menu.Destroy();
}

TEST(CFontWrapper, CreatesAShiftJisFontWithTheGivenFlags) {
    CFONT font;
    ASSERT_NE(font.Create("MS Gothic", 12, true, true, false, true), nullptr);
    LOGFONTA logical{};
    GetObjectA(font.Handle(), sizeof logical, &logical);
    EXPECT_EQ(logical.lfHeight, 12);
    EXPECT_EQ(logical.lfWeight, 700);
    EXPECT_EQ(logical.lfItalic, 1);
    EXPECT_EQ(logical.lfUnderline, 0);
    EXPECT_EQ(logical.lfStrikeOut, 1);
    EXPECT_EQ(logical.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_STREQ(logical.lfFaceName, "MS Gothic");
    font.Delete();

    font.Create("MS Gothic", 12, false, false, false, false);
    GetObjectA(font.Handle(), sizeof logical, &logical);
    EXPECT_EQ(logical.lfWeight, 0);  // don't care
    EXPECT_EQ(logical.lfItalic, 0);
    font.Delete();
}

TEST(CClassWrapper, RegistersTheMainClassWithIconArrowAndButtonFace) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    CCLASS registration;
    MainClass = &registration;
    RegisterMainClass(instance);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    ASSERT_TRUE(GetClassInfoExA(instance, kMainClassName, &wc));
    EXPECT_EQ(wc.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    EXPECT_EQ(wc.hCursor, LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(wc.lpszMenuName, nullptr);
    EXPECT_EQ(wc.cbClsExtra, 0);
    EXPECT_EQ(wc.cbWndExtra, 0);
    EXPECT_TRUE(registration.Unregister(instance, kMainClassName));
    EXPECT_FALSE(GetClassInfoExA(instance, kMainClassName, &wc));
    MainClass = nullptr;
}

}  // namespace
