// Kestrel.ini: reading key lines after the header, value conversion, and the text written.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "settings/core/settings_file_text.h"

namespace {

const std::string kHeader = "Velmora Kestrel INIFile v2.0\r\n";

SettingsRecord Read(const std::string& text) {
    SettingsRecord s = DefaultSettings();
    ReadSettingsText(text, s);
    return s;
}

TEST(SettingsFileText, ValueConversion) {
    const struct {
        const char* text;
        bool converts;
        int32_t value;
    } cases[] = {
        {"0", true, 0},
        {"32768", true, 32768},
        {"   12", true, 12},
        {"+12", true, 12},
        {"-12", true, -12},
        {"000000000000000000042", true, 42},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"4294967295", false, 0},
        {"-2147483648", true, INT32_MIN},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"$BB80", true, 48000},
        {"$bb80", true, 48000},
        {"xff", true, 255},
        {"Xff", true, 255},
        {"0x10", true, 16},
        {"0X10", true, 16},
        {"-$10", true, -16},
        {"$FFFFFFFF", true, -1},
        {"$7FFFFFFF", true, INT32_MAX},
        {"$00000001", true, 1},
        {"$000000001", false, 0},  // nine hexadecimal digits
        {"$", false, 0},
        {"0x", false, 0},
        {"$G", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"12 ", false, 0},
        {"1 2", false, 0},
        {"- 5", false, 0},
        {"abc", false, 0},
        {"12abc", false, 0},
        {"00x10", false, 0},
        {"1.5", false, 0},
    };
    for (const auto& c : cases) {
        int32_t value = 0x5A5A5A5A;
        EXPECT_EQ(ParseSettingsNumber(c.text, value), c.converts) << '"' << c.text << '"';
        // A text that does not convert leaves the old value where it was.
        EXPECT_EQ(value, c.converts ? c.value : 0x5A5A5A5A) << '"' << c.text << '"';
    }
}

// Each row gives a file's text and how the record differs from the defaults after reading
// it; the whole record is compared, so a line that moves another field shows too.
TEST(SettingsFileText, KeyLinesAfterTheHeader) {
    using Change = void (*)(SettingsRecord&);
    const Change unchanged = [](SettingsRecord&) {};
    const struct {
        const char* what;
        std::string text;
        Change change;
    } cases[] = {
        {"comment line before the header", "; my settings\r\n" + kHeader + "AMP      0 : 32768\r\n",
         [](SettingsRecord& s) { s.AMP = 32768; }},
        {"key above the header", "AMP      0 : 32768\r\n" + kHeader, unchanged},
        {"no header at all", "AMP      0 : 32768\r\nRATE     0 : 8000\r\n", unchanged},
        {"header in lower case", "velmora kestrel inifile v2.0\r\nAMP      0 : 32768\r\n",
         unchanged},
        {"anything after the header's 28 characters",
         "Velmora Kestrel INIFile v2.0 (copy)\r\nAMP      0 : 32768\r\n",
         [](SettingsRecord& s) { s.AMP = 32768; }},
        {"header seen once holds for the rest of the file",
         kHeader + "AMP      0 : 32768\r\n; other\r\nRATE     0 : 8000\r\n",
         [](SettingsRecord& s) {
             s.AMP = 32768;
             s.RATE = 8000;
         }},
        {"blank after the colon missing", kHeader + "AMP      0 :32768\r\n", unchanged},
        {"trailing blank", kHeader + "AMP      0 : 32768 \r\n", unchanged},
        {"empty value", kHeader + "AMP      0 : \r\n", unchanged},
        {"prefix only, shorter than 13 characters", kHeader + "AMP      0 :\r\n", unchanged},
        {"hexadecimal rate", kHeader + "RATE     0 : $BB80\r\n",
         [](SettingsRecord& s) { s.RATE = 48000; }},
        {"abc for a flag", kHeader + "SEEKFAST 0 : abc\r\n", unchanged},
        {"abc for a length", kHeader + "SEEKTIME 0 : abc\r\n", unchanged},
        {"-1 for an unsigned field", kHeader + "AMP      0 : -1\r\n",
         [](SettingsRecord& s) { s.AMP = 4294967295u; }},
        {"4294967295 is beyond the signed range", kHeader + "AMP      0 : 4294967295\r\n",
         unchanged},
        {"float samples", kHeader + "BIT      0 : -4\r\n", [](SettingsRecord& s) { s.BIT = -4; }},
        {"key in lower case", kHeader + "amp      0 : 32768\r\n", unchanged},
        {"negative window position", kHeader + "LEFT     0 : -1200\r\nTOP      0 : -300\r\n",
         [](SettingsRecord& s) {
             s.LEFT = -1200;
             s.TOP = -300;
         }},
        {"a flag keeps the number read", kHeader + "TOPMOST  0 : 7\r\n",
         [](SettingsRecord& s) { s.TOPMOST = 7; }},
        {"flag read as 0", kHeader + "PLAYTIME 0 : 0\r\n", [](SettingsRecord& s) { s.PLAYTIME = 0; }},
        {"the constant line sets nothing", kHeader + "VERSION  0 : 2.8.0\r\nVERSION  0 : 5\r\n",
         unchanged},
        {"last convertible line wins", kHeader + "MUTE     0 : 3\r\nMUTE     0 : 5\r\n",
         [](SettingsRecord& s) { s.MUTE = 5; }},
        {"a later line that does not convert", kHeader + "MUTE     0 : 3\r\nMUTE     0 : x\r\n",
         [](SettingsRecord& s) { s.MUTE = 3; }},
        {"line feeds without carriage returns", "Velmora Kestrel INIFile v2.0\nPITCH    0 : 1\n",
         [](SettingsRecord& s) { s.PITCH = 1; }},
        {"a lone carriage return is dropped", kHeader + "PITCH    0 : 12\r34\r\n",
         [](SettingsRecord& s) { s.PITCH = 1234; }},
        {"last line without a line break", kHeader + "INFO     0 : 6",
         [](SettingsRecord& s) { s.INFO = 6; }},
        {"empty file", "", unchanged},
    };
    for (const auto& c : cases) {
        SettingsRecord expected = DefaultSettings();
        c.change(expected);
        const SettingsRecord actual = Read(c.text);
        EXPECT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0)
            << c.what << "\nread back as:\n"
            << WriteSettingsText(actual);
    }
}

