#include "files/play_list.h"

#include "playback/transport.h"
#include "settings/core/settings.h"

namespace {

enum : uint32_t {
    kOrderStop = 0,
    kOrderDown = 1,
    kOrderShuffle = 4,
    kOrderCurrent = 5,
};

}  // namespace

// The list's own operations are filled by the play list issue; until then the list is
// always empty and each of them has nothing to act on.
void AddToList(int) {}
void RemoveSelected() {}
void ClearList() {}
void MoveUp() {}
void MoveDown() {}
void PlayListItem(int32_t, bool) {}
// Filled with the list file: the save dialog, then SaveListFile.
void SaveListDialog() {}

void AdvanceList() {
    // Until the list holds items there is never another item to go to, so the list
    // orders stop as an empty list does.
    const uint32_t order = Settings.PLAYTYPE;
    if (order == kOrderCurrent)
        ClosePlayback(true);
    else if (order == kOrderStop || (order >= kOrderDown && order <= kOrderShuffle))
        ClosePlayback(false);
    // Any other order: the item plays on.
}
