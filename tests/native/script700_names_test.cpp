// Script700 file names: the companion candidates of an SPC path and the names a running
// script may ask for.
#include <gtest/gtest.h>

#include <string>

#include "emu/core/script700_names.h"

namespace {

TEST(Script700Names, CandidatesInOrderAndLetterCase) {
    const struct {
        const char* spcPath;
        std::array<std::string, 4> candidates;
    } cases[] = {
        {"C:\\m\\song.spc",
         {"C:\\m\\song.700", "C:\\m\\65816.700", "C:\\m\\song.7se", "C:\\m\\65816.7SE"}},
        // No dot: the whole path is the stem.
        {"C:\\m\\song", {"C:\\m\\song700", "C:\\m\\65816.700", "C:\\m\\song7se", "C:\\m\\65816.7SE"}},
        // The last dot of the whole path counts, even in a folder name.
        {"C:\\my.dir\\song",
         {"C:\\my.700", "C:\\my.dir\\65816.700", "C:\\my.7se", "C:\\my.dir\\65816.7SE"}},
        {"C:\\m\\a.b.sp3",
         {"C:\\m\\a.b.700", "C:\\m\\65816.700", "C:\\m\\a.b.7se", "C:\\m\\65816.7SE"}},
        // No backslash: the whole path is the folder.
        {"song.spc", {"song.700", "song.spc65816.700", "song.7se", "song.spc65816.7SE"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Script700Candidates(c.spcPath), c.candidates) << c.spcPath;
}

TEST(Script700Names, PathsAreScannedToTheirFirst260Characters) {
    // 262 characters: the last dot (index 260) lies beyond the scan, the one before counts.
    const std::string folder = "C:\\" + std::string(250, 'f') + "\\";  // 254 characters
    const std::string path = folder + "song.x" + ".y";
    const auto candidates = Script700Candidates(path.c_str());
    EXPECT_EQ(candidates[0], folder + "song.700");
    EXPECT_EQ(candidates[1], folder + "65816.700");
    EXPECT_EQ(Script700FolderOf(path.c_str()), folder);

    const std::string deep = "C:\\" + std::string(258, 'd') + "\\x";  // backslash at 261
    EXPECT_EQ(Script700FolderOf(deep.c_str()), "C:\\");
}

TEST(Script700Names, FolderOfTheCurrentFile) {
    EXPECT_EQ(Script700FolderOf("C:\\m\\song.spc"), "C:\\m\\");
    EXPECT_EQ(Script700FolderOf("C:\\my.dir\\song"), "C:\\my.dir\\");
    EXPECT_EQ(Script700FolderOf("song.spc"), "song.spc");
    EXPECT_EQ(Script700FolderOf(""), "");
}

TEST(Script700Names, OnlyNamesInsideTheSongsFolderAreSafe) {
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"next.700", true},
        {"sub\\next.700", true},
        {"sub/next.700", true},
        {".\\next.700", true},
        {"..next.700", true},  // a name that merely starts with dots
        {"next..700", true},
        {"..\\secret", false},
        {"../secret", false},
        {"sub\\..\\..\\secret", false},
        {"sub\\..", false},
        {"..", false},
        {"...\\secret", false},
        {".. \\secret", false},
        {"\\secret", false},
        {"/secret", false},
        {"\\\\server\\share\\secret", false},
        {"C:\\secret", false},
        {"C:secret", false},
        {"next.700:stream", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSafeScript700Name(c.name), c.safe) << c.name;
}

}  // namespace
