#include "files/play_list.h"

#include <windows.h>
#include <commdlg.h>

#include "app/core/random_draw.h"
#include "app/toolkit/globals.h"
#include "files/core/list_item_title.h"
#include "files/core/play_order.h"
#include "files/core/spc_image.h"
#include "files/file_name_dialog.h"
#include "files/file_title.h"
#include "files/play_list_boxes.h"
#include "files/spc_file.h"
#include "playback/transport.h"
#include "settings/core/settings.h"
#include "settings/update_controls.h"

namespace {

void MoveSelectedBy(int32_t step) {
    const int32_t from = SelectedItem();
    const int32_t to = MoveTarget(from, ListCount(), step);
    if (to == kNoItem) return;
    const std::string path = ItemPath(from);
    const std::string title = ItemTitle(from);
    SelectItem(to);
    DeleteItem(from);
    PutItem(to, path, title);  // comes back unplayed
    SelectItem(to);
    UpdateControls();
}

}  // namespace

void AddToList(int mode) {
    const int32_t count = ListCount();
    // The commands are offered only then; CurrentPath means nothing before a file is loaded.
    if (!FileLoaded || count >= MaxListItems) return;
    const int32_t at = AddPosition(mode, AltButtons != 0, SelectedItem(), count);
    PutItem(at, CurrentPath, ListTitleOfImage(SpcImage, FileTitle(CurrentPath).c_str()));
    SelectItem(at);
    UpdateControls();
}

void RemoveSelected() {
    const int32_t selected = SelectedItem();
    if (selected == kNoItem) return;
    const RemovalView view = ViewAfterRemoval(selected, FirstVisibleRow(), ListCount());
    DeleteItem(selected);
    if (view.firstVisible >= 0) ScrollToRow(view.firstVisible);
    SelectItem(view.selection);
    UpdateControls();
}

void ClearList() {
    ClearItems();
    UpdateControls();
}

void MoveUp() {
    MoveSelectedBy(-1);
}

void MoveDown() {
    MoveSelectedBy(+1);
}

void PlayListItem(int32_t index, bool mark) {
    const int32_t count = ListCount();
    if (count == 0) return;
    if (index == kSelectedItem) index = SelectedItem();
    if (index < 0 || index >= count) return;
    const std::string path = ItemPath(index);
    ListBoxMarks marks;
    MarkStartedItem(Settings.PLAYTYPE, index, mark, marks);
    OpenSpc(path.c_str());  // the selection stays where the user left it
}

void AdvanceList() {
    ListBoxMarks marks;
    const NextItem next = ChooseNextItem(Settings.PLAYTYPE, marks, RandomBelow);
    switch (next.action) {
    case AfterEnd::Stop: ClosePlayback(false); break;
    case AfterEnd::Replay: ClosePlayback(true); break;
    case AfterEnd::PlayItem: PlayListItem(next.index, false); break;
    case AfterEnd::PlayOn: break;
    }
}

void SaveListDialog() {
    // One pair of description and pattern, each ending in a zero byte, and one more zero
    // byte after it (the literal's own).
    static const char kFilter[] = "Play list file (*.lst) \0*.lst\0";
    char name[kPathBufferSize];
    if (AskFileName(FileDialogKind::Save,
                    {kFilter, "Open play list ...   ", "lst", OFN_OVERWRITEPROMPT}, name))
        SaveListFile(name);
}
