#include "app/window_drop_and_handoff.h"

LRESULT HandleDroppedFiles(HDROP drop) {
    // Filling the play list from the drop comes with the drop handling of the file
    // dialogs; until then the drop is released so its memory is not kept.
    DragFinish(drop);
    return 0;
}

LRESULT HandleHandOff() {
    // Reading the mailbox and opening the file comes with the single-instance hand-off.
    return 0;
}
