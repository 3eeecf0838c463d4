// Kestrel.ini on disk: what a missing, a written and a write-protected file do.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "settings/core/settings_file_text.h"
#include "settings/settings_file.h"

namespace {

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char base[MAX_PATH];
        GetTempPathA(sizeof base, base);
        folder_ = std::string(base) + "lumivox-settings-file\\";
        CreateDirectoryA(folder_.c_str(), nullptr);
        path_ = SettingsFilePath(folder_);
        DeleteFileA(path_.c_str());
    }
    void TearDown() override {
        DeleteFileA(path_.c_str());
        RemoveDirectoryA(folder_.c_str());
    }
    std::string Contents() {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    std::string folder_;
    std::string path_;
};

TEST_F(SettingsFileTest, NameInTheProgramFolder) {
    EXPECT_EQ(SettingsFilePath("C:\\Lumivox\\"), "C:\\Lumivox\\Kestrel.ini");
    EXPECT_EQ(SettingsFilePath(""), "Kestrel.ini");
}

TEST_F(SettingsFileTest, MissingFileLeavesTheRecordAlone) {
    SettingsRecord s = DefaultSettings();
    s.RATE = 22050;
    ReadSettingsFile(path_, s);
    SettingsRecord expected = DefaultSettings();
    expected.RATE = 22050;
    EXPECT_EQ(std::memcmp(&s, &expected, sizeof s), 0);
}

TEST_F(SettingsFileTest, WrittenFileReadsBackAndReplacesTheOldOne) {
    std::ofstream(path_, std::ios::binary) << std::string(5000, 'x');  // longer than the new text
    SettingsRecord written = DefaultSettings();
    written.LEFT = -300;
    written.MUTE = 0x81;
    WriteSettingsFile(path_, written);
    EXPECT_EQ(Contents(), WriteSettingsText(written));

    SettingsRecord read = DefaultSettings();
    ReadSettingsFile(path_, read);
    EXPECT_EQ(read.LEFT, -300);
    EXPECT_EQ(read.MUTE, 0x81u);
}

TEST_F(SettingsFileTest, AFileThatCannotBeWrittenStaysAsItWas) {
    std::ofstream(path_, std::ios::binary) << "kept";
    // Held without sharing, as an editor or a backup tool may hold it.
    HANDLE held = CreateFileA(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    WriteSettingsFile(path_, DefaultSettings());
    SettingsRecord s = DefaultSettings();
    s.RATE = 22050;
    ReadSettingsFile(path_, s);  // cannot be opened either: nothing changes
    CloseHandle(held);
    EXPECT_EQ(Contents(), "kept");
    EXPECT_EQ(s.RATE, 22050u);
}

}  // namespace
