#include "app/core/command_line.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct CommandLineCase {
    const char* line;
    const char* programPath;
    const char* fileArgument;
    const char* programDir;
};

class CommandLineSplit : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineSplit, GivesProgramPathFileArgumentAndProgramDir) {
    const CommandLineCase& c = GetParam();
    const int length = static_cast<int>(std::strlen(c.line));
    int position = 1;
    EXPECT_EQ(ParseArgument(c.line, position, length, false), c.programPath);
    EXPECT_EQ(ParseArgument(c.line, position, length, true), c.fileArgument);
    EXPECT_EQ(ProgramDirOf(c.programPath), c.programDir);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineSplit,
    ::testing::Values(
        // Quoted program path, then an unquoted name with spaces: the whole rest of the line.
        CommandLineCase{"\"C:\\Program Files\\Lumivox\\Lumivox.exe\" C:\\My Music\\song one.spc",
                        "C:\\Program Files\\Lumivox\\Lumivox.exe", "C:\\My Music\\song one.spc",
                        "C:\\Program Files\\Lumivox\\"},
        // A quoted file argument ends at its closing quote; the rest is ignored.
        CommandLineCase{"\"C:\\x\\Lumivox.exe\" \"D:\\a b\\c.spc\" trailing text",
                        "C:\\x\\Lumivox.exe", "D:\\a b\\c.spc", "C:\\x\\"},
        CommandLineCase{"'C:\\x\\Lumivox.exe' 'D:\\it''s.spc'", "C:\\x\\Lumivox.exe", "D:\\it",
                        "C:\\x\\"},
        // No backslash: the library and files are then looked up without a directory.
        CommandLineCase{"Lumivox.exe song.spc", "Lumivox.exe", "song.spc", ""},
        // Two unquoted names form one name; surrounding spaces and control characters go.
        CommandLineCase{"C:\\x\\Lumivox.exe   two.spc  three.spc \t\r\n", "C:\\x\\Lumivox.exe",
                        "two.spc  three.spc", "C:\\x\\"},
        CommandLineCase{"C:\\x\\Lumivox.exe    ", "C:\\x\\Lumivox.exe", "", "C:\\x\\"},
        CommandLineCase{"C:\\x\\Lumivox.exe", "C:\\x\\Lumivox.exe", "", "C:\\x\\"},
        CommandLineCase{"\"C:\\x\\Lumivox.exe\"", "C:\\x\\Lumivox.exe", "", "C:\\x\\"},
        // Shift-JIS bytes of 0x80 and above are text, not control characters.
        CommandLineCase{"L.exe \x83\x53\x83\x56.spc\x81\x40", "L.exe",
                        "\x83\x53\x83\x56.spc\x81\x40", ""},
        CommandLineCase{"", "", "", ""}));

struct PositionCase {
    const char* line;
    int start;
    bool toEndOfLine;
    const char* argument;
    int positionAfter;
};

class ArgumentPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(ArgumentPosition, AdvancesPastTheArgumentAndItsClosingQuote) {
    const PositionCase& c = GetParam();
    int position = c.start;
    EXPECT_EQ(ParseArgument(c.line, position, static_cast<int>(std::strlen(c.line)), c.toEndOfLine),
              c.argument);
    EXPECT_EQ(position, c.positionAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ArgumentPosition,
    ::testing::Values(PositionCase{"ab cd", 1, false, "ab", 3},       // stops on the space
                      PositionCase{"ab cd", 3, true, "cd", 6},        // runs to length + 1
                      PositionCase{"\"a b\" c", 1, false, "a b", 6},  // passes the closing quote
                      PositionCase{"\"a b", 1, false, "a b", 6},  // unclosed: to the end, plus one
                      PositionCase{"ab   ", 3, false, "", 3},     // only spaces: position kept
                      PositionCase{"ab   ", 3, true, "", 6},
                      PositionCase{"ab", 3, true, "", 3},  // past the end: unchanged
                      PositionCase{"ab", 9, false, "", 9}));

}  // namespace
