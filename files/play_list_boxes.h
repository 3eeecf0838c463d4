// The play list lives only in the main window's list boxes: PathList holds each item's
// path, PlayListBox its display title with the item's Played mark as its data. Every
// change goes through here, so the two always hold the same items at the same indexes.
#pragma once
#include <cstdint>
#include <string>

#include "files/core/list_edits.h"
#include "files/core/play_list_model.h"

int32_t ListCount();
// kNoItem when nothing is selected.
int32_t SelectedItem();
// kNoItem clears the selection.
void SelectItem(int32_t index);
std::string ItemPath(int32_t index);
std::string ItemTitle(int32_t index);
// Puts a new item at index (kNoItem or the count appends) with its Played mark clear.
void PutItem(int32_t index, const std::string& path, const std::string& title);
void DeleteItem(int32_t index);
void ClearItems();
int32_t FirstVisibleRow();
void ScrollToRow(int32_t row);

// While one lives, PlayListBox is not redrawn item by item: loading a long list or a
// large drop then takes a moment instead of seconds. It repaints once at the end.
class ListRedrawPause {
public:
    ListRedrawPause();
    ~ListRedrawPause();
    ListRedrawPause(const ListRedrawPause&) = delete;
    ListRedrawPause& operator=(const ListRedrawPause&) = delete;
};

// The Played marks of PlayListBox and the ShuffleList scratch list, for the order rules.
class ListBoxMarks final : public PlayListMarks {
public:
    int32_t Count() const override;
    bool Played(int32_t index) const override;
    void SetPlayed(int32_t index, bool played) override;
    void ClearScratch() override;
    void AddScratch(int32_t index) override;
    int32_t ScratchCount() const override;
    int32_t ScratchAt(int32_t entry) const override;
};
