// List files between the disk and the real list boxes.
#include <windows.h>

#include <fstream>
#include <sstream>

#include "files/core/list_file.h"
#include "files/play_list.h"
#include "files/play_list_boxes.h"
#include "play_list_fixture.h"

namespace {

class ListFileIoTest : public PlayListTest {
protected:
    std::string WriteList(const std::vector<ListItemText>& items,
                          const std::string& name = "in.lst") {
        const std::vector<uint8_t> bytes = BuildListFile(items);
        WriteBytes(TempPath(name), std::string(bytes.begin(), bytes.end()));
        return TempPath(name);
    }
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
};

TEST_F(ListFileIoTest, SavingWhatWasLoadedGivesTheSameBytes) {
    const std::string longPath = "C:\\" + std::string(257, 'p');
    const std::string longTitle(32, 't');
    const std::string in =
        WriteList({{"C:\\a.spc", "Alpha"}, {longPath, longTitle}, {"D:\\x y\\b.sp1", ""}});
    LoadListFile(in.c_str(), true);
    EXPECT_EQ(Titles(), (Lines{"Alpha", longTitle, ""}));
    EXPECT_EQ(Paths(), (Lines{"C:\\a.spc", longPath, "D:\\x y\\b.sp1"}));
    EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 0}));

    const std::string out = TempPath("out.lst");
    SaveListFile(out.c_str());
    EXPECT_EQ(ReadAll(out), ReadAll(in));
    EXPECT_EQ(ReadAll(out).size(), 33u + 292u * 3);

    ClearItems();
    SaveListFile(out.c_str());  // an existing file is emptied first
    EXPECT_EQ(ReadAll(out).size(), 33u);
}

TEST_F(ListFileIoTest, ALongListLoadsItsFirst1024Items) {
    std::vector<ListItemText> items;
    for (int i = 0; i < 2000; ++i)
        items.push_back({"C:\\" + std::to_string(i) + ".spc", std::to_string(i)});
    LoadListFile(WriteList(items).c_str(), false);
    ASSERT_EQ(ListCount(), MaxListItems);
    EXPECT_EQ(Titles().back(), "1023");
    const std::string out = TempPath("out.lst");
    SaveListFile(out.c_str());
    const std::string saved = ReadAll(out);
    EXPECT_EQ(saved.size(), 33u + 292u * 1024);
    EXPECT_EQ(saved.substr(29, 4), std::string("\x00\x04\x00\x00", 4));
}

TEST_F(ListFileIoTest, ForeignMissingOrCutFiles) {
    FillList(2);
    std::string bytes = ReadAll(WriteList({{"C:\\a.spc", "Alpha"}, {"C:\\b.spc", "Beta"}}));
    std::string other = bytes;
    other[28] = '1';  // v1.1
    WriteBytes(TempPath("other.lst"), other);
    LoadListFile(TempPath("other.lst").c_str(), true);
    LoadListFile(TempPath("missing.lst").c_str(), true);
    EXPECT_EQ(Titles(), (Lines{"Song 0", "Song 1"}));

    WriteBytes(TempPath("cut.lst"), bytes.substr(0, 33 + 292 + 100));
    LoadListFile(TempPath("cut.lst").c_str(), true);
    EXPECT_EQ(Titles(), (Lines{"Alpha"}));
    EXPECT_EQ(Paths(), (Lines{"C:\\a.spc"}));

    std::string negative = bytes;
    negative.replace(29, 4, std::string("\xff\xff\xff\xff", 4));
    WriteBytes(TempPath("negative.lst"), negative);
    LoadListFile(TempPath("negative.lst").c_str(), true);
    EXPECT_EQ(ListCount(), 0);
}

TEST_F(ListFileIoTest, RefreshingAfterALoadSelectsTheFirstItem) {
    const std::string list = WriteList({{"C:\\a.spc", "Alpha"}, {"C:\\b.spc", "Beta"}});
    LoadListFile(list.c_str(), false);  // as start-up does: the refresh comes later
    EXPECT_EQ(Selected(), kNoItem);
    LoadListFile(list.c_str(), true);
    EXPECT_EQ(Selected(), 0);
}

}  // namespace
