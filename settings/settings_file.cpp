#include "settings/settings_file.h"

#include <windows.h>

#include "app/toolkit/globals.h"
#include "app/toolkit/window_main.h"
#include "settings/core/settings_file_text.h"

std::string SettingsFilePath(const std::string& programDir) {
    return programDir + kSettingsFileName;
}

void ReadSettingsFile(const std::string& path, SettingsRecord& s) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    std::string text;
    char chunk[4096];
    DWORD got = 0;
    bool readable = true;
    while ((readable = ReadFile(file, chunk, sizeof chunk, &got, nullptr)) && got > 0)
        text.append(chunk, got);
    CloseHandle(file);
    // A file that fails part way counts as empty, not as the part that came through.
    if (readable) ReadSettingsText(text, s);
}

void WriteSettingsFile(const std::string& path, const SettingsRecord& s) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const std::string text = WriteSettingsText(s);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

void CWINDOWMAIN::LoadSettings() {
    ReadSettingsFile(SettingsFilePath(ProgramDir), Settings);
}

void CWINDOWMAIN::SaveSettings() {
    WriteSettingsFile(SettingsFilePath(ProgramDir), Settings);
}
