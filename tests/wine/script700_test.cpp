// Script700 support against the test double, which offers engine version 10: finding the
// companion script, reading it, and answering the library's requests for further files.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "emu/script700.h"
#include "emu/snesapu_table.h"
#include "files/core/spc_image.h"
#include "files/spc_file.h"
#include "settings/core/settings.h"
#include "transport_fixture.h"

namespace {

class Script700Test : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        ASSERT_EQ(Script700Available, -1);
        FileLoaded = 0;
        Script700Size = 0;
        ClearCalls();
    }

    // The texts the library was handed, "(null)" for no script.
    Lines Handed() {
        Lines texts;
        for (const std::string& line : LibraryCalls())
            if (line.rfind("SetScript700 ", 0) == 0) texts.push_back(line.substr(13));
        return texts;
    }

    // A folder of its own under the test's folder, with its trailing backslash.
    std::string Folder(const std::string& name) {
        const std::string folder = TempPath(name);
        CreateDirectoryA(folder.c_str(), nullptr);
        return folder + "\\";
    }

    void MakeCurrent(const std::string& path) {
        FileLoaded = kFlagSet;
        std::memset(CurrentPath, 0, sizeof CurrentPath);
        std::strncpy(CurrentPath, path.c_str(), sizeof CurrentPath - 1);
    }
};

