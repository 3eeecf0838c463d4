// The play list, held in the main window's list boxes, and what follows an ended item.
#pragma once
#include <cstdint>

enum : int {
    kAddByButton = 0,  // the Append button: inserts in the alternate button mode, else appends
    kAddAppend = 1,
    kAddInsert = 2,
};
// Adds the current file to the list.
void AddToList(int mode);
void RemoveSelected();
void ClearList();
void MoveUp();
void MoveDown();
constexpr int32_t kSelectedItem = -1;
// index kSelectedItem is the selected item; mark lets the play order reset the other items' marks.
void PlayListItem(int32_t index, bool mark);
// Asks for a list file name and saves the list there.
void SaveListDialog();
// Picks what follows an ended item by the play order; the transport calls it.
void AdvanceList();
