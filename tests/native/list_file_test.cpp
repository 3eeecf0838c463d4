// The play list file: its exact bytes, the capacity cap, and what a damaged or foreign
// file yields.
#include "files/core/list_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<ListItemText> NumberedItems(int count) {
    std::vector<ListItemText> items;
    for (int i = 0; i < count; ++i)
        items.push_back(
            {"C:\\music\\song" + std::to_string(i) + ".spc", "Song " + std::to_string(i)});
    return items;
}

void SetCount(std::vector<uint8_t>& file, int32_t count) {
    const uint32_t bits = static_cast<uint32_t>(count);
    for (int i = 0; i < 4; ++i) file[kListCountOffset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

std::vector<ListItemText> Parse(const std::vector<uint8_t>& file, bool* isList = nullptr) {
    std::vector<ListItemText> items{{"untouched", "untouched"}};
    const bool ok = ParseListFile(file.data(), file.size(), &items);
    if (isList) *isList = ok;
    return items;
}

void ExpectSameItems(const std::vector<ListItemText>& got, const std::vector<ListItemText>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].path, want[i].path) << i;
        EXPECT_EQ(got[i].title, want[i].title) << i;
    }
}

TEST(ListFile, WritesTheLayoutByteForByte) {
    const std::string fullPath = "C:\\" + std::string(kListPathChars - 3, 'p');
    const std::string fullTitle(kListTitleChars, 't');
    const std::vector<ListItemText> items = {{"C:\\a.spc", "Alpha"}, {fullPath, fullTitle}};
    const std::vector<uint8_t> file = BuildListFile(items);

    ASSERT_EQ(file.size(), 33u + 292u * 2);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 29), "Velmora Kestrel ListFile v1.0");
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 29, file.begin() + 33),
              (std::vector<uint8_t>{2, 0, 0, 0}));
    // Item 0: text, then zeros to the end of each field.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[33])), "C:\\a.spc");
    for (size_t i = 33 + 8; i < 33 + 260; ++i) ASSERT_EQ(file[i], 0) << i;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[293])), "Alpha");
    for (size_t i = 293 + 5; i < 325; ++i) ASSERT_EQ(file[i], 0) << i;
    // Item 1: both fields full, so neither has a terminator.
    EXPECT_EQ(std::string(file.begin() + 325, file.begin() + 325 + 260), fullPath);
    EXPECT_EQ(std::string(file.begin() + 585, file.end()), fullTitle);

    ExpectSameItems(Parse(file), items);
    EXPECT_EQ(BuildListFile(Parse(file)), file);
}

TEST(ListFile, EmptyListIsTheHeaderAndACountOfZero) {
    const std::vector<uint8_t> file = BuildListFile({});
    ASSERT_EQ(file.size(), 33u);
    EXPECT_EQ(file[29] | file[30] | file[31] | file[32], 0);
    bool isList = false;
    EXPECT_TRUE(Parse(file, &isList).empty());
    EXPECT_TRUE(isList);
}

TEST(ListFile, OverlongTextIsCutToItsField) {
    const std::string path(300, 'p'), title(40, 't');
    const std::vector<ListItemText> parsed = Parse(BuildListFile({{path, title}}));
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0].path, path.substr(0, 260));
    EXPECT_EQ(parsed[0].title, title.substr(0, 32));
}

TEST(ListFile, FieldTextEndsAtItsFirstZero) {
    std::vector<uint8_t> file = BuildListFile({{"C:\\a.spc", "Title"}});
    file[33 + 100] = 'x';  // stray bytes after the terminator are not part of the path
    file[293 + 20] = 'y';
    const std::vector<ListItemText> parsed = Parse(file);
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0].path, "C:\\a.spc");
    EXPECT_EQ(parsed[0].title, "Title");
}

TEST(ListFile, LoadsNoMoreThanTheListHolds) {
    std::vector<ListItemText> many = NumberedItems(2000);
    const std::vector<ListItemText> parsed = Parse(BuildListFile(many));
    many.resize(MaxListItems);
    ExpectSameItems(parsed, many);

    const std::vector<uint8_t> saved = BuildListFile(parsed);
    EXPECT_EQ(saved.size(), 33u + 292u * 1024);
    EXPECT_EQ(saved[29] | saved[30] << 8 | saved[31] << 16 | saved[32] << 24, 1024);
}

TEST(ListFile, CountsOfZeroOrLessEmptyTheList) {
    std::vector<uint8_t> file = BuildListFile(NumberedItems(3));
    for (int32_t count : {0, -1, -2000, INT32_MIN}) {
        SetCount(file, count);
        bool isList = false;
        EXPECT_TRUE(Parse(file, &isList).empty()) << count;
        EXPECT_TRUE(isList) << count;
    }
}

TEST(ListFile, ACutFileYieldsOnlyItsCompleteItems) {
    const std::vector<ListItemText> items = NumberedItems(3);
    const std::vector<uint8_t> whole = BuildListFile(items);
    const struct {
        size_t length;
        size_t items;
    } cases[] = {
        {31, 0},                // inside the count
        {33, 0},                // count only
        {33 + 291, 0},          // first item one byte short
        {33 + 292, 1},          // exactly one item
        {33 + 292 + 260, 1},    // second item's path without its title
        {33 + 292 * 3 - 1, 2},  // last title one byte short
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + c.length);
        bool isList = false;
        const std::vector<ListItemText> parsed = Parse(cut, &isList);
        EXPECT_TRUE(isList) << c.length;
        ExpectSameItems(parsed, std::vector<ListItemText>(items.begin(), items.begin() + c.items));
    }
}

TEST(ListFile, AnotherHeaderLeavesTheListAsItWas) {
    const std::vector<uint8_t> good = BuildListFile(NumberedItems(2));
    const struct {
        size_t offset;
        char byte;
    } changes[] = {{28, '1'}, {0, 'v'}, {8, 'k'}, {15, '_'}, {25, 0}};
    for (const auto& change : changes) {
        std::vector<uint8_t> file = good;
        file[change.offset] = static_cast<uint8_t>(change.byte);
        bool isList = true;
        const std::vector<ListItemText> parsed = Parse(file, &isList);
        EXPECT_FALSE(isList) << change.offset;
        ASSERT_EQ(parsed.size(), 1u);
        EXPECT_EQ(parsed[0].path, "untouched");
    }
    bool isList = true;
    Parse(std::vector<uint8_t>(good.begin(), good.begin() + 28), &isList);
    EXPECT_FALSE(isList);
    Parse({}, &isList);
    EXPECT_FALSE(isList);
}

}  // namespace
