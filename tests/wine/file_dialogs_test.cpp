// The open and save dialogs, answered through the platform seam as a user would.
#include <windows.h>
#include <commdlg.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "app/core/command_ids.h"
#include "app/toolkit/platform_seam.h"
#include "files/core/list_file.h"
#include "files/play_list_boxes.h"
#include "play_list_fixture.h"

namespace {

struct DialogCall {
    int count = 0;
    HWND owner = nullptr;
    std::string filter;  // up to and including the zero byte that ends it
    DWORD filterIndex = 0, maxFile = 0, flags = 0;
    std::string title, defaultExtension, initialDir, initialName;
};

DialogCall seen;
std::string answer;  // empty: the user cancels

std::string FilterBytes(const char* filter) {
    const char* end = filter;
    while (end[0] || end[1]) ++end;  // two zeros in a row end the list
    return std::string(filter, end + 2);
}

BOOL WINAPI AnswerDialog(LPOPENFILENAMEA dialog) {
    ++seen.count;
    seen.owner = dialog->hwndOwner;
    seen.filter = FilterBytes(dialog->lpstrFilter);
    seen.filterIndex = dialog->nFilterIndex;
    seen.maxFile = dialog->nMaxFile;
    seen.flags = dialog->Flags;
    seen.title = dialog->lpstrTitle ? dialog->lpstrTitle : "(none)";
    seen.defaultExtension = dialog->lpstrDefExt ? dialog->lpstrDefExt : "(none)";
    seen.initialDir = dialog->lpstrInitialDir ? dialog->lpstrInitialDir : "(none)";
    seen.initialName = dialog->lpstrFile;
    if (answer.empty()) return FALSE;
    std::strcpy(dialog->lpstrFile, answer.c_str());
    return TRUE;
}

class FileDialogsTest : public PlayListTest {
protected:
    void SetUp() override {
        PlayListTest::SetUp();
        Platform.GetOpenFileNameA = AnswerDialog;
        Platform.GetSaveFileNameA = AnswerDialog;
        seen = DialogCall{};
        answer.clear();
    }
    void Command(uint32_t id) { SendMessageA(MainHandle(), WM_COMMAND, id, 0); }
    void ExpectPlainDialog(const std::string& title, const char* extension) {
        EXPECT_EQ(seen.count, 1);
        EXPECT_EQ(seen.owner, MainHandle());
        EXPECT_EQ(seen.filterIndex, 1u);
        EXPECT_EQ(seen.maxFile, 261u);
        EXPECT_EQ(seen.title, title);
        EXPECT_EQ(seen.defaultExtension, extension);
        EXPECT_EQ(seen.initialDir, "(none)");
        EXPECT_EQ(seen.initialName, "");
    }
};

const char kSongPatterns[] = "*.spc;*.sp0;*.sp1;*.sp2;*.sp3;*.sp4;*.sp5;*.sp6;*.sp7;*.sp8;*.sp9";

TEST_F(FileDialogsTest, OpenOffersFourFiltersAndOpensBySongContent) {
    answer = MakeSpc("chosen.bin");
    Command(kCmdOpen);
    ExpectPlainDialog("Open file ...", "(none)");
    EXPECT_EQ(seen.flags, static_cast<DWORD>(OFN_FILEMUSTEXIST));
    const std::string filter = std::string("All supported types     ") + '\0' + kSongPatterns +
                               ";*.lst" + '\0' + "SNES SPC700 music file (*.spc)       " + '\0' +
                               kSongPatterns + '\0' + "Play list file (*.lst) " + '\0' + "*.lst" +
                               '\0' + "All files       " + '\0' + "*.*" + '\0' + '\0';
    EXPECT_EQ(seen.filter, filter);
    EXPECT_EQ(seen.filter.size(), 253u);
    EXPECT_EQ(std::string(CurrentPath), answer);
    EXPECT_TRUE(PlaybackState.DeviceOpen);
    EXPECT_EQ(ListCount(), 0);  // opening does not add to the list
}

TEST_F(FileDialogsTest, OpenReplacesTheListWithAListFileOrRefusesOtherFiles) {
    FillList(3);
    const std::vector<uint8_t> list = BuildListFile({{"C:\\x.spc", "X"}});
    WriteBytes(TempPath("any.name"), std::string(list.begin(), list.end()));
    answer = TempPath("any.name");
    SendMessageA(MainHandle(), WM_COMMAND, MAKEWPARAM(kOpenButtonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Main().OpenButton.Handle()));
    EXPECT_EQ(Titles(), (Lines{"X"}));
    EXPECT_FALSE(PlaybackState.DeviceOpen);

    WriteBytes(TempPath("notes.txt"), "just some text");
    answer = TempPath("notes.txt");
    Command(kCmdOpen);
    EXPECT_EQ(messages, (Lines{"Can't open file !\r\nWrong file type !"}));
    EXPECT_EQ(Titles(), (Lines{"X"}));

    answer = TempPath("");  // a folder
    Command(kCmdOpen);
    EXPECT_EQ(messages.size(), 2u);
    answer.clear();  // cancelled
    Command(kCmdOpen);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_FALSE(PlaybackState.DeviceOpen);
}

TEST_F(FileDialogsTest, SaveAsksForAListNameAndWritesTheList) {
    FillList(2);
    answer = TempPath("saved.lst");
    SendMessageA(MainHandle(), WM_COMMAND, MAKEWPARAM(kSaveButtonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Main().SaveButton.Handle()));
    ExpectPlainDialog("Open play list ...   ", "lst");
    EXPECT_EQ(seen.flags, static_cast<DWORD>(OFN_OVERWRITEPROMPT));
    EXPECT_EQ(seen.filter, std::string("Play list file (*.lst) ") + '\0' + "*.lst" + '\0' + '\0');
    std::ostringstream bytes;
    bytes << std::ifstream(answer, std::ios::binary).rdbuf();
    const std::vector<uint8_t> want =
        BuildListFile({{"C:\\songs\\0.spc", "Song 0"}, {"C:\\songs\\1.spc", "Song 1"}});
    EXPECT_EQ(bytes.str(), std::string(want.begin(), want.end()));

    DeleteFileA(TempPath("saved.lst").c_str());
    answer.clear();  // cancelled: nothing is written
    Command(kCmdSaveList);
    EXPECT_EQ(seen.count, 2);
    EXPECT_EQ(GetFileAttributesA(TempPath("saved.lst").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
