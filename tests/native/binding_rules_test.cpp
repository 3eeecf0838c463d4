#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "emu/core/entry_points.h"
#include "emu/core/load_messages.h"
#include "emu/core/version_strings.h"
#include "playback/core/tick_rules.h"

namespace {

ExportMask AllBut(SnesApuExport missing) {
    return ((ExportMask(1) << kSnesApuExportCount) - 1) & ~ExportBit(missing);
}

TEST(SnesApuExports, NamesInBindingOrder) {
    const char* expected[kSnesApuExportCount] = {
        "EmuAPU",        "GetAPUData",   "GetScript700Data", "GetScript700Version",
        "GetSPCRegs",    "LoadSPCFile",  "SeekAPU",          "SetAPULength",
        "SetAPUOpt",     "SetAPUSmpClk", "SetDSPAmp",        "SetDSPEFBCT",
        "SetDSPPitch",   "SetDSPStereo", "SetScript700",     "SetScript700Callback",
        "SetTimerTrick", "SNESAPUInfo"};
    for (size_t i = 0; i < kSnesApuExportCount; ++i) {
        EXPECT_STREQ(kSnesApuExports[i].name, expected[i]);
        EXPECT_EQ(static_cast<size_t>(kSnesApuExports[i].which), i);
    }
}

TEST(SnesApuExports, RequiredAndScript700Sets) {
    for (const SnesApuExportRule& rule : kSnesApuExports) {
        EXPECT_EQ(HasRequiredExports(AllBut(rule.which)), !rule.required) << rule.name;
        EXPECT_EQ(HasScript700Exports(AllBut(rule.which)), !rule.script700) << rule.name;
        // No export is in both sets: Script700 is always optional.
        EXPECT_FALSE(rule.required && rule.script700) << rule.name;
    }
    int required = 0;
    for (const SnesApuExportRule& rule : kSnesApuExports) required += rule.required;
    EXPECT_EQ(required, 13);
}

TEST(SnesApuExports, VersionWindowIsVersionTwo) {
    EXPECT_FALSE(IsSupportedSnesApuVersion(0));
    EXPECT_FALSE(IsSupportedSnesApuVersion(0x1FFFF));
    EXPECT_TRUE(IsSupportedSnesApuVersion(0x20000));
    EXPECT_TRUE(IsSupportedSnesApuVersion(0x2FFFF));
    EXPECT_FALSE(IsSupportedSnesApuVersion(0x30000));
}

TEST(VersionStrings, ValueIsCutAtItsFirstNulAndEmptyGivesTheDefault) {
    EXPECT_EQ(VersionStringPath("FileDescription"), "\\StringFileInfo\\000004B0\\FileDescription");
    EXPECT_EQ(VersionStringOrDefault("1.2\0junk", 8, "d"), "1.2");
    EXPECT_EQ(VersionStringOrDefault("abc", 3, "d"), "abc");
    EXPECT_EQ(VersionStringOrDefault("\0x", 2, "d"), "d");
    EXPECT_EQ(VersionStringOrDefault("", 0, "d"), "d");
    EXPECT_EQ(VersionStringOrDefault(nullptr, 0, "d"), "d");
}

TEST(LoadMessages, OneTextPerFailure) {
    EXPECT_STREQ(
        LoadFailureMessage(1),
        "SNESapu.dll is missing or damaged .\r\nThis file is necessary for running Kestrel .");
    const char* unsupported = LoadFailureMessage(2);
    ASSERT_NE(unsupported, nullptr);
    // Shift_JIS: starts with the library name and a lead byte, ends with the code.
    EXPECT_EQ(std::string(unsupported).substr(0, 13), "SNESAPU.DLL \x82");
    const std::string tail = "\r\n (\x83R\x81[\x83h 2)";
    const std::string text = unsupported;
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(LoadFailureMessage(0), nullptr);
    EXPECT_EQ(LoadFailureMessage(9), nullptr);
}

TEST(TickRules, ViewsPaintOnlyWhilePlayingInANormalWindow) {
    EXPECT_TRUE(ViewsRedrawOnTick(0, AppWindowState::Normal));
    EXPECT_FALSE(ViewsRedrawOnTick(-1, AppWindowState::Normal));
    EXPECT_FALSE(ViewsRedrawOnTick(0, AppWindowState::Minimized));
    EXPECT_FALSE(ViewsRedrawOnTick(0, AppWindowState::Starting));
    EXPECT_TRUE(IndicatorRedrawsOnTick(0, 0));
    EXPECT_FALSE(IndicatorRedrawsOnTick(0, -1));
    EXPECT_FALSE(IndicatorRedrawsOnTick(1, 0));
}

}  // namespace
