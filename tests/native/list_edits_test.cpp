// Where the play list's edits and drops put items, what they select, and which dropped
// names reach the list.
#include "files/core/list_edits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/core/dropped_items.h"
#include "files/core/list_item_title.h"

namespace {

TEST(ListEdits, AddPositionByModeAndSelection) {
    const struct {
        int mode;
        bool alt;
        int32_t selected, count, position;
    } cases[] = {
        {kAddAppend, false, kNoItem, 0, 0},  {kAddInsert, false, kNoItem, 0, 0},
        {kAddByButton, true, kNoItem, 0, 0}, {kAddAppend, true, 3, 6, 6},
        {kAddInsert, false, 3, 6, 3},        {kAddByButton, false, 3, 6, 6},
        {kAddByButton, true, 3, 6, 3},       {kAddInsert, false, kNoItem, 6, 6},
        {kAddInsert, false, 0, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddPosition(c.mode, c.alt, c.selected, c.count), c.position)
            << c.mode << " " << c.alt << " " << c.selected << " " << c.count;
}

TEST(ListEdits, RemovalKeepsTheLastTenInViewAndTheSelectionInTheList) {
    const struct {
        int32_t selected, firstVisible, count;
        RemovalView view;
    } cases[] = {
        {4, 0, 5, {0, 3}},        // the last of five: the new last item
        {0, 0, 1, {0, kNoItem}},  // the only item: nothing left to select
        {2, 0, 5, {0, 2}},
        {22, 20, 25, {14, 22}},  // scrolled near the end: rows 14 to 23 stay in view
        {24, 20, 25, {14, 23}},
        {5, 10, 25, {10, 5}},  // fifteen rows below the top: the scroll stays
        {9, 14, 25, {14, 9}},  // exactly eleven: the scroll stays
        {3, 2, 8, {-3, 3}},    // too few items to fill the view: left as it falls
    };
    for (const auto& c : cases) {
        const RemovalView view = ViewAfterRemoval(c.selected, c.firstVisible, c.count);
        EXPECT_EQ(view.firstVisible, c.view.firstVisible) << c.selected << "/" << c.count;
        EXPECT_EQ(view.selection, c.view.selection) << c.selected << "/" << c.count;
    }
}

TEST(ListEdits, MovesStayInsideTheList) {
    EXPECT_EQ(MoveTarget(3, 5, -1), 2);
    EXPECT_EQ(MoveTarget(3, 5, +1), 4);
    EXPECT_EQ(MoveTarget(0, 5, -1), kNoItem);
    EXPECT_EQ(MoveTarget(4, 5, +1), kNoItem);
    EXPECT_EQ(MoveTarget(kNoItem, 5, +1), kNoItem);
    EXPECT_EQ(MoveTarget(0, 1, +1), kNoItem);
}

// The indexes a drop of `files` uses, with kNoItem for an append.
std::vector<int32_t> DropIndexes(DropPlacement& placement, int files) {
    std::vector<int32_t> indexes;
    for (int k = 0; k < files && placement.HasRoom(); ++k) {
        indexes.push_back(placement.NextInsertIndex());
        placement.ItemAdded();
    }
    return indexes;
}

TEST(ListEdits, DropsAppendOrInsertBeforeTheSelectionUntilTheListIsFull) {
    DropPlacement inserting(true, 5, 10);
    EXPECT_EQ(DropIndexes(inserting, 3), (std::vector<int32_t>{5, 6, 7}));
    EXPECT_EQ(inserting.SelectionAfter(), 7);

    DropPlacement appending(false, 5, 10);
    EXPECT_EQ(DropIndexes(appending, 3), (std::vector<int32_t>(3, kNoItem)));
    EXPECT_EQ(appending.SelectionAfter(), 12);

    DropPlacement intoEmpty(true, kNoItem, 0);  // nothing to insert before
    EXPECT_EQ(DropIndexes(intoEmpty, 2), (std::vector<int32_t>(2, kNoItem)));
    EXPECT_EQ(intoEmpty.SelectionAfter(), 1);

    DropPlacement nearlyFull(false, 0, 1020);
    EXPECT_EQ(DropIndexes(nearlyFull, 10).size(), 4u);
    EXPECT_FALSE(nearlyFull.HasRoom());
    EXPECT_EQ(nearlyFull.SelectionAfter(), 1023);

    DropPlacement full(true, 3, MaxListItems);
    EXPECT_TRUE(DropIndexes(full, 5).empty());
    EXPECT_EQ(full.SelectionAfter(), kNoItem);  // the selection stays where it was
}

TEST(DroppedItems, WhatEachDroppedNameDoes) {
    const struct {
        FileKind kind;
        uint32_t count;
        bool shift;
        DropAction action;
    } cases[] = {
        {KindSpc, 1, true, DropAction::PlayNow},
        {KindSpc, 1, false, DropAction::Collect},
        {KindSpc, 2, true, DropAction::Collect},
        {KindList, 1, false, DropAction::LoadList},
        {KindList, 1, true, DropAction::LoadList},
        {KindList, 3, false, DropAction::Ignore},
        {KindDirectory, 1, true, DropAction::SearchFolder},
        {KindDirectory, 4, false, DropAction::SearchFolder},
        {KindOther, 1, false, DropAction::Ignore},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ActionForDropped(c.kind, c.count, c.shift), c.action)
            << c.kind << " " << c.count << " " << c.shift;
}

TEST(DroppedItems, AFolderIsSearchedOneLevelDeepWithoutDotNames) {
    EXPECT_EQ(FolderSearchPattern("C:\\music"), "C:\\music\\*");
    EXPECT_EQ(FolderSearchPattern("C:\\"), "C:\\*");
    EXPECT_EQ(FolderEntryPath("C:\\music", "a.spc"), "C:\\music\\a.spc");
    EXPECT_EQ(FolderEntryPath("C:\\", "x.bin"), "C:\\x.bin");
    for (const char* skipped : {".", "..", ".old.spc", ".hidden"})
        EXPECT_EQ(FolderEntryPath("C:\\music", skipped), "") << skipped;

    const std::string folder = "C:\\" + std::string(200, 'f');  // 204 with its backslash
    EXPECT_EQ(FolderEntryPath(folder, std::string(55, 'n').c_str()).size(), 259u);
    EXPECT_EQ(FolderEntryPath(folder, std::string(56, 'n').c_str()), "");
}

TEST(ListTitles, SongTitleWhenTaggedElseTheFileTitle) {
    const std::string longName(40, 'f');
    SpcImageLayout image{};
    image.TagFlag = kId666TagFlag;
    std::memcpy(image.SongTitle, "Overworld", 9);
    EXPECT_EQ(ListTitleOfImage(image, "file.spc"), "Overworld");
    image.TitleFromFileName = 1;  // the song title came from the name: use the name
    EXPECT_EQ(ListTitleOfImage(image, longName.c_str()), longName.substr(0, 32));
    image.TitleFromFileName = 0;
    std::memset(image.SongTitle, 'S', sizeof image.SongTitle);  // full field, no terminator
    image.Artist[0] = 'A';
    EXPECT_EQ(ListTitleOfImage(image, "file.spc"), std::string(32, 'S'));
    image.TagFlag = 27;
    EXPECT_EQ(ListTitleOfImage(image, "file.spc"), "file.spc");

    uint8_t head[kTitleHeadSize] = {};
    EXPECT_EQ(kTitleHeadSize, 0x100u);
    std::memcpy(head + 0x2E, "Boss Battle", 11);
    head[0x23] = 26;
    EXPECT_EQ(ListTitleOfHead(head, "file.spc"), "Boss Battle");
    head[0x23] = 27;
    EXPECT_EQ(ListTitleOfHead(head, "file.spc"), "file.spc");
    head[0x23] = 26;
    head[0x2E] = 0;
    EXPECT_EQ(ListTitleOfHead(head, longName.c_str()), longName.substr(0, 32));
}

}  // namespace
