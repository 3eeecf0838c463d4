// The text views: templates from the file's tag, and the live values painted into them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apu/include/snesapu_interface.h"
#include "display/core/value_text.h"
#include "display/core/view_template.h"
#include "display/core/view_values.h"
#include "recording_canvas.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    lines.push_back(text.substr(start));
    return lines;
}

template <size_t N>
void Put(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min(N, std::strlen(text)));
}

// A heap image: the layout is 66 KB.
std::unique_ptr<SpcImageLayout> Image(uint8_t tagFlag, uint8_t emulator) {
    auto image = std::make_unique<SpcImageLayout>();
    std::memset(image.get(), 0, sizeof *image);
    Put(image->Header, "SNES-SPC700 Sound File Data v0.30");
    image->TagFlag = tagFlag;
    image->MinorVersion = 30;
    Put(image->SongTitle, "Forest Theme");
    Put(image->GameTitle, "Quest");
    Put(image->Dumper, "dumper");
    Put(image->Comment, "a comment");
    Put(image->DumpDate, "2001/02/03");
    Put(image->PlaySeconds, "180");
    Put(image->FadeMilliseconds, "10000");
    Put(image->Artist, "Composer");
    image->Emulator = emulator;
    return image;
}

const std::vector<std::string> kHeading = {"Title    : Forest Theme", "Game     : Quest",
                                           "Time     :  :  :  ."};

TEST(ViewTemplate, EveryViewOfATaggedFile) {
    const auto image = Image(26, '2');
    const std::vector<std::vector<std::string>> below = {
        {},
        {"Volume   : L=    R=      Echo     : L=    R=", "Delay    :               Feedback :",
         "Dir      :               Flag     :", "EchoAddr :               EndWave  :",
         "FIR      :"},
        {"    No  L  R  Pch  Env       No  L  R  Pch  Env",
         "1 :                      5 :", "2 :                      6 :",
         "3 :                      7 :", "4 :                      8 :"},
        {"    No  ADSR EG EM ET        No  ADSR EG EM ET",
         "1 :                      5 :", "2 :                      6 :",
         "3 :                      7 :", "4 :                      8 :"},
        {"    No  On Effect   FN       No  On Effect   FN",
         "1 :                      5 :", "2 :                      6 :",
         "3 :                      7 :", "4 :                      8 :"},
        {"Artist   : Composer", "Dumper   : dumper", "Date     : 2001/02/03",
         "Comment  : a comment", "PlayTime : 180 [sec]     FadeTime : 10000 [ms]"},
        {"Header   : SNES-SPC700 Sound File Data v0.30", "Version  : 30",
         "TagType  : (ID666 Text Format)", "Emulator : (Snes9x)",
         "Register : PC=     A=   X=   Y=   SP=   PSW="},
        {"I/O Port :              ->", "Work 0-3 :", "     4-7 :",
         "CmpParam :                       Size  : ", "WaitCnt  :                       PrCnt :"},
    };
    for (uint32_t view = 0; view < 8; ++view) {
        std::vector<std::string> expected = kHeading;
        expected.insert(expected.end(), below[view].begin(), below[view].end());
        EXPECT_EQ(Lines(ComposeViewTemplate(*image, view)), expected) << "view " << view;
    }
}

TEST(ViewTemplate, NoLineBreakAtTheEndAndOnlyTheHeadingOutsideTheEightViews) {
    const auto image = Image(26, '2');
    EXPECT_EQ(ComposeViewTemplate(*image, 0),
              "Title    : Forest Theme\r\nGame     : Quest\r\nTime     :  :  :  .");
    for (uint32_t view : {8u, 100u, 0xFFFFFFFFu})
        EXPECT_EQ(ComposeViewTemplate(*image, view), ComposeViewTemplate(*image, 0)) << view;
}

TEST(ViewTemplate, FileWithoutTagKeepsOnlyItsTitle) {
    const auto image = Image(27, 0);
    const std::vector<std::string> five = Lines(ComposeViewTemplate(*image, 5));
    const std::vector<std::string> six = Lines(ComposeViewTemplate(*image, 6));
    EXPECT_EQ(five[0], "Title    : Forest Theme");
    EXPECT_EQ(five[1], "Game     : (Unknown)");
    EXPECT_EQ(std::vector<std::string>(five.begin() + 3, five.end()),
              (std::vector<std::string>{"Artist   : (Unknown)", "Dumper   : (Unknown)",
                                        "Date     : (Unknown)", "Comment  : (Unknown)",
                                        "PlayTime : (Unknown)"}));
    EXPECT_EQ(six[5], "TagType  : (Not Supported Format)");
    EXPECT_EQ(six[6], "Emulator : (Unknown)");
}

