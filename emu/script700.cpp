#include "emu/script700.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "emu/core/script700_names.h"
#include "emu/snesapu_table.h"
#include "files/core/spc_image.h"

int32_t Script700Size;

namespace {

// The library reads -1 as true.
constexpr uint32_t kAnswerTrue = 0xFFFFFFFFu;

bool IsExistingFile(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void HandOver(const char* text) {
    Script700Size = static_cast<int32_t>(SnesApu.SetScript700(text));
}

// The size comes from the directory entry, so a file another program holds open
// exclusively still has one; it is then read as nothing.
bool ReadFileSize(const char* path, uint32_t& size) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return false;
    if (data.nFileSizeHigh != 0) return false;
    size = data.nFileSizeLow;
    return true;
}

// Zero-filled one past the file, so the text is terminated however much is read; null
// when no buffer that large can be had.
std::unique_ptr<char[]> TextBuffer(uint32_t size) {
    if (size_t(size) >= SIZE_MAX) return nullptr;
    return std::unique_ptr<char[]>(new (std::nothrow) char[size_t(size) + 1]());
}

void ReadWhole(const char* path, char* buffer, uint32_t size) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD got = 0;
    ReadFile(file, buffer, size, &got, nullptr);
    CloseHandle(file);
}

}  // namespace

void FindScript700(const char* spcPath) {
    if (!Script700Available) return;
    const auto candidates = Script700Candidates(spcPath);
    // When none exists the last one is tried anyway, and fails like any missing file.
    const std::string* chosen = &candidates.back();
    for (const std::string& candidate : candidates) {
        if (IsExistingFile(candidate.c_str())) {
            chosen = &candidate;
            break;
        }
    }
    if (!LoadScript700(chosen->c_str())) HandOver(nullptr);
}

bool LoadScript700(const char* path) {
    if (!IsExistingFile(path)) return false;
    uint32_t size = 0;
    if (!ReadFileSize(path, size)) {
        HandOver(nullptr);
        return true;
    }
    if (size == 0) return false;
    std::unique_ptr<char[]> text = TextBuffer(size);
    if (!text) {
        HandOver(nullptr);
        return true;
    }
    ReadWhole(path, text.get(), size);
    HandOver(text.get());
    return true;
}

uint32_t LoadScript700Named(const char* name) {
    if (!FileLoaded || !Script700Available) return 0;
    if (!name || !IsSafeScript700Name(name)) return 0;
    const std::string path = Script700FolderOf(CurrentPath) + name;
    return LoadScript700(path.c_str()) ? kAnswerTrue : 0;
}

uint32_t __stdcall Script700Callback(uint32_t kind, const char* name, uint32_t) {
    switch (kind) {
    case 0: return kAnswerTrue;
    case 1: return LoadScript700Named(name);
    default: return 0;
    }
}
