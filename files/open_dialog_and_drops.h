// Files handed in from the desktop: the Open command's dialog and files dropped on the
// main window.
#pragma once
#include <windows.h>
#include <shellapi.h>

void OpenFileDialog();
// Always reports the message as handled (0).
LRESULT DropFiles(HDROP drop);
