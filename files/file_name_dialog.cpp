#include "files/file_name_dialog.h"

#include <commdlg.h>

#include <cstring>

#include "app/toolkit/globals.h"
#include "app/toolkit/platform_seam.h"
#include "app/toolkit/window_main.h"

bool AskFileName(FileDialogKind kind, const FileNameQuestion& question,
                 char (&name)[kPathBufferSize]) {
    std::memset(name, 0, sizeof name);
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = MainObject->MainWindow.Handle();
    dialog.lpstrFilter = question.filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name;
    dialog.nMaxFile = sizeof name;  // 260 characters and the terminator
    dialog.lpstrTitle = question.title;
    dialog.lpstrDefExt = question.defaultExtension;
    dialog.Flags = question.flags;
    const BOOL confirmed = kind == FileDialogKind::Open ? Platform.GetOpenFileNameA(&dialog)
                                                        : Platform.GetSaveFileNameA(&dialog);
    return confirmed != FALSE;
}
