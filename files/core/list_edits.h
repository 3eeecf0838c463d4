// Where the play list's edits put items and what they select afterwards, worked out
// from the selection, the count and the first visible row alone.
#pragma once
#include <cstdint>

#include "files/core/play_list_model.h"

constexpr int32_t kNoItem = -1;

enum : int {
    kAddByButton = 0,  // the Append button: inserts in the alternate button mode
    kAddAppend = 1,
    kAddInsert = 2,
};

// Where AddToList puts the current file; the new item is selected there. An insert
// goes before the selected item; with an empty list, or with nothing selected, the
// file is appended instead.
int32_t AddPosition(int mode, bool altButtons, int32_t selected, int32_t count);

struct RemovalView {
    int32_t firstVisible;  // the row to scroll to; negative keeps the scroll as it is
    int32_t selection;     // kNoItem once the list is empty
};
// RemoveSelected: a scrolled view keeps the last ten items in sight, and the selection
// stays at the same index or falls back to the new last item. count is before removal.
RemovalView ViewAfterRemoval(int32_t selected, int32_t firstVisible, int32_t count);

// MoveUp (step -1) and MoveDown (+1): the index the selected item moves to, or kNoItem
// when nothing is selected or it would leave the list.
int32_t MoveTarget(int32_t selected, int32_t count, int32_t step);

// Where the files of one drop go, one after another. In the alternate button mode a
// non-empty list receives them before the selected item, in sorted order; otherwise
// they are appended. Adding stops once the list is full.
class DropPlacement {
public:
    DropPlacement(bool altButtons, int32_t selected, int32_t count);
    bool HasRoom() const { return count_ < MaxListItems; }
    // kNoItem when the next file is appended.
    int32_t NextInsertIndex() const;
    void ItemAdded();
    // The last item added, to be selected; kNoItem when the drop added nothing.
    int32_t SelectionAfter() const;

private:
    bool insert_;
    int32_t selected_;
    int32_t count_;
    int32_t added_ = 0;
};
