// The play list's operations on the real list boxes: adding the current file, removing
// with the scroll rule, moving, playing an item and what follows when one ends.
#include <windows.h>

#include <cstring>
#include <set>

#include "app/core/command_ids.h"
#include "app/core/random_draw.h"
#include "app/toolkit/globals.h"
#include "emu/snesapu_table.h"
#include "files/core/play_order.h"
#include "files/play_list.h"
#include "files/play_list_boxes.h"
#include "play_list_fixture.h"
#include "playback/transport.h"
#include "settings/core/settings.h"

namespace {

class PlayListOpsTest : public PlayListTest {
protected:
    // The current file as OpenSpc leaves it, without playing it.
    void LoadCurrent(const char* path, const char* songTitle) {
        FileLoaded = -1;
        std::memset(CurrentPath, 0, sizeof CurrentPath);
        std::strcpy(CurrentPath, path);
        std::memset(SpcImage.SongTitle, 0, sizeof SpcImage.SongTitle);
        std::strncpy(SpcImage.SongTitle, songTitle, sizeof SpcImage.SongTitle);
        SpcImage.TagFlag = kId666TagFlag;
        SpcImage.TitleFromFileName = 0;
    }
    void Command(uint32_t id) { SendMessageA(MainHandle(), WM_COMMAND, id, 0); }
    // Three playable files a.spc, b.spc, c.spc as items 0 to 2.
    void FillPlayable(int count) {
        for (int i = 0; i < count; ++i) {
            const std::string name = std::string(1, static_cast<char>('a' + i)) + ".spc";
            PutItem(kNoItem, MakeSpc(name), name);
        }
    }
    // The user starts `first` (with marking), then `steps` items end one after another.
    Lines Following(uint32_t order, int first, int steps) {
        Settings.PLAYTYPE = order;
        PlayListItem(first, true);
        Lines played;
        for (int i = 0; i < steps; ++i) {
            AdvanceList();
            played.push_back(PlayingName());
        }
        return played;
    }
};

TEST_F(PlayListOpsTest, AppendAndInsertPlaceTheCurrentFileAndSelectIt) {
    LoadCurrent("C:\\music\\first.spc", "First Song");
    AddToList(kAddInsert);  // nothing to insert before: appended
    EXPECT_EQ(Titles(), (Lines{"First Song"}));
    EXPECT_EQ(Selected(), 0);
    ClearList();
    AddToList(kAddAppend);
    EXPECT_EQ(Selected(), 0);

    FillList(4);  // items 1 to 4
    SelectItem(3);
    LoadCurrent("C:\\music\\a-name-longer-than-thirty-two-bytes.spc", "");
    SpcImage.TitleFromFileName = 1;
    AddToList(kAddInsert);
    EXPECT_EQ(Titles(), (Lines{"First Song", "Song 0", "Song 1", "a-name-longer-than-thirty-two-by",
                               "Song 2", "Song 3"}));
    EXPECT_EQ(Paths()[3], "C:\\music\\a-name-longer-than-thirty-two-bytes.spc");
    EXPECT_EQ(Selected(), 3);

    AltButtons = -1;  // the button inserts in the alternate mode, appends otherwise
    LoadCurrent("C:\\b.spc", "Button");
    SelectItem(1);
    AddToList(kAddByButton);
    EXPECT_EQ(Titles()[1], "Button");
    AltButtons = 0;
    AddToList(kAddByButton);
    EXPECT_EQ(Titles().back(), "Button");
    EXPECT_EQ(Selected(), 7);
    EXPECT_EQ(Marks(), std::vector<int>(8, 0));
    EXPECT_EQ(Paths().size(), 8u);
}

TEST_F(PlayListOpsTest, AddingStopsAtTheCapacity) {
    FillList(MaxListItems);
    LoadCurrent("C:\\one-too-many.spc", "Extra");
    AddToList(kAddAppend);
    AddToList(kAddInsert);
    EXPECT_EQ(ListCount(), MaxListItems);
}

TEST_F(PlayListOpsTest, RemovingSelectsTheSameIndexOrTheNewLastItem) {
    FillList(5);
    SelectItem(4);
    RemoveSelected();
    EXPECT_EQ(Titles(), (Lines{"Song 0", "Song 1", "Song 2", "Song 3"}));
    EXPECT_EQ(Selected(), 3);
    SelectItem(1);
    RemoveSelected();
    EXPECT_EQ(Titles(), (Lines{"Song 0", "Song 2", "Song 3"}));
    EXPECT_EQ(Paths(), (Lines{"C:\\songs\\0.spc", "C:\\songs\\2.spc", "C:\\songs\\3.spc"}));
    EXPECT_EQ(Selected(), 1);

    ClearList();
    FillList(1);
    SelectItem(0);
    RemoveSelected();
    EXPECT_EQ(ListCount(), 0);
    EXPECT_EQ(Selected(), kNoItem);
}

TEST_F(PlayListOpsTest, RemovingNearTheEndKeepsTheLastTenInView) {
    FillList(25);
    ScrollToRow(20);  // the control stops where its last page is full
    SelectItem(22);
    ScrollToRow(20);
    ASSERT_GT(FirstVisibleRow(), 14);
    RemoveSelected();
    EXPECT_EQ(FirstVisibleRow(), 14);
    EXPECT_EQ(Selected(), 22);
}

TEST_F(PlayListOpsTest, MovesSwapWithTheNeighbourAndClearTheMovedMark) {
    FillList(3);
    for (int i = 0; i < 3; ++i) Main().PlayListBox.SendMessage(LB_SETITEMDATA, i, 1);
    SelectItem(1);
    MoveUp();
    EXPECT_EQ(Titles(), (Lines{"Song 1", "Song 0", "Song 2"}));
    EXPECT_EQ(Paths(), (Lines{"C:\\songs\\1.spc", "C:\\songs\\0.spc", "C:\\songs\\2.spc"}));
    EXPECT_EQ(Marks(), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(Selected(), 0);
    MoveUp();  // already first
    EXPECT_EQ(Titles()[0], "Song 1");
    SelectItem(2);
    MoveDown();  // already last
    EXPECT_EQ(Selected(), 2);
    SelectItem(0);
    MoveDown();
    EXPECT_EQ(Titles(), (Lines{"Song 0", "Song 1", "Song 2"}));
    EXPECT_EQ(Selected(), 1);
}

TEST_F(PlayListOpsTest, PlayingAnItemLeavesTheSelectionAndMarksByOrder) {
    FillPlayable(4);
    SelectItem(3);
    Settings.PLAYTYPE = OrderDown;
    PlayListItem(2, true);
    EXPECT_EQ(PlayingName(), "c.spc");
    EXPECT_TRUE(PlaybackState.DeviceOpen);
    EXPECT_EQ(Selected(), 3);
    EXPECT_EQ(Marks(), (std::vector<int>{1, 1, 1, 0}));

    Command(kCmdPlaySelected);
    EXPECT_EQ(PlayingName(), "d.spc");
    EXPECT_EQ(Marks(), (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(PlayListOpsTest, AGoneFileIsReportedAndStaysMarked) {
    FillList(2);
    PlayListItem(1, true);
    EXPECT_EQ(messages, (Lines{"Error ! File not found !!!"}));
    EXPECT_EQ(ListCount(), 2);
    EXPECT_EQ(Marks()[1], 1);
}

TEST_F(PlayListOpsTest, OrdersPickTheNextItemWhenOneEnds) {
    FillPlayable(3);
    EXPECT_EQ(Following(OrderDown, 1, 5), (Lines{"c.spc", "a.spc", "b.spc", "c.spc", "a.spc"}));
    EXPECT_EQ(Following(OrderUp, 1, 5), (Lines{"a.spc", "c.spc", "b.spc", "a.spc", "c.spc"}));

    SeedRandom(5);
    const Lines shuffled = Following(OrderShuffle, 0, 2 + 3 * 3);
    for (size_t pass = 2; pass < shuffled.size(); pass += 3)
        EXPECT_EQ(
            std::set<std::string>(shuffled.begin() + pass, shuffled.begin() + pass + 3).size(), 3u);
    EXPECT_EQ(std::set<std::string>(shuffled.begin(), shuffled.begin() + 2),
              (std::set<std::string>{"b.spc", "c.spc"}));
    EXPECT_EQ(SendMessageA(Main().ShuffleList.Handle(), LB_GETCOUNT, 0, 0), 0);

    const Lines random = Following(OrderRandom, 0, 60);
    int repeats = 0;
    for (size_t i = 1; i < random.size(); ++i) repeats += random[i] == random[i - 1];
    EXPECT_GT(repeats, 0);

    // A moved item is played again in this pass.
    Settings.PLAYTYPE = OrderDown;
    PlayListItem(2, true);
    SelectItem(0);
    MoveDown();
    AdvanceList();
    EXPECT_EQ(PlayingName(), "a.spc");
}

TEST_F(PlayListOpsTest, TheEndOfAnItemStartsTheNextOne) {
    FillPlayable(2);
    Settings.PLAYTYPE = OrderDown;
    PlayListItem(0, true);
    ASSERT_EQ(PlayingName(), "a.spc");
    *SnesApu.Tick = PlaybackState.EndTick;  // the buffer pump's end test at the end tick
    CheckEndOfItem(0);
    EXPECT_EQ(PlayingName(), "b.spc");
    EXPECT_EQ(Marks(), (std::vector<int>{1, 1}));
}

TEST_F(PlayListOpsTest, OneItemRepeatsAndAnEmptyListStops) {
    FillPlayable(1);
    EXPECT_EQ(Following(OrderDown, 0, 2), (Lines{"a.spc", "a.spc"}));
    ClearList();
    EXPECT_TRUE(PlaybackState.DeviceOpen);  // clearing does not stop playback
    AdvanceList();
    EXPECT_FALSE(PlaybackState.DeviceOpen);
}

TEST_F(PlayListOpsTest, RandomCommandPlaysSomeItemWithMarking) {
    FillPlayable(3);
    SeedRandom(11);
    std::set<std::string> played;
    Settings.PLAYTYPE = OrderShuffle;
    for (int i = 0; i < 30; ++i) {
        Command(kCmdPlayRandom);
        played.insert(PlayingName());
        int marked = 0;
        for (int mark : Marks()) marked += mark;
        EXPECT_EQ(marked, 1);
    }
    EXPECT_EQ(played.size(), 3u);
    ClearList();
    PlaybackState.DeviceOpen = 0;
    Command(kCmdPlayRandom);
    EXPECT_FALSE(PlaybackState.DeviceOpen);
}

TEST_F(PlayListOpsTest, ListCommandsAndButtonsReachTheirOperations) {
    FillList(3);
    SelectItem(1);
    Command(kCmdMoveDown);
    EXPECT_EQ(Titles(), (Lines{"Song 0", "Song 2", "Song 1"}));
    SendMessageA(MainHandle(), WM_COMMAND, MAKEWPARAM(kUpButtonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Main().UpButton.Handle()));
    EXPECT_EQ(Titles(), (Lines{"Song 0", "Song 1", "Song 2"}));
    Command(kCmdRemove);
    EXPECT_EQ(Titles(), (Lines{"Song 0", "Song 2"}));
    SendMessageA(MainHandle(), WM_COMMAND, MAKEWPARAM(kClearButtonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Main().ClearButton.Handle()));
    EXPECT_EQ(ListCount(), 0);
    EXPECT_EQ(Paths().size(), 0u);
}

}  // namespace