TEST_F(Script700Test, TheFirstExistingCandidateIsLoaded) {
    const struct {
        const char* what;
        std::map<std::string, std::string> files;  // name in the song's folder -> text
        Lines handed;
    } cases[] = {
        {"song.700 before 65816.700", {{"song.700", "A"}, {"65816.700", "B"}}, {"A"}},
        {"65816.700 before song.7se", {{"65816.700", "B"}, {"song.7se", "C"}}, {"B"}},
        {"song.7se before 65816.7SE", {{"song.7se", "C"}, {"65816.7SE", "D"}}, {"C"}},
        {"65816.7SE alone", {{"65816.7SE", "D"}}, {"D"}},
        {"an empty song.700 is chosen and rejected", {{"song.700", ""}, {"65816.700", "B"}},
         {"(null)"}},
        {"a folder named like a candidate is no file", {{"song.700\\", ""}, {"65816.700", "B"}},
         {"B"}},
        {"no script at all", {}, {"(null)"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string folder = Folder("case" + std::to_string(n++));
        for (const auto& [name, text] : c.files) {
            if (name.back() == '\\')
                CreateDirectoryA((folder + name).c_str(), nullptr);
            else
                WriteBytes(folder + name, text);
        }
        ClearCalls();
        FindScript700((folder + "song.spc").c_str());
        EXPECT_EQ(Handed(), c.handed) << c.what;
    }
}

TEST_F(Script700Test, OpeningASongHandsOverItsScriptBeforePlaying) {
    const std::string folder = Folder("open");
    WriteBytes(folder + "song.spc", ReadSharedSpc("krom-twinkle.spc"));
    WriteBytes(folder + "song.700", "opened");
    OpenSpc((folder + "song.spc").c_str());
    const Lines calls = LibraryCalls();
    const auto script = std::find(calls.begin(), calls.end(), "SetScript700 opened");
    ASSERT_NE(script, calls.end());
    const auto load = std::find_if(calls.begin(), calls.end(), [](const std::string& line) {
        return line.rfind("LoadSPCFile", 0) == 0;
    });
    EXPECT_LT(script, load);
}

TEST_F(Script700Test, TheDotOfAFolderNameMakesTheStem) {
    const std::string parent = Folder("tree");
    Folder("tree\\my.dir");
    WriteBytes(parent + "my.700", "folder stem");
    FindScript700((parent + "my.dir\\song").c_str());
    EXPECT_EQ(Handed(), Lines{"folder stem"});
}

TEST_F(Script700Test, ASongWithoutScriptClearsThePreviousOne) {
    const std::string with = Folder("with");
    const std::string without = Folder("without");
    WriteBytes(with + "song.700", "four");
    FindScript700((with + "song.spc").c_str());
    EXPECT_EQ(Script700Size, 4);
    FindScript700((without + "song.spc").c_str());
    EXPECT_EQ(Handed(), (Lines{"four", "(null)"}));
    EXPECT_EQ(Script700Size, -1);
}

TEST_F(Script700Test, WholeFileIsHandedOverAsText) {
    const std::string folder = Folder("whole");
    // Longer than any one read might be, and with a zero byte: the text ends there.
    const std::string text = std::string(150, 'w') + "end";
    WriteBytes(folder + "song.700", text + std::string(1, '\0') + "hidden");
    FindScript700((folder + "song.spc").c_str());
    EXPECT_EQ(Handed(), Lines{text});
    EXPECT_EQ(Script700Size, static_cast<int32_t>(text.size()));
}

TEST_F(Script700Test, AFileHeldOpenExclusivelyGivesNoScript) {
    const std::string folder = Folder("held");
    WriteBytes(folder + "song.700", "locked");
    HANDLE held = CreateFileA((folder + "song.700").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(LoadScript700((folder + "song.700").c_str()));
    CloseHandle(held);
    const Lines handed = Handed();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_TRUE(handed[0] == "" || handed[0] == "(null)") << handed[0];
}

TEST_F(Script700Test, CallbackKinds) {
    const std::string folder = Folder("kinds");
    WriteBytes(folder + "next.700", "next");
    // Before any file was loaded a request loads nothing; kind 0 answers all the same.
    EXPECT_EQ(Script700Callback(1, "next.700", 0), 0u);
    EXPECT_EQ(Script700Callback(0, nullptr, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Handed(), Lines{});

    MakeCurrent(folder + "song.spc");
    EXPECT_EQ(Script700Callback(0, "next.700", 0), 0xFFFFFFFFu);
    EXPECT_EQ(Script700Callback(2, "next.700", 0), 0u);
    EXPECT_EQ(Script700Callback(0xFFFFFFFF, "next.700", 0), 0u);
    EXPECT_EQ(Handed(), Lines{});
    EXPECT_EQ(Script700Callback(1, "next.700", 7), 0xFFFFFFFFu);
    EXPECT_EQ(Handed(), Lines{"next"});
}

TEST_F(Script700Test, NamedRequestsStayInTheSongsFolder) {
    const std::string parent = Folder("outer");
    const std::string folder = Folder("outer\\songs");
    Folder("outer\\songs\\sub");
    WriteBytes(parent + "secret", "secret");
    WriteBytes(folder + "sub\\next.700", "below");
    WriteBytes(folder + "empty.700", "");
    MakeCurrent(folder + "song.spc");

    const struct {
        const char* name;
        uint32_t answer;
    } cases[] = {
        {"sub\\next.700", 0xFFFFFFFFu},
        {"missing.700", 0},
        {"empty.700", 0},
        {"..\\secret", 0},
        {"sub\\..\\..\\secret", 0},
        {nullptr, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadScript700Named(c.name), c.answer) << (c.name ? c.name : "(null)");
    // The parent folder's file is refused by name: it exists, yet nothing reached it.
    const std::string absolute = parent + "secret";
    EXPECT_EQ(LoadScript700Named(absolute.c_str()), 0u);
    EXPECT_EQ(Handed(), Lines{"below"});
}

TEST_F(Script700Test, NothingHappensWithoutTheEngine) {
    const std::string folder = Folder("off");
    WriteBytes(folder + "song.700", "script");
    MakeCurrent(folder + "song.spc");
    Script700Available = 0;
    FindScript700((folder + "song.spc").c_str());
    EXPECT_EQ(Script700Callback(1, "song.700", 0), 0u);
    EXPECT_EQ(Handed(), Lines{});
}

}  // namespace
