#include "files/play_list_boxes.h"

#include <windows.h>

#include "app/toolkit/globals.h"
#include "app/toolkit/window_main.h"

namespace {

HWND Titles() {
    return MainObject->PlayListBox.Handle();
}
HWND Paths() {
    return MainObject->PathList.Handle();
}
HWND Scratch() {
    return MainObject->ShuffleList.Handle();
}

LRESULT Send(HWND list, UINT message, WPARAM first, LPARAM second) {
    return SendMessageA(list, message, first, second);
}

int32_t ItemCount(HWND list) {
    const LRESULT count = Send(list, LB_GETCOUNT, 0, 0);
    return count == LB_ERR ? 0 : static_cast<int32_t>(count);
}

std::string ItemText(HWND list, int32_t index) {
    const LRESULT length = Send(list, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    Send(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(length));
    return text;
}

// Both lists take the item at the same index; -1 appends.
int32_t InsertText(HWND list, int32_t index, const std::string& text) {
    return static_cast<int32_t>(
        Send(list, LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text.c_str())));
}

}  // namespace

int32_t ListCount() {
    return ItemCount(Titles());
}

int32_t SelectedItem() {
    const LRESULT selected = Send(Titles(), LB_GETCURSEL, 0, 0);
    return selected == LB_ERR ? kNoItem : static_cast<int32_t>(selected);
}

void SelectItem(int32_t index) {
    Send(Titles(), LB_SETCURSEL, index, 0);
}

std::string ItemPath(int32_t index) {
    return ItemText(Paths(), index);
}

std::string ItemTitle(int32_t index) {
    return ItemText(Titles(), index);
}

void PutItem(int32_t index, const std::string& path, const std::string& title) {
    if (index < 0 || index >= ListCount()) index = -1;
    const int32_t pathAt = InsertText(Paths(), index, path);
    if (pathAt < 0) return;
    const int32_t at = InsertText(Titles(), index, title);
    if (at < 0) {
        Send(Paths(), LB_DELETESTRING, pathAt, 0);  // the lists never differ in length
        return;
    }
    Send(Titles(), LB_SETITEMDATA, at, 0);  // never with -1: that would mark every item
}

void DeleteItem(int32_t index) {
    Send(Paths(), LB_DELETESTRING, index, 0);
    Send(Titles(), LB_DELETESTRING, index, 0);
}

void ClearItems() {
    Send(Paths(), LB_RESETCONTENT, 0, 0);
    Send(Titles(), LB_RESETCONTENT, 0, 0);
}

int32_t FirstVisibleRow() {
    return static_cast<int32_t>(Send(Titles(), LB_GETTOPINDEX, 0, 0));
}

void ScrollToRow(int32_t row) {
    Send(Titles(), LB_SETTOPINDEX, row, 0);
}

ListRedrawPause::ListRedrawPause() {
    Send(Titles(), WM_SETREDRAW, FALSE, 0);
}

ListRedrawPause::~ListRedrawPause() {
    Send(Titles(), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(Titles(), nullptr, TRUE);
}

int32_t ListBoxMarks::Count() const {
    return ListCount();
}

bool ListBoxMarks::Played(int32_t index) const {
    return Send(Titles(), LB_GETITEMDATA, index, 0) == 1;
}

void ListBoxMarks::SetPlayed(int32_t index, bool played) {
    Send(Titles(), LB_SETITEMDATA, index, played ? 1 : 0);
}

void ListBoxMarks::ClearScratch() {
    Send(Scratch(), LB_RESETCONTENT, 0, 0);
}

void ListBoxMarks::AddScratch(int32_t index) {
    const int32_t entry = InsertText(Scratch(), -1, "TEMP");
    Send(Scratch(), LB_SETITEMDATA, entry, index);
}

int32_t ListBoxMarks::ScratchCount() const {
    return ItemCount(Scratch());
}

int32_t ListBoxMarks::ScratchAt(int32_t entry) const {
    return static_cast<int32_t>(Send(Scratch(), LB_GETITEMDATA, entry, 0));
}
