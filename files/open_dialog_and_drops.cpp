#include "files/open_dialog_and_drops.h"

void OpenFileDialog() {
    // Filled by the open dialog issue: the open-file dialog, then the chosen file opened
    // by its kind.
}

LRESULT DropFiles(HDROP drop) {
    // Filling the play list from the drop comes with the drop handling of the open
    // dialog issue; until then the drop is released so its memory is not kept.
    DragFinish(drop);
    return 0;
}
