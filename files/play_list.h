// The play list, held in the main window's list boxes: its edits, playing an item, what
// follows an ended item, and the list file on disk.
#pragma once
#include <cstdint>

#include "files/core/list_edits.h"

// Adds the current file to the list; mode is kAddByButton, kAddAppend or kAddInsert.
void AddToList(int mode);
void RemoveSelected();
void ClearList();
void MoveUp();
void MoveDown();
constexpr int32_t kSelectedItem = -1;
// index kSelectedItem is the selected item; mark lets the play order reset the other items' marks.
void PlayListItem(int32_t index, bool mark);
// Picks what follows an ended item by the play order; the transport calls it.
void AdvanceList();

// Replaces the list with a list file's items. A file that cannot be read or is not a
// list file leaves the list as it was. refresh: UpdateControls runs afterwards either
// way (start-up leaves it for later).
void LoadListFile(const char* path, bool refresh);
// Writes the list as a list file; a file that cannot be written is skipped silently.
void SaveListFile(const char* path);
// Asks for a list file name and saves the list there.
void SaveListDialog();

// The saved list in the program folder, loaded at start-up and written at shutdown.
constexpr char kSavedListName[] = "Kestrel.stk";
