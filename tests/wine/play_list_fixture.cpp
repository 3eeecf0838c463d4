#include "play_list_fixture.h"

#include <shlobj.h>

#include <cstring>

#include "files/core/spc_image.h"
#include "files/play_list_boxes.h"

void PlayListTest::SetUp() {
    TransportTest::SetUp();
    HoldShift(false);
}

void PlayListTest::TearDown() {
    HoldShift(false);
    TransportTest::TearDown();
}

void PlayListTest::FillList(int count) {
    const ListRedrawPause quiet;
    for (int i = 0; i < count; ++i)
        PutItem(kNoItem, "C:\\songs\\" + std::to_string(i) + ".spc", "Song " + std::to_string(i));
}

Lines PlayListTest::Titles() {
    Lines titles;
    for (int32_t i = 0; i < ListCount(); ++i) titles.push_back(ItemTitle(i));
    return titles;
}

Lines PlayListTest::Paths() {
    Lines paths;
    const int32_t count = static_cast<int32_t>(Main().PathList.SendMessage(LB_GETCOUNT, 0, 0));
    for (int32_t i = 0; i < count; ++i) paths.push_back(ItemPath(i));
    return paths;
}

std::vector<int> PlayListTest::Marks() {
    std::vector<int> marks;
    for (int32_t i = 0; i < ListCount(); ++i)
        marks.push_back(static_cast<int>(Main().PlayListBox.SendMessage(LB_GETITEMDATA, i, 0)));
    return marks;
}

int PlayListTest::Selected() {
    return SelectedItem();
}

std::string PlayListTest::MakeSpc(const std::string& name, const std::string& songTitle) {
    std::string bytes = ReadSharedSpc("krom-twinkle.spc");
    bytes.resize(kSpcImageSize);
    bytes[0x23] = songTitle.empty() ? 27 : 26;
    std::memset(&bytes[0x2E], 0, 32);
    std::memcpy(&bytes[0x2E], songTitle.data(), songTitle.size());
    const std::string path = TempPath(name);
    WriteBytes(path, bytes);
    return path;
}

std::string PlayListTest::PlayingName() {
    const char* slash = std::strrchr(CurrentPath, '\\');
    return slash ? slash + 1 : CurrentPath;
}

HDROP MakeDrop(const std::vector<std::string>& paths) {
    size_t chars = 1;  // the final extra zero
    for (const std::string& path : paths) chars += path.size() + 1;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + chars);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = FALSE;
    char* names = reinterpret_cast<char*>(header + 1);
    for (const std::string& path : paths) {
        std::memcpy(names, path.c_str(), path.size() + 1);
        names += path.size() + 1;
    }
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

void HoldShift(bool held) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = held ? 0x80 : 0;
    keys[VK_LSHIFT] = keys[VK_SHIFT];
    SetKeyboardState(keys);
}