TEST(ViewTemplate, BinaryTagAndOtherTagTypes) {
    struct Case {
        uint8_t flag, emulator;
        const char* tagType;
        const char* emulatorLine;
    } cases[] = {
        {26, 2, "TagType  : (ID666 Binary Format)", "Emulator : (Snes9x)"},
        {26, '0', "TagType  : (ID666 Text Format)", "Emulator : (Unknown)"},
        {0, 1, "TagType  : (Unknown)", "Emulator : (Unknown)"},
        {99, 1, "TagType  : (Undefined)", "Emulator : (Unknown)"},
    };
    for (const Case& c : cases) {
        const auto image = Image(c.flag, c.emulator);
        const std::vector<std::string> lines = Lines(ComposeViewTemplate(*image, 6));
        EXPECT_EQ(lines[5], c.tagType) << int(c.flag) << "/" << int(c.emulator);
        EXPECT_EQ(lines[6], c.emulatorLine) << int(c.flag) << "/" << int(c.emulator);
    }
}

TEST(ViewTemplate, EmptyFieldsAndVersionZeroAreUnknown) {
    auto image = Image(26, '1');
    Put(image->SongTitle, "");
    Put(image->GameTitle, "");
    Put(image->Artist, "");
    image->MinorVersion = 0;
    EXPECT_EQ(Lines(ComposeViewTemplate(*image, 5))[0], "Title    : (Unknown)");
    EXPECT_EQ(Lines(ComposeViewTemplate(*image, 5))[1], "Game     : (Unknown)");
    EXPECT_EQ(Lines(ComposeViewTemplate(*image, 5))[3], "Artist   : (Unknown)");
    EXPECT_EQ(Lines(ComposeViewTemplate(*image, 6))[4], "Version  : (Unknown)");
}

TEST(ViewTemplate, FullWidthFieldsStopAtTheirEnd) {
    auto image = Image(26, '1');
    std::memset(image->SongTitle, 'S', sizeof image->SongTitle);  // runs into the game title
    std::memset(image->Dumper, 'D', sizeof image->Dumper);
    EXPECT_EQ(Lines(ComposeViewTemplate(*image, 5))[0], "Title    : " + std::string(32, 'S'));
    EXPECT_EQ(Lines(ComposeViewTemplate(*image, 5))[4], "Dumper   : " + std::string(16, 'D'));
}

TEST(ViewTemplate, PlayTimeLine) {
    struct Case {
        const char* seconds;
        const char* fade;
        uint8_t flag;
        const char* line;
    } cases[] = {
        {"180", "10000", 26, "PlayTime : 180 [sec]     FadeTime : 10000 [ms]"},
        {"60", "10000", 26, "PlayTime : 60 [sec]      FadeTime : 10000 [ms]"},
        {"180", "0", 26, "PlayTime : 180 [sec]     (No Fadeout)"},
        {"180", "", 26, "PlayTime : 180 [sec]     (No Fadeout)"},
        {"0", "10000", 26, "PlayTime : (Unknown)"},
        {"", "", 26, "PlayTime : (Unknown)"},
        {"180", "10000", 27, "PlayTime : (Unknown)"},
        {"$B4", "x10", 26, "PlayTime : $B4 [sec]     FadeTime : x10 [ms]"},
        {"1a", "500", 26, "PlayTime : (Unknown)"},
    };
    for (const Case& c : cases) {
        auto image = Image(c.flag, '1');
        Put(image->PlaySeconds, c.seconds);
        Put(image->FadeMilliseconds, c.fade);
        EXPECT_EQ(Lines(ComposeViewTemplate(*image, 5))[7], c.line) << c.seconds << "/" << c.fade;
    }
}

