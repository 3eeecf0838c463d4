#include "files/file_title.h"

#include <windows.h>
#include <commdlg.h>

#include "files/core/id666_tag.h"

std::string FileTitle(const char* path) {
    char title[MAX_PATH] = {};
    if (GetFileTitleA(path, title, sizeof title) == 0) return title;
    return FileTitleOf(path);  // the system refuses some names; the rule is the same
}
