#include "files/open_dialog_and_drops.h"

#include <commdlg.h>

#include <string>

#include "app/toolkit/globals.h"
#include "app/toolkit/main_window.h"
#include "app/toolkit/window_main.h"
#include "files/core/dropped_items.h"
#include "files/core/list_edits.h"
#include "files/core/list_item_title.h"
#include "files/core/spc_image.h"
#include "files/file_name_dialog.h"
#include "files/file_title.h"
#include "files/play_list.h"
#include "files/play_list_boxes.h"
#include "files/spc_file.h"
#include "settings/update_controls.h"

namespace {

constexpr char kWrongFileTypeMessage[] = "Can't open file !\r\nWrong file type !";

// Four pairs of description and patterns, each string ending in a zero byte, and one
// more zero byte after the last (the literal's own).
constexpr char kOpenFilter[] =
    "All supported types     \0"
    "*.spc;*.sp0;*.sp1;*.sp2;*.sp3;*.sp4;*.sp5;*.sp6;*.sp7;*.sp8;*.sp9;*.lst\0"
    "SNES SPC700 music file (*.spc)       \0"
    "*.spc;*.sp0;*.sp1;*.sp2;*.sp3;*.sp4;*.sp5;*.sp6;*.sp7;*.sp8;*.sp9\0"
    "Play list file (*.lst) \0"
    "*.lst\0"
    "All files       \0"
    "*.*\0";
static_assert(sizeof kOpenFilter == 253, "filter layout");

HWND SortListHandle() {
    return MainObject->SortList.Handle();
}

void CollectForSorting(const std::string& path) {
    SendMessageA(SortListHandle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(path.c_str()));
}

// The SPC files directly inside a folder; subfolders and list files are passed over.
void CollectFolder(const std::string& folder) {
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA(FolderSearchPattern(folder).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string path = FolderEntryPath(folder, found.cFileName);
        if (!path.empty() && ClassifyFile(path.c_str()) == KindSpc) CollectForSorting(path);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

std::string SortedPath(int32_t entry) {
    char path[kPathBufferSize] = {};
    const LRESULT length = SendMessageA(SortListHandle(), LB_GETTEXTLEN, entry, 0);
    if (length == LB_ERR || length >= static_cast<LRESULT>(sizeof path)) return {};
    SendMessageA(SortListHandle(), LB_GETTEXT, entry, reinterpret_cast<LPARAM>(path));
    return path;
}

// False when the file cannot be opened: it is skipped without a message.
bool ReadTitle(const std::string& path, std::string* title) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    uint8_t head[kTitleHeadSize] = {};
    DWORD got = 0;
    ReadFile(file, head, sizeof head, &got, nullptr);
    *title = ListTitleOfHead(head, FileTitle(path.c_str()).c_str());
    CloseHandle(file);
    return true;
}

// Adds what SortList collected, in its order, where the button mode says.
void AddCollected() {
    const int32_t collected =
        static_cast<int32_t>(SendMessageA(SortListHandle(), LB_GETCOUNT, 0, 0));
    const ListRedrawPause quiet;
    DropPlacement placement(AltButtons != 0, SelectedItem(), ListCount());
    for (int32_t k = 0; k < collected && placement.HasRoom(); ++k) {
        const std::string path = SortedPath(k);
        std::string title;
        if (path.empty() || !ReadTitle(path, &title)) continue;
        PutItem(placement.NextInsertIndex(), path, title);
        placement.ItemAdded();
    }
    if (collected > 0) SendMessageA(SortListHandle(), LB_RESETCONTENT, 0, 0);
    if (placement.SelectionAfter() != kNoItem) SelectItem(placement.SelectionAfter());
}

}  // namespace

void OpenFileDialog() {
    char name[kPathBufferSize];
    if (!AskFileName(FileDialogKind::Open,
                     {kOpenFilter, "Open file ...", nullptr, OFN_FILEMUSTEXIST}, name))
        return;
    switch (ClassifyFile(name)) {
    case KindSpc: OpenSpc(name); break;
    case KindList: LoadListFile(name, true); break;
    default: ShowWarning(kWrongFileTypeMessage); break;
    }
}

LRESULT DropFiles(HDROP drop) {
    SendMessageA(SortListHandle(), LB_RESETCONTENT, 0, 0);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const bool shiftHeld = (keys[VK_SHIFT] & 0x80) != 0;

    const UINT dropped = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < dropped; ++i) {
        char path[kPathBufferSize] = {};
        // A longer name would arrive cut short and name another file: pass it over.
        if (DragQueryFileA(drop, i, nullptr, 0) >= sizeof path) continue;
        DragQueryFileA(drop, i, path, sizeof path);
        switch (ActionForDropped(ClassifyFile(path), dropped, shiftHeld)) {
        case DropAction::PlayNow: OpenSpc(path); break;
        case DropAction::Collect: CollectForSorting(path); break;
        case DropAction::LoadList: LoadListFile(path, true); break;
        case DropAction::SearchFolder: CollectFolder(path); break;
        case DropAction::Ignore: break;
        }
    }
    AddCollected();
    DragFinish(drop);
    UpdateControls();
    return 0;
}