TEST(ViewTemplate, TimeFieldNumberRule) {
    struct Case {
        const char* text;
        int64_t value;
    } cases[] = {
        {"180", 180}, {"  42", 42}, {"-5", -5},   {"+7", 7}, {"$1F", 31}, {"x10", 16},
        {"X1f", 31},  {"0x10", 16}, {"0X1A", 26}, {"", 0},   {"  ", 0},   {"12a", 0},
        {"12 ", 0},   {"$", 0},     {"0x", 0},    {"-", 0},  {"$G", 0},   {"00", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeFieldValue(c.text, std::strlen(c.text)), c.value) << '"' << c.text << '"';
    const char unterminated[3] = {'1', '2', '3'};
    EXPECT_EQ(TimeFieldValue(unterminated, 3), 123);
}

TEST(ViewTemplate, EmulatorNames) {
    const char* names[] = {"(Unknown)",  "(ZSNES)",   "(Snes9x)",   "(ZST2SPC)", "(etc.)",
                           "(SNEShout)", "(ZSNES/W)", "(Snes9xpp)", "(SNESGT)"};
    for (uint8_t code = 0; code < 9; ++code) {
        EXPECT_STREQ(EmulatorName(code), names[code]) << int(code);
        EXPECT_STREQ(EmulatorName(static_cast<uint8_t>('0' + code)), names[code])
            << char('0' + code);
    }
    for (int code : {9, 47, int('9'), int('A'), 255})
        EXPECT_STREQ(EmulatorName(static_cast<uint8_t>(code)), "(Undefined)") << code;
}

TEST(ValueFormatting, FormatDigitsPadsAndKeepsTheLastDigits) {
    EXPECT_EQ(FormatDigits(0, 3), "000");
    EXPECT_EQ(FormatDigits(7, 2), "07");
    EXPECT_EQ(FormatDigits(12345, 3), "345");
    EXPECT_EQ(FormatDigits(4294967295u, 10), "4294967295");
    EXPECT_EQ(FormatDigits(42, 12), "000000000042");
    EXPECT_EQ(FormatDigits(9, 1), "9");
    EXPECT_EQ(ValueText().Hex(0xC8, 2).Hex(0xABCDE, 4).Hex(0x3, 8).c_str(),
              std::string("C8BCDE00000003"));
}

TEST(ValueFormatting, PlayPosition) {
    EXPECT_STREQ(PlayPositionText(0).c_str(), "0-00-00-000");
    EXPECT_STREQ(PlayPositionText(64000 * 3725 + 64 * 250).c_str(), "1-02-05-250");
    EXPECT_STREQ(PlayPositionText(0xFFFFFFFF).c_str(), "8-38-28-863") << "hour 18 shows as 8";
}

class ViewValues : public ::testing::Test {
protected:
    void SetUp() override { std::memset(&s, 0, sizeof s); }
    // The view's lines as seen: template with the values painted over its cells.
    std::vector<std::string> Seen(uint32_t view, ViewValueSources sources = {false, false, -1}) {
        const auto image = Image(26, '1');
        canvas = RecordingCanvas();
        PaintViewValues(s, view, sources, canvas);
        std::vector<std::string> lines = Lines(ComposeViewTemplate(*image, view));
        for (size_t row = 0; row < lines.size(); ++row)
            lines[row] = canvas.Overlay(lines[row], static_cast<int>(row));
        return lines;
    }
    ApuSnapshot s;
    RecordingCanvas canvas;
};

TEST_F(ViewValues, EveryViewShowsThePlayPosition) {
    s.Tick = 64000 * 3725 + 64 * 250;
    for (uint32_t view : {0u, 1u, 5u, 7u, 8u, 1000u})
        EXPECT_EQ(Seen(view)[2], "Time     : 1:02:05.250") << view;
}

TEST_F(ViewValues, MixerView) {
    s.DspRegs[0x0C] = 0x80;
    s.DspRegs[0x1C] = 0x7F;
    s.DspRegs[0x2C] = 0xFF;
    s.DspRegs[0x3C] = 0x10;
    s.DspRegs[0x7D] = 0x05;
    s.DspRegs[0x0D] = 0xC0;  // feedback -64 shows 3F
    s.DspRegs[0x5D] = 0x12;
    s.DspRegs[0x6C] = 0xE0;  // flags are not signed
    s.DspRegs[0x6D] = 0xD0;
    s.DspRegs[0x7C] = 0xFF;
    const uint8_t fir[8] = {0x7F, 0x00, 0xF0, 0x01, 0x80, 0x02, 0x03, 0xFF};
    for (int k = 0; k < 8; ++k) s.DspRegs[0x0F + 16 * k] = fir[k];
    const std::vector<std::string> lines = Seen(1);
    EXPECT_EQ(lines[3], "Volume   : L=7F  R=7F    Echo     : L=00  R=10");
    EXPECT_EQ(lines[4], "Delay    : 05            Feedback : 3F");
    EXPECT_EQ(lines[5], "Dir      : 12            Flag     : E0");
    EXPECT_EQ(lines[6], "EchoAddr : D0            EndWave  : FF");
    EXPECT_EQ(lines[7], "FIR      : 7F 00 0F 01 7F 02 03 00");
}

TEST_F(ViewValues, RegisterViewsBySourceNumberInHexOrDecimal) {
    for (int n = 0; n < 8; ++n) s.DspRegs[16 * n + 4] = static_cast<uint8_t>(n == 4 ? 200 : n);
    s.DspRegs[0x40] = 0xFF;  // voice 5's volume left -1
    s.DspRegs[0x41] = 0x80;
    s.DspRegs[0x42] = 0x34;
    s.DspRegs[0x43] = 0x12;
    s.DspRegs[0x48] = 0x7F;
    EXPECT_EQ(Seen(2)[4], "1 : 00  00 00 0000 00    5 : C8  00 7F 1234 7F");
    EXPECT_EQ(Seen(2, {true, false, -1})[4], "1 : 000 00 00 0000 00    5 : 200 00 7F 1234 7F");
    EXPECT_EQ(Seen(2)[5], "2 : 01  00 00 0000 00    6 : 05  00 00 0000 00");
    EXPECT_EQ(Seen(2, {true, false, -1})[5], "2 : 001 00 00 0000 00    6 : 005 00 00 0000 00");

    s.DspRegs[0x05] = 0x8F;
    s.DspRegs[0x06] = 0xE0;
    s.DspRegs[0x07] = 0x7F;
    s.Voices[0][VoiceRecordLayout::kEnvelopeMode] = 0x01;
    s.Voices[0][VoiceRecordLayout::kEnvelopeStage] = 0x03;
    EXPECT_EQ(Seen(3)[4], "1 : 00  8FE0 7F 01 03    5 : C8  0000 00 00 00");
}

TEST_F(ViewValues, EffectsViewFlagsSoundingSymbolAndFilter) {
    s.DspRegs[0x4D] = 1 << 1;  // echo on voice 2
    s.DspRegs[0x2D] = 1 << 1;
    s.DspRegs[0x3D] = 1 << 6;  // noise on voice 7
    s.DspRegs[0x4C] = 1 << 1;
    s.DspRegs[0x5C] = 1 << 6;
    const uint32_t peak = 1;
    std::memcpy(&s.Voices[1][VoiceRecordLayout::kPeakRight], &peak, 4);
    s.Voices[1][VoiceRecordLayout::kBrrHeader] = 0xCC;  // filter bits 2-3: 3
    s.Voices[6][VoiceRecordLayout::kBrrHeader] = 0x04;
    const std::vector<std::string> lines = Seen(4);
    EXPECT_EQ(lines[5].substr(0, 11), "2 : 00  GH ");
    EXPECT_EQ(lines[5].substr(20, 1), "3");
    EXPECT_EQ(lines[6].substr(45, 1), "1");
    const int row5y = 5 * 12 + 1, row6y = 6 * 12 + 1;
    const char voice2[] = {'I', 'J', ' ', 'L', ' '};
    const char voice7[] = {' ', ' ', 'K', ' ', 'M'};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(canvas.At(66 + 9 * i, row5y), voice2[i]) << i;
        EXPECT_EQ(canvas.At(66 + 150 + 9 * i, row6y), voice7[i]) << i;
    }
}

