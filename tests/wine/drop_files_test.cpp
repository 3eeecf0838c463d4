// Files and folders dropped on the main window, delivered as real WM_DROPFILES handles.
#include <windows.h>

#include "app/toolkit/globals.h"
#include "files/core/list_file.h"
#include "files/play_list_boxes.h"
#include "play_list_fixture.h"

namespace {

class DropFilesTest : public PlayListTest {
protected:
    LRESULT Drop(const std::vector<std::string>& paths) {
        return SendMessageA(MainHandle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(paths)),
                            0);
    }
    std::string Folder(const std::string& name) {
        const std::string path = TempPath(name);
        CreateDirectoryA(path.c_str(), nullptr);
        return path;
    }
};

TEST_F(DropFilesTest, FilesLandInAlphabeticalOrderIgnoringCaseAndTheLastIsSelected) {
    FillList(2);
    const std::string b = MakeSpc("b.spc", "Bee"), a = MakeSpc("A.spc"), c = MakeSpc("c.spc");
    EXPECT_EQ(Drop({b, a, c}), 0);
    EXPECT_EQ(Paths(), (Lines{"C:\\songs\\0.spc", "C:\\songs\\1.spc", a, b, c}));
    // Tagged files show their song title, the others their file name.
    EXPECT_EQ(Titles(), (Lines{"Song 0", "Song 1", "A.spc", "Bee", "c.spc"}));
    EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(Selected(), 4);
    EXPECT_FALSE(PlaybackState.DeviceOpen);  // a drop never starts playback
    EXPECT_EQ(SendMessageA(Main().SortList.Handle(), LB_GETCOUNT, 0, 0), 0);
}

TEST_F(DropFilesTest, AFolderGivesTheSpcFilesDirectlyInside) {
    const std::string folder = Folder("music");
    const std::string x = MakeSpc("music\\x.bin");
    WriteBytes(folder + "\\y.spc", "not a song at all, just text");
    MakeSpc("music\\.old.spc");
    MakeSpc("music\\w.sp3");
    Folder("music\\deeper");
    MakeSpc("music\\deeper\\z.spc");
    WriteBytes(folder + "\\list.lst", std::string(kListSignature) + std::string(4, '\0'));
    FillList(1);

    Drop({folder});
    EXPECT_EQ(Paths(), (Lines{"C:\\songs\\0.spc", folder + "\\w.sp3", x}));
    EXPECT_EQ(Titles(), (Lines{"Song 0", "w.sp3", "x.bin"}));

    ClearItems();
    Drop({folder + "\\"});  // a folder path with its backslash gets no second one
    EXPECT_EQ(Paths(), (Lines{folder + "\\w.sp3", x}));
}

TEST_F(DropFilesTest, ASingleListFileReplacesTheListAndOneAmongOthersIsIgnored) {
    const std::string song = MakeSpc("s.spc");
    const std::string list = TempPath("songs.lst");
    WriteBytes(list, [] {
        const std::vector<uint8_t> bytes =
            BuildListFile({{"C:\\one.spc", "One"}, {"C:\\two.spc", "Two"}});
        return std::string(bytes.begin(), bytes.end());
    }());
    FillList(3);
    Drop({list});
    EXPECT_EQ(Titles(), (Lines{"One", "Two"}));

    Drop({list, song});
    EXPECT_EQ(Titles(), (Lines{"One", "Two", "s.spc"}));
    EXPECT_FALSE(PlaybackState.DeviceOpen);
}

TEST_F(DropFilesTest, AddingStopsWhenTheListIsFull) {
    FillList(1020);
    std::vector<std::string> dropped;
    for (char name = 'j'; name >= 'a'; --name)
        dropped.push_back(MakeSpc(std::string(1, name) + ".spc"));
    Drop(dropped);
    ASSERT_EQ(ListCount(), MaxListItems);
    EXPECT_EQ(Titles().back(), "d.spc");
    EXPECT_EQ(Titles()[1020], "a.spc");
    EXPECT_EQ(Selected(), 1023);
}

TEST_F(DropFilesTest, TheAlternateModeInsertsBeforeTheSelection) {
    FillList(8);
    SelectItem(5);
    AltButtons = -1;
    Drop({MakeSpc("c.spc"), MakeSpc("a.spc"), MakeSpc("b.spc")});
    const Lines titles = Titles();
    ASSERT_EQ(titles.size(), 11u);
    EXPECT_EQ(Lines(titles.begin() + 4, titles.begin() + 9),
              (Lines{"Song 4", "a.spc", "b.spc", "c.spc", "Song 5"}));
    EXPECT_EQ(Selected(), 7);
    EXPECT_EQ(Paths().size(), 11u);
}

TEST_F(DropFilesTest, ShiftWithOneSpcFilePlaysItWithoutTouchingTheList) {
    FillList(2);
    SelectItem(1);
    const std::string song = MakeSpc("now.spc");
    HoldShift(true);
    Drop({song});
    EXPECT_EQ(Titles(), (Lines{"Song 0", "Song 1"}));
    EXPECT_EQ(std::string(CurrentPath), song);
    EXPECT_TRUE(PlaybackState.DeviceOpen);

    // With two files Shift changes nothing: both are added, none is played.
    PlaybackState.DeviceOpen = 0;
    std::memset(CurrentPath, 0, sizeof CurrentPath);
    Drop({MakeSpc("p.spc"), MakeSpc("q.spc")});
    EXPECT_EQ(Titles(), (Lines{"Song 0", "Song 1", "p.spc", "q.spc"}));
    EXPECT_STREQ(CurrentPath, "");
}

TEST_F(DropFilesTest, ADropThatAddsNothingLeavesTheSelection) {
    FillList(4);
    SelectItem(2);
    WriteBytes(TempPath("notes.txt"), "text");
    Drop({TempPath("notes.txt"), TempPath("missing.spc")});
    EXPECT_EQ(ListCount(), 4);
    EXPECT_EQ(Selected(), 2);
}

}  // namespace