TEST(SettingsFileText, DefaultsAreWrittenByteForByte) {
    const std::string expected =
        "Velmora Kestrel INIFile v2.0\r\n"
        "AMP      0 : 65536\r\n"
        "BIT      0 : 2\r\n"
        "CAL      0 : 3\r\n"
        "CHANNEL  0 : 2\r\n"
        "DEVICE   0 : -1\r\n"
        "FADELENG 0 : 10000\r\n"
        "FEEDBACK 0 : 32768\r\n"
        "HIDELENG 0 : 1000\r\n"
        "INFO     0 : 0\r\n"
        "INTER    0 : 3\r\n"
        "LEFT     0 : 100\r\n"
        "MUTE     0 : 0\r\n"
        "NEXTLENG 0 : 5000\r\n"
        "OPTION   0 : 0\r\n"
        "PITCH    0 : 32000\r\n"
        "PITCHSNC 0 : 0\r\n"
        "PLAYDEF  0 : 0\r\n"
        "PLAYLENG 0 : 120000\r\n"
        "PLAYTIME 0 : 1\r\n"
        "PLAYTYPE 0 : 1\r\n"
        "PRIORITY 0 : 32\r\n"
        "RATE     0 : 44100\r\n"
        "SEEKFAST 0 : 1\r\n"
        "SEEKTIME 0 : 5000\r\n"
        "SEPARATE 0 : 32768\r\n"
        "SPEED    0 : 65536\r\n"
        "SPEEDTUN 0 : 0\r\n"
        "TOP      0 : 100\r\n"
        "TOPMOST  0 : 0\r\n"
        "VERSION  0 : 2.8.0\r\n"
        "VOLRESET 0 : 1\r\n"
        "VOLSPEED 0 : 3\r\n"
        "WAITLENG 0 : 3000\r\n";
    EXPECT_EQ(WriteSettingsText(DefaultSettings()), expected);
}

TEST(SettingsFileText, WrittenValuesAndTheirReadBack) {
    SettingsRecord s = DefaultSettings();
    s.AMP = 0xFFFFFFFFu;  // an unsigned field holding -1's bit pattern
    s.SPEEDTUN = -65536;
    s.LEFT = -1200;
    s.PLAYDEF = kFlagSet;
    s.TOPMOST = 7;  // any non-zero flag is written as 1
    s.SEEKFAST = 0;
    const std::string text = WriteSettingsText(s);
    EXPECT_NE(text.find("\r\nAMP      0 : 4294967295\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nSPEEDTUN 0 : -65536\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nLEFT     0 : -1200\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nPLAYDEF  0 : 1\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nTOPMOST  0 : 1\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nSEEKFAST 0 : 0\r\n"), std::string::npos);

    // At the next start the 4294967295 no longer converts: the volume falls back.
    const SettingsRecord next = Read(text);
    EXPECT_EQ(next.AMP, 0x10000u);
    EXPECT_EQ(next.SPEEDTUN, -65536);
    EXPECT_EQ(next.LEFT, -1200);
    EXPECT_EQ(next.PLAYDEF, 1);
    EXPECT_EQ(next.TOPMOST, 1);
    EXPECT_EQ(next.SEEKFAST, 0);
}

// Every field gets its own value, so a key bound to the wrong field cannot read back.
TEST(SettingsFileText, EveryFieldSurvivesARoundTrip) {
    SettingsRecord written;
    uint32_t* fields = reinterpret_cast<uint32_t*>(&written);
    const size_t count = sizeof written / sizeof(uint32_t);
    for (size_t i = 0; i < count; ++i) fields[i] = 1000 + static_cast<uint32_t>(i);
    const SettingsRecord read = Read(WriteSettingsText(written));
    // Flags come back as 1; the others as written.
    SettingsRecord expected = written;
    for (int32_t SettingsRecord::*flag :
         {&SettingsRecord::PITCHSNC, &SettingsRecord::PLAYDEF, &SettingsRecord::PLAYTIME,
          &SettingsRecord::SEEKFAST, &SettingsRecord::TOPMOST, &SettingsRecord::VOLRESET})
        expected.*flag = 1;
    EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << WriteSettingsText(read);
}

}  // namespace
