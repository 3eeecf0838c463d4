#include <windows.h>

#include <cstring>

#include "app/toolkit/main_window.h"
#include "display/view_area.h"
#include "emu/script700.h"
#include "files/core/id666_tag.h"
#include "files/core/spc_image.h"
#include "files/file_title.h"
#include "files/spc_file.h"
#include "playback/core/playback_state.h"
#include "playback/transport.h"
#include "settings/core/settings.h"

const char kFileNotFoundMessage[] = "Error ! File not found !!!";

namespace {

void RememberPath(const char* path) {
    std::memset(CurrentPath, 0, sizeof CurrentPath);
    std::strncpy(CurrentPath, path, sizeof CurrentPath - 1);
}

void TakeTitleFromFileName(const char* path) {
    ApplyTitleFromFileName(SpcImage, FileTitle(path).c_str());
}

}  // namespace

void OpenSpc(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ShowWarning(kFileNotFoundMessage);
        return;
    }
    FileLoaded = kFlagSet;
    // Not cleared first: a short file replaces only the start of the previous image.
    DWORD got = 0;
    ReadFile(file, &SpcImage, sizeof SpcImage, &got, nullptr);
    RememberPath(path);
    TakeTitleFromFileName(path);
    NormalizeTag(SpcImage);
    FindScript700(path);
    ShowViewTemplate();
    UpdateTitle();
    if (PlaybackState.DeviceOpen)
        ClosePlayback(true);  // starts again from the new image once the device has closed
    else
        StartPlayback();
    CloseHandle(file);
}
