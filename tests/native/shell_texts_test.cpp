// The texts the shell composes: the minimised caption and the about text.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/core/about_text.h"
#include "app/core/title_text.h"

namespace {

std::vector<uint8_t> TagImage(const char* song, const char* game, uint8_t tagFlag) {
    std::vector<uint8_t> image(0x100, 0);
    image[kTagFlagOffset] = tagFlag;
    std::memcpy(&image[kSongTitleOffset], song, std::strlen(song));
    std::memcpy(&image[kGameTitleOffset], game, std::strlen(game));
    return image;
}

struct TitleCase {
    AppWindowState state;
    bool fileLoaded;
    const char* song;
    const char* game;
    uint8_t tagFlag;
    const char* expected;
};

class MainTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(MainTitle, ShowsTheSongOnlyWhileMinimised) {
    const TitleCase& c = GetParam();
    const std::vector<uint8_t> image = TagImage(c.song, c.game, c.tagFlag);
    EXPECT_EQ(ComposeTitle(c.state, c.fileLoaded, image.data()), c.expected);
}

constexpr auto kMin = AppWindowState::Minimized;
INSTANTIATE_TEST_SUITE_P(
    States, MainTitle,
    ::testing::Values(TitleCase{kMin, true, "Song", "Game", 26, "Song (Game) - Lumivox"},
                      TitleCase{kMin, true, "", "Game", 26, "Unknown (Game) - Lumivox"},
                      TitleCase{kMin, true, "Song", "Game", 27, "Song - Lumivox"},
                      TitleCase{kMin, true, "Song", "", 26, "Song - Lumivox"},
                      TitleCase{kMin, false, "Song", "Game", 26, "Lumivox"},
                      TitleCase{AppWindowState::Normal, true, "Song", "Game", 26, "Lumivox"}));

TEST(MainTitle, ReadsA32ByteTitleWithoutTerminatorNoFurther) {
    std::vector<uint8_t> image = TagImage("", "G", 26);
    std::memset(&image[kSongTitleOffset], 'S',
                kTitleFieldWidth);  // runs straight into the game title
    EXPECT_EQ(ComposeTitle(kMin, true, image.data()), std::string(32, 'S') + " (G) - Lumivox");
}

TEST(AboutText, NamesTheLibraryOrFallsBackToStockWording) {
    EXPECT_EQ(ComposeAboutText("", ""),
              "Lumivox\r\nVersion 2.8.0\r\n\r\nSNESAPU.DLL\r\nVersion 2.0 compatible");
    EXPECT_EQ(ComposeAboutText("Our APU", "1.2"),
              "Lumivox\r\nVersion 2.8.0\r\n\r\nOur APU\r\nVersion 1.2");
}

}  // namespace
