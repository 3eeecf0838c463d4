// Tag normalisation over small hand-made images and the real tagged files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "files/core/id666_tag.h"
#include "playback/core/play_length.h"

namespace {

struct Patch {
    size_t offset;
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> Bytes(const char* text) {
    return {text, text + std::strlen(text)};
}

// Field text up to its first zero byte, never past its width.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// A time field whole: its digits and then zero bytes to the end of the field.
template <size_t N>
std::string TimeField(const char (&field)[N]) {
    return std::string(field, N);
}
std::string ZeroPadded(const char* text, size_t width) {
    std::string padded(text);
    padded.resize(width, '\0');
    return padded;
}

struct TagCase {
    const char* name;
    uint8_t tagFlag;
    std::vector<Patch> patches;
    const char* seconds;
    const char* fade;
    const char* date;
};

// Binary layout: day 0x9E, month 0x9F, year 0xA0-0xA1, seconds 0xA9-0xAA, fade 0xAC-0xAE,
// emulator byte of the text layout (0xD2) below '0'.
const std::vector<TagCase> kTagCases = {
    {"text seconds cut at first non-digit, fade blank dropped",
     26,
     {{0xA9, Bytes("1a0")}, {0xAC, Bytes("2000 ")}, {0xD2, {'0'}}},
     "1",
     "2000",
     ""},
    {"text seconds without fade get fade 0",
     26,
     {{0xA9, Bytes("120")}, {0xD2, {'1'}}},
     "120",
     "0",
     ""},
    {"text seconds with leading blank become empty",
     26,
     {{0xA9, Bytes(" 90")}, {0xAC, Bytes("5000")}, {0xD2, {'0'}}},
     "",
     "5000",
     ""},
    {"text fade filling its field",
     26,
     {{0xA9, Bytes("87")}, {0xAC, Bytes("10380")}, {0xB1, Bytes("Artist")}, {0xD2, {'0'}}},
     "87",
     "10380",
     ""},
    {"text date left as written",
     26,
     {{0x9E, Bytes("12/26/2001")}, {0xA9, Bytes("60")}, {0xAC, Bytes("9000")}, {0xD2, {'0'}}},
     "60",
     "9000",
     "12/26/2001"},
    {"binary full date and plain times",
     26,
     {{0x9E, {7, 3, 0xCF, 0x07}}, {0xA9, {90, 0}}, {0xAC, {0xB8, 0x0B, 0}}},
     "090",
     "03000",
     "1999/03/07"},
    {"binary capped times",
     26,
     {{0x9E, {4, 7, 0xD1, 0x07}}, {0xA9, {0xD2, 0x04}}, {0xAC, {0x40, 0xE2, 0x01}}},
     "999",
     "99999",
     "2001/07/04"},
    {"binary seconds 5, fade 0 becomes 0", 26, {{0xA9, {5, 0}}}, "005", "0", ""},
    {"binary seconds 0 leaves both empty", 26, {{0x9E, {1, 1, 1, 0}}}, "", "", "0001/01/01"},
    {"binary month 13 empties the date", 26, {{0x9E, {7, 13, 0xCF, 0x07}}}, "", "", ""},
    {"binary day 0 empties the date", 26, {{0x9E, {0, 3, 0xCF, 0x07}}}, "", "", ""},
    {"binary year 0 empties the date", 26, {{0x9E, {7, 3, 0, 0}}}, "", "", ""},
    {"binary year 9999 day 31 kept", 26, {{0x9E, {31, 12, 0x0F, 0x27}}}, "", "", "9999/12/31"},
    {"binary year 10000 empties the date", 26, {{0x9E, {31, 12, 0x10, 0x27}}}, "", "", ""},
    // Emulator byte 0 makes a text tag binary: "12" read as 0x3231 seconds, "100" as
    // 0x303031 ms, and the text date's day '1' (49) is no day.
    {"text tag with emulator byte 0 converted as binary",
     26,
     {{0x9E, Bytes("12/26/2001")}, {0xA9, Bytes("12")}, {0xAC, Bytes("100")}},
     "999",
     "99999",
     ""},
    {"no tag empties time fields",
     27,
     {{0xA9, Bytes("120")}, {0xAC, Bytes("10000")}, {0xD2, {'0'}}},
     "",
     "",
     ""},
};

void PrintTo(const TagCase& c, std::ostream* os) {
    *os << c.name;
}

class TagCases : public ::testing::TestWithParam<TagCase> {};

TEST_P(TagCases, NormalizesToTextLayout) {
    const TagCase& c = GetParam();
    static SpcImageLayout image;
    std::memset(&image, 0, sizeof image);
    image.TagFlag = c.tagFlag;
    for (const Patch& p : c.patches)
        std::memcpy(ImageBytes(image) + p.offset, p.bytes.data(), p.bytes.size());

    NormalizeTag(image);

    EXPECT_EQ(TimeField(image.PlaySeconds), ZeroPadded(c.seconds, 3));
    EXPECT_EQ(TimeField(image.FadeMilliseconds), ZeroPadded(c.fade, 5));
    EXPECT_EQ(FieldText(image.DumpDate), c.date);
}

INSTANTIATE_TEST_SUITE_P(Table, TagCases, ::testing::ValuesIn(kTagCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST(TagBinaryConversion, MovesArtistAndTrailingBytesByOne) {
    static SpcImageLayout image;
    std::memset(&image, 0, sizeof image);
    image.TagFlag = 26;
    uint8_t* bytes = ImageBytes(image);
    bytes[0xA8] = 0x5A;  // eleventh date byte: the conversion leaves it alone
    std::memset(bytes + 0xB0, 'A', 32);
    bytes[0xB0] = 'S';
    bytes[0xD0] = 0x0F;  // channel disables
    bytes[0xD1] = 2;     // emulator
    bytes[0xD2] = 0;
    bytes[0x9E] = 4;
    bytes[0x9F] = 7;
    bytes[0xA0] = 0xD1;
    bytes[0xA1] = 0x07;

    NormalizeTag(image);

    EXPECT_EQ(image.Artist[0], 'S');
    EXPECT_EQ(std::string(image.Artist + 1, 31), std::string(31, 'A'));
    EXPECT_EQ(image.ChannelDisables, 0x0F);
    EXPECT_EQ(image.Emulator, 2);
    EXPECT_EQ(bytes[0xA8], 0x5A);
    EXPECT_EQ(std::string(image.DumpDate, 10), "2001/07/04");
}

TEST(TagBinaryConversion, EmptyDateWritesOnlyTheFirstByte) {
    static SpcImageLayout image;
    std::memset(&image, 0, sizeof image);
    image.TagFlag = 26;
    uint8_t* bytes = ImageBytes(image);
    bytes[0x9E] = 7;
    bytes[0x9F] = 13;
    NormalizeTag(image);
    EXPECT_EQ(bytes[0x9E], 0);
    EXPECT_EQ(bytes[0x9F], 13);
}

TEST(TagDecimalDigit, PicksOneDigit) {
    EXPECT_EQ(DecimalDigit(1999, 1000), '1');
    EXPECT_EQ(DecimalDigit(1999, 1), '9');
    EXPECT_EQ(DecimalDigit(90, 100), '0');
    EXPECT_EQ(DecimalDigit(4294967295u, 1000000000u), '4');
}

TEST(TagTitleFromFileName, FillsOnlyWhenTitleMissingOrNoTag) {
    static SpcImageLayout image;
    std::memset(&image, 0, sizeof image);
    image.TagFlag = 26;
    std::strcpy(image.SongTitle, "Tagged");
    image.TitleFromFileName = 1;  // whatever the file held at that byte
    ApplyTitleFromFileName(image, "file.spc");
    EXPECT_EQ(FieldText(image.SongTitle), "Tagged");
    EXPECT_EQ(image.TitleFromFileName, 0);

    // Without a tag the name replaces the title whole, even a shorter name.
    image.TagFlag = 27;
    ApplyTitleFromFileName(image, "x.sp1");
    EXPECT_EQ(std::string(image.SongTitle, sizeof image.SongTitle), ZeroPadded("x.sp1", 32));
    EXPECT_EQ(image.TitleFromFileName, 1);

    image.TagFlag = 26;
    std::memset(image.SongTitle, 0, sizeof image.SongTitle);
    ApplyTitleFromFileName(image, "a-name-that-is-longer-than-32-characters.spc");
    EXPECT_EQ(FieldText(image.SongTitle), "a-name-that-is-longer-than-32-ch");
    EXPECT_EQ(image.GameTitle[0], 0);  // nothing past the field
    EXPECT_EQ(image.TitleFromFileName, 1);
}

TEST(TagTitleFromFileName, FileTitleDropsDirectory) {
    EXPECT_STREQ(FileTitleOf("C:\\music\\song.spc"), "song.spc");
    EXPECT_STREQ(FileTitleOf("Z:/work/shared/spc/a b.spc"), "a b.spc");
    EXPECT_STREQ(FileTitleOf("plain.spc"), "plain.spc");
}

// The real files, read in place.
SpcImageLayout& LoadShared(const char* name) {
    static SpcImageLayout image;
    std::memset(&image, 0, sizeof image);
    std::ifstream in(std::string(LUMIVOX_SHARED_DIR) + "/spc/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    in.read(reinterpret_cast<char*>(&image), sizeof image);
    return image;
}

enum TagLayout { kNoTag, kText, kBinary };

struct RealTagCase {
    const char* file;
    TagLayout layout;  // as judged before normalising
    const char* seconds;
    const char* fade;
    const char* date;
    const char* artist;
};

// Every file of the shared set: text and binary tags, files without a tag, xid6 areas
// past the image, short tag-only files and a truncated image.
const RealTagCase kRealTags[] = {
    {"chrono-trigger-prerelease-wind-scene.spc", kText, "185", "10000", "", "Yasunori Mitsuda"},
    {"chrono-trigger-undersea-palace-truncated.spc", kText, "180", "10000", "", "Yasunori Mitsuda"},
    {"dkc2-stickerbrush-symphony.spc", kText, "253", "10000", "", "Dave Wise"},
    {"elix-smash-it-no-tag.spc", kNoTag, "", "", "", ""},
    {"elix-smash-it-zsnes-binary.spc", kBinary, "", "", "2018/12/09", ""},
    {"homebrew-satorivania3-eyes-on-me.spc", kText, "322", "10000", "07/24/2024",
     "Jun'ya Ota, Konami K. Club"},
    // Tag present but all zero: taken as binary, nothing to convert.
    {"krom-axel-f.spc", kBinary, "", "", "", ""},
    {"krom-speech-synth.spc", kBinary, "", "", "", ""},
    {"krom-twinkle.spc", kBinary, "", "", "", ""},
    {"megaman-x-intro-stage-packed-text.spc", kText, "87", "10380", "",
     "Setsuo, Tomozou, Sato, Yuko, Kir"},
    {"osoumen-special-cloud.spc", kText, "200", "5000", "08/05/2012", "osoumen"},
    {"puzzlen-desu-binary-fadeout.spc", kBinary, "003", "01000", "", "Nichibutsu Sound Team"},
    {"secret-of-mana-v010-binary.spc", kBinary, "", "", "2000/05/22", ""},
    {"secret-of-the-stars-caves-text-date.spc", kText, "79", "9000", "12/26/2001",
     "Tukushi Sasaki"},
    {"smw-title-xid6.spc", kText, "80", "7000", "", "Koji Kondo"},
    {"snesgss-808-malformed-xid6.spc", kText, "828", "9000", "", ""},
    {"snesgss-sounds-no-tag.spc", kNoTag, "", "", "", ""},
    {"snesgss-usability-test-binary-tag.spc", kBinary, "083", "05670", "", "Shiru"},
    {"snesgss-usability-test-text-tag.spc", kText, "83", "5670", "", "Shiru"},
    {"snesmod-aceman-feelin-indigo-patched.spc", kText, "180", "5000", "", "AceMan"},
    {"spctag-bar.spc", kText, "63", "7830", "", "Yoshikatsu & Kyouko Sakai (Blue "},
    {"spctag-binary-nodate.spc", kBinary, "", "00145", "", "Sakata SAS Sound Team"},
    {"spctag-binary.spc", kBinary, "999", "99999", "1999/12/31", "Sakata SAS Sound Team"},
    // No tag: the time fields are emptied, the other fields stay as read.
    {"spctag-containsNoTagSetToTrue.spc", kNoTag, "", "", "", "Taro Kudou, M. C. Ada"},
    {"spctag-latin1.spc", kText, "3", "0", "", "Dave Wise"},
    {"spctag-muted.spc", kText, "63", "7830", "", "Yoshikatsu & Kyouko Sakai (Blue "},
    {"spctag-text.spc", kText, "99", "12345", "1999/12/24", "Taro Kudou, M. C. Ada"},
    {"spctag-utf8.spc", kText, "3", "0", "", ""},
    {"spctag-xid6.spc", kText, "126", "7000", "", "Folk song"},
    {"super-metroid-flg-reset-bit.spc", kBinary, "", "", "", ""},
    {"wild-trax-main-theme.spc", kText, "83", "12779", "", "Shinobu Amayake"},
    {"xmsnes-ysato-recuerdos-de-la-alhambra.spc", kBinary, "285", "0", "2020/12/29",
     "Francisco Tarrega"},
    {"xmsnes-ysato-village-under-the-lake.spc", kBinary, "223", "12500", "2020/12/07",
     "Yoshiaki Sato"},
    {"zelda-alttp-engine-idle-address-wrap.spc", kBinary, "", "", "", ""},
};

TagLayout LayoutOf(const SpcImageLayout& image) {
    if (image.TagFlag != kId666TagFlag) return kNoTag;
    return IsBinaryTag(image) ? kBinary : kText;
}

TEST(TagRealFiles, NormalizedFields) {
    for (const RealTagCase& c : kRealTags) {
        SCOPED_TRACE(c.file);
        SpcImageLayout& image = LoadShared(c.file);
        EXPECT_EQ(LayoutOf(image), c.layout);
        NormalizeTag(image);
        EXPECT_EQ(TimeField(image.PlaySeconds), ZeroPadded(c.seconds, 3));
        EXPECT_EQ(TimeField(image.FadeMilliseconds), ZeroPadded(c.fade, 5));
        EXPECT_EQ(FieldText(image.DumpDate), c.date);
        EXPECT_EQ(FieldText(image.Artist), c.artist);
    }
}

TEST(TagRealFiles, TableCoversTheWholeSet) {
    std::set<std::string> listed;
    for (const RealTagCase& c : kRealTags) listed.insert(c.file);
    std::set<std::string> present;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(LUMIVOX_SHARED_DIR) + "/spc"))
        if (entry.path().extension() == ".spc") present.insert(entry.path().filename().string());
    EXPECT_EQ(listed, present);
}

TEST(TagRealFiles, TextAndBinaryTwinsGiveTheSameTimes) {
    SpcImageLayout& text = LoadShared("snesgss-usability-test-text-tag.spc");
    NormalizeTag(text);
    uint32_t textSeconds = ReadTimeField(text.PlaySeconds, 3);
    uint32_t textFade = ReadTimeField(text.FadeMilliseconds, 5);
    std::string textArtist = FieldText(text.Artist);

    SpcImageLayout& binary = LoadShared("snesgss-usability-test-binary-tag.spc");
    NormalizeTag(binary);
    EXPECT_EQ(textSeconds, 83u);
    EXPECT_EQ(textFade, 5670u);
    EXPECT_EQ(ReadTimeField(binary.PlaySeconds, 3), textSeconds);
    EXPECT_EQ(ReadTimeField(binary.FadeMilliseconds, 5), textFade);
    EXPECT_EQ(FieldText(binary.Artist), textArtist);
}

}  // namespace