TEST_F(ViewValues, CpuRegistersInfoView) {
    s.PC = 0x12AB;
    s.A = 0x01;
    s.X = 0x02;
    s.Y = 0x03;
    s.SP = 0xEF;
    s.PSW = 0x82;
    EXPECT_EQ(Seen(6)[7], "Register : PC=12AB A=01 X=02 Y=03 SP=EF PSW=82");
    EXPECT_EQ(Seen(5)[7], "PlayTime : 180 [sec]     FadeTime : 10000 [ms]");
}

TEST_F(ViewValues, Script700ViewNeedsTheScriptEngine) {
    const uint8_t in[4] = {0x01, 0x02, 0x03, 0x04}, out[4] = {0xA1, 0xB2, 0xC3, 0xD4};
    std::memcpy(s.InPorts, in, 4);
    std::memcpy(s.OutPorts, out, 4);
    for (int k = 0; k < 8; ++k) s.ScriptWork[k] = 0x11111111u * k;
    s.ScriptCompare[0] = 0xDEADBEEF;
    s.ScriptCompare[1] = 7;
    s.ScriptWaitCount = 0x100;
    s.ScriptProgramCounter = 1234;
    const std::vector<std::string> without = Seen(7);
    EXPECT_EQ(without[3], "I/O Port : 01 02 03 04  ->  A1 B2 C3 D4");
    EXPECT_EQ(without[4], "Work 0-3 :");
    EXPECT_EQ(without[7], "WaitCnt  :                       PrCnt :");

    std::vector<std::string> with = Seen(7, {false, true, 321});
    EXPECT_EQ(with[4], "Work 0-3 : 00000000 11111111 22222222 33333333");
    EXPECT_EQ(with[5], "     4-7 : 44444444 55555555 66666666 77777777");
    EXPECT_EQ(with[6], "CmpParam : DEADBEEF 00000007     Size  : 00321");
    EXPECT_EQ(with[7], "WaitCnt  : 00000100              PrCnt : 01234");
    with = Seen(7, {false, true, -1});
    EXPECT_EQ(with[6], "CmpParam : DEADBEEF 00000007     Size  : ") << "no script loaded";
}

TEST_F(ViewValues, ViewsOutsideTheEightPaintOnlyTheTime) {
    for (int r = 0; r < 128; ++r) s.DspRegs[r] = 0x55;
    for (uint32_t view : {8u, 0xFFFFFFFFu}) {
        Seen(view);
        for (const auto& [origin, c] : canvas.Cells) EXPECT_EQ(origin.second, 25) << view;
    }
}

}  // namespace
