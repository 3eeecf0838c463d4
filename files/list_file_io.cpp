#include "files/play_list.h"

#include <windows.h>

#include <vector>

#include "files/core/list_file.h"
#include "files/play_list_boxes.h"
#include "settings/update_controls.h"

namespace {

// As much of the file as a list can use; fewer bytes when it is shorter.
std::vector<uint8_t> ReadListBytes(HANDLE file) {
    std::vector<uint8_t> bytes(kListFileMaxUsedBytes);
    size_t total = 0;
    DWORD got = 0;
    while (total < bytes.size() &&
           ReadFile(file, bytes.data() + total, static_cast<DWORD>(bytes.size() - total), &got,
                    nullptr) &&
           got > 0)
        total += got;
    bytes.resize(total);
    return bytes;
}

}  // namespace

void LoadListFile(const char* path, bool refresh) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        const std::vector<uint8_t> bytes = ReadListBytes(file);
        std::vector<ListItemText> items;
        if (ParseListFile(bytes.data(), bytes.size(), &items)) {
            const ListRedrawPause quiet;
            ClearItems();
            for (const ListItemText& item : items) PutItem(kNoItem, item.path, item.title);
        }
        CloseHandle(file);
    }
    if (refresh) UpdateControls();
}

void SaveListFile(const char* path) {
    std::vector<ListItemText> items;
    const int32_t count = ListCount();
    for (int32_t i = 0; i < count; ++i) items.push_back({ItemPath(i), ItemTitle(i)});
    const std::vector<uint8_t> bytes = BuildListFile(items);

    HANDLE file =
        CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}
