// The system's open and save dialogs as the program uses them: owned by the main window,
// the first filter selected, no initial folder, a name of at most 260 characters.
#pragma once
#include <windows.h>

#include "files/core/spc_image.h"

enum class FileDialogKind { Open, Save };

struct FileNameQuestion {
    const char* filter;  // pairs of description and patterns, ended by an extra zero byte
    const char* title;
    const char* defaultExtension;  // nullptr for none
    DWORD flags;
};

// True when the user confirmed a name, which is then in `name`; false on cancel.
bool AskFileName(FileDialogKind kind, const FileNameQuestion& question,
                 char (&name)[kPathBufferSize]);
