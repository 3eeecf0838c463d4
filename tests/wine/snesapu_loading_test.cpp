// Loading the emulation library: the version window, required and optional exports,
// Script700 availability and the about-text strings, against the test double's variants.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "emu/core/load_messages.h"
#include "emu/load_snesapu.h"
#include "emu/snesapu_table.h"
#include "emu/snesapu_version_strings.h"
#include "fake_snesapu_folder.h"

namespace {

struct LoadCase {
    const char* variant;
    int32_t status;
    bool apuDataFetched;
    bool script700;
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.variant;
}

class LoadingMatrix : public ::testing::TestWithParam<LoadCase> {
protected:
    void TearDown() override { FreeSnesApu(); }
};

TEST_P(LoadingMatrix, StatusDataPointersAndScript700) {
    const LoadCase& c = GetParam();
    EXPECT_EQ(LoadSnesApu(FakeSnesApuFolder(c.variant).c_str()), c.status);
    ASSERT_NE(SnesApu.Module, nullptr);
    const std::string calls = FakeCalls();
    // The version query passes one scratch variable for both discarded values.
    if (SnesApu.SNESAPUInfo) {
        EXPECT_NE(calls.find("SNESAPUInfo same-scratch\n"), std::string::npos);
    }
    EXPECT_EQ(calls.find("GetAPUData\n") != std::string::npos, c.apuDataFetched) << calls;
    EXPECT_EQ(SnesApu.Ram != nullptr, c.apuDataFetched);
    EXPECT_EQ(SnesApu.PeakRight != nullptr, c.apuDataFetched);
    EXPECT_EQ(Script700Available, c.script700 ? -1 : 0);
    EXPECT_EQ(calls.find("GetScript700Data\n") != std::string::npos, c.script700) << calls;
    EXPECT_EQ(calls.find("SetScript700Callback set\n") != std::string::npos, c.script700) << calls;
    EXPECT_EQ(SnesApu.Script700Data.WaitCount != nullptr, c.script700);
    // Bound but never called.
    EXPECT_EQ(calls.find("SetTimerTrick"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, LoadingMatrix,
    ::testing::Values(LoadCase{"complete", kLoadCompleted, true, true},  // 0x2FFFF
                      LoadCase{"lowest", kLoadCompleted, true, true},    // 0x20000
                      LoadCase{"version3", kLoadLibraryUnusable, false, true},
                      LoadCase{"version1", kLoadLibraryUnusable, false, true},
                      LoadCase{"no_info", kLoadLibraryUnusable, false, true},
                      // Refused, but only after the data pointers were fetched.
                      LoadCase{"no_seek", kLoadLibraryUnusable, true, true},
                      LoadCase{"no_timer_trick", kLoadCompleted, true, false},
                      LoadCase{"script700_v9", kLoadCompleted, true, false},
                      LoadCase{"script700_v11", kLoadCompleted, true, false}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.variant); });

TEST(LoadSnesApu, MissingOrDamagedLibraryIsStatusOne) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::string folder = std::string(temp) + "lumivox-damaged-snesapu\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    DeleteFileA((folder + "Snesapu.dll").c_str());
    EXPECT_EQ(LoadSnesApu(folder.c_str()), kLoadLibraryMissing);
    EXPECT_EQ(SnesApu.Module, nullptr);

    std::ofstream(folder + "Snesapu.dll") << "not a library";
    EXPECT_EQ(LoadSnesApu(folder.c_str()), kLoadLibraryMissing);
    EXPECT_EQ(SnesApu.Module, nullptr);
    EXPECT_EQ(Script700Available, 0);
    DeleteFileA((folder + "Snesapu.dll").c_str());
    RemoveDirectoryA(folder.c_str());
}

TEST(LoadSnesApu, LibraryPathIsTheProgramFolderPlusItsName) {
    EXPECT_EQ(SnesApuPath("C:\\Lumivox\\"), "C:\\Lumivox\\Snesapu.dll");
    EXPECT_EQ(SnesApuPath(""), "Snesapu.dll");
}

TEST(SnesApuVersionStrings, ReadOnlyFromTheLanguageNeutralBlock) {
    const SnesApuVersionStrings own =
        ReadSnesApuVersionStrings(FakeSnesApuFolder("complete").c_str());
    EXPECT_EQ(own.Description, "Fake emulation library for tests");
    EXPECT_EQ(own.ProductVersion, "2.99 test double");

    const SnesApuVersionStrings english =
        ReadSnesApuVersionStrings(FakeSnesApuFolder("english_block").c_str());
    EXPECT_EQ(english.Description, "SNESAPU.DLL");
    EXPECT_EQ(english.ProductVersion, "2.0 compatible");

    const SnesApuVersionStrings none = ReadSnesApuVersionStrings("C:\\no-such-folder\\");
    EXPECT_EQ(none.Description, "SNESAPU.DLL");
    EXPECT_EQ(none.ProductVersion, "2.0 compatible");
}

}  // namespace
