// The caption follows minimising and restoring the real window.
#include <cstring>

#include "app/core/title_text.h"
#include "app/toolkit/globals.h"
#include "app/toolkit/main_window.h"
#include "files/core/spc_image.h"
#include "main_window_fixture.h"

namespace {

void LoadTag(const char* song, const char* game, uint8_t tagFlag) {
    std::memset(&SpcImage, 0, sizeof SpcImage);
    uint8_t* image = ImageBytes(SpcImage);
    image[kTagFlagOffset] = tagFlag;
    std::memcpy(image + kSongTitleOffset, song, std::strlen(song));
    std::memcpy(image + kGameTitleOffset, game, std::strlen(game));
    FileLoaded = -1;
}

void Minimise(HWND window) {
    ShowWindow(window, SW_MINIMIZE);
    PumpMessages();
}

void Restore(HWND window) {
    ShowWindow(window, SW_RESTORE);
    PumpMessages();
}

TEST_F(MainWindowTest, MinimisedCaptionShowsSongAndGameThenRestoringClearsIt) {
    LoadTag("Opening", "Some Quest", 26);
    Minimise(MainHandle());
    EXPECT_EQ(WindowState, AppWindowState::Minimized);
    EXPECT_EQ(WindowText(MainHandle()), "Opening (Some Quest) - Lumivox");
    Restore(MainHandle());
    EXPECT_EQ(WindowState, AppWindowState::Normal);
    EXPECT_EQ(WindowText(MainHandle()), "Lumivox");
}

TEST_F(MainWindowTest, MinimisedCaptionWithoutTagOrTitle) {
    LoadTag("", "Some Quest", 26);
    Minimise(MainHandle());
    EXPECT_EQ(WindowText(MainHandle()), "Unknown (Some Quest) - Lumivox");
    Restore(MainHandle());
    LoadTag("Opening", "Some Quest", 27);
    Minimise(MainHandle());
    EXPECT_EQ(WindowText(MainHandle()), "Opening - Lumivox");
}

TEST_F(MainWindowTest, MinimisedWithoutAFileKeepsTheProgramName) {
    Minimise(MainHandle());
    EXPECT_EQ(WindowState, AppWindowState::Minimized);
    EXPECT_EQ(WindowText(MainHandle()), "Lumivox");
}

TEST_F(MainWindowTest, TitleIsLeftAloneDuringStartUp) {
    LoadTag("Opening", "Some Quest", 26);
    WindowState = AppWindowState::Starting;
    Main().MainWindow.SetText("untouched");
    UpdateTitle();
    EXPECT_EQ(WindowText(MainHandle()), "untouched");
}

TEST_F(MainWindowTest, NormalRectWhileMinimisedIsTheRestoredPosition) {
    RECT before;
    GetWindowRect(MainHandle(), &before);
    Minimise(MainHandle());
    RECT normal;
    ASSERT_TRUE(Main().MainWindow.GetNormalRect(&normal));
    EXPECT_EQ(normal.left, before.left);
    EXPECT_EQ(normal.top, before.top);
    EXPECT_EQ(normal.right - normal.left, before.right - before.left);
    // The normal show command brings a minimised window back to that rectangle.
    Main().MainWindow.SetShowCommand(SW_SHOWNORMAL);
    PumpMessages();
    EXPECT_FALSE(IsIconic(MainHandle()));
    RECT after;
    GetWindowRect(MainHandle(), &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
}

}  // namespace
