// A second copy started with a file name hands it to this one through the mailbox.
#include "app/window_proc.h"

LRESULT ReceiveFile() {
    // Filled by the single-instance hand-off: read the mailbox, restore its caption and
    // open the file by its kind.
    return 0;
}
