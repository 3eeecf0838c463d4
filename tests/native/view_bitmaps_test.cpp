// The two bitmaps of the view area as the build makes them from their text sources.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "display/core/glyph_sheet_layout.h"

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

const Rgb kMagenta{255, 0, 255}, kBlack{0, 0, 0};

const std::string kSourceDir = [] {
    std::string file = __FILE__;  // .../tests/native/view_bitmaps_test.cpp
    for (int up = 0; up < 3; ++up) file = file.substr(0, file.rfind('/'));
    return file;
}();

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int MakeBitmap(const std::string& kind, const std::string& source, const std::string& target) {
    const std::string command = "python3 '" + kSourceDir + "/resources/make_bitmaps.py' " + kind +
                                " '" + source + "' '" + target + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A decoded uncompressed bitmap, rows top-down.
struct Bitmap {
    int width = 0, height = 0, bits = 0;
    std::vector<std::vector<Rgb>> rows;
    Rgb At(int x, int y) const { return rows[y][x]; }
};

uint32_t Le(const std::string& data, size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(data[at + i]);
    return value;
}

Bitmap Decode(const std::string& data) {
    Bitmap bmp;
    EXPECT_EQ(data.substr(0, 2), "BM");
    EXPECT_EQ(Le(data, 2, 4), data.size());
    const uint32_t offset = Le(data, 10, 4);
    EXPECT_EQ(Le(data, 14, 4), 40u) << "a plain info header";
    bmp.width = static_cast<int>(Le(data, 18, 4));
    bmp.height = static_cast<int>(Le(data, 22, 4));
    bmp.bits = static_cast<int>(Le(data, 28, 2));
    EXPECT_EQ(Le(data, 30, 4), 0u) << "uncompressed";
    const int stride = (bmp.width * bmp.bits + 31) / 32 * 4;
    EXPECT_EQ(data.size(), offset + size_t(stride) * bmp.height);
    bmp.rows.resize(bmp.height);
    for (int y = 0; y < bmp.height; ++y) {
        const size_t line = offset + size_t(stride) * (bmp.height - 1 - y);  // stored bottom-up
        for (int x = 0; x < bmp.width; ++x) {
            size_t at;
            if (bmp.bits == 4) {
                const uint8_t pair = static_cast<uint8_t>(data[line + x / 2]);
                at = 54 + 4 * size_t(x % 2 ? pair & 0xF : pair >> 4);
            } else {
                at = line + 3 * size_t(x);
            }
            bmp.rows[y].push_back({static_cast<uint8_t>(data[at + 2]),
                                   static_cast<uint8_t>(data[at + 1]),
                                   static_cast<uint8_t>(data[at])});
        }
    }
    return bmp;
}

class ViewBitmaps : public ::testing::Test {
protected:
    std::string Target(const char* name) { return ::testing::TempDir() + name; }
};

TEST_F(ViewBitmaps, GlyphArtIsInTheProgramsGlyphOrder) {
    std::ifstream art(kSourceDir + "/resources/glyphs.txt");
    std::string line, labels;
    while (std::getline(art, line))
        if (line.rfind("glyph ", 0) == 0)
            labels += line.substr(6) == "blank" ? " " : line.substr(6);
    EXPECT_EQ(labels, kGlyphString);
}

TEST_F(ViewBitmaps, GlyphSheetHasInkMagentaAndTheFiveLetterColours) {
    ASSERT_EQ(MakeBitmap("glyphs", kSourceDir + "/resources/glyphs.txt", Target("glyphs.bmp")), 0);
    const Bitmap bmp = Decode(Slurp(Target("glyphs.bmp")));
    ASSERT_EQ(bmp.width, kGlyphAreaWidth);
    ASSERT_EQ(bmp.height, kGlyphAreaHeight);
    EXPECT_EQ(bmp.bits, 4);
    auto coloursOf = [&](char glyph) {
        const int k = GlyphIndex(glyph);
        std::set<Rgb> colours;
        for (int y = 0; y < kGlyphHeight; ++y)
            for (int x = 0; x < kGlyphWidth; ++x)
                colours.insert(bmp.At(GlyphCellX(k) + x, GlyphCellY(k) + y));
        return colours;
    };
    for (char c : std::string("0123456789ABCDEFGH"))
        EXPECT_EQ(coloursOf(c), (std::set<Rgb>{kBlack, kMagenta})) << c;
    const std::pair<char, Rgb> letters[] = {
        {'I', {0, 128, 0}}, {'J', {128, 0, 128}}, {'K', {128, 128, 0}}, {'L', {128, 0, 0}},
        {'M', {0, 0, 128}}, {'O', {0, 0, 128}},   {'S', {0, 0, 128}}};
    for (const auto& [c, colour] : letters)
        EXPECT_EQ(coloursOf(c), (std::set<Rgb>{colour, kMagenta})) << c;
    EXPECT_EQ(coloursOf('N'), std::set<Rgb>{kMagenta});
    EXPECT_EQ(coloursOf(' '), std::set<Rgb>{kMagenta});
    // Rows run top-down: the 7's bar is its first row.
    const int seven = GlyphIndex('7');
    EXPECT_EQ(bmp.At(GlyphCellX(seven), GlyphCellY(seven)), kBlack);
    EXPECT_EQ(bmp.At(GlyphCellX(seven), GlyphCellY(seven) + 7), kMagenta);
}

TEST_F(ViewBitmaps, RampsRunEvenlyFromTheirBrightestToTheirDarkestColour) {
    ASSERT_EQ(MakeBitmap("ramps", kSourceDir + "/resources/ramps.txt", Target("ramps.bmp")), 0);
    const Bitmap bmp = Decode(Slurp(Target("ramps.bmp")));
    ASSERT_EQ(bmp.width, kRampCount);
    ASSERT_EQ(bmp.height, kRampHeight);
    EXPECT_EQ(bmp.bits, 24);
    const std::pair<Rgb, Rgb> ends[kRampCount] = {
        {{0, 192, 0}, {0, 96, 0}},  {{224, 112, 0}, {160, 80, 0}}, {{0, 112, 224}, {0, 80, 160}},
        {{212, 0, 0}, {112, 0, 0}}, {{0, 0, 240}, {0, 0, 128}},
    };
    for (int ramp = 0; ramp < kRampCount; ++ramp) {
        EXPECT_EQ(bmp.At(ramp, 0), ends[ramp].first) << ramp;
        EXPECT_EQ(bmp.At(ramp, kRampHeight - 1), ends[ramp].second) << ramp;
        for (int y = 1; y < kRampHeight; ++y) {
            const Rgb up = bmp.At(ramp, y - 1), down = bmp.At(ramp, y);
            EXPECT_LE(down.r + down.g + down.b, up.r + up.g + up.b) << ramp << " row " << y;
        }
    }
    // Halfway down the green ramp is halfway between its ends (144 of 192..96).
    EXPECT_NEAR(bmp.At(0, 24).g, 143, 1);
}

TEST_F(ViewBitmaps, MalformedArtIsRefused) {
    const std::string art = Slurp(kSourceDir + "/resources/glyphs.txt");
    const std::string cases[] = {
        [&] {
            std::string s = art;
            s.replace(s.find(".###..\n"), 7, ".###...\n");
            return s;
        }(),
        [&] {
            std::string s = art;
            s.replace(s.find(".###..\n"), 7, ".#z#..\n");
            return s;
        }(),
        [&] {
            std::string s = art;
            return s.substr(0, s.rfind("glyph blank"));
        }(),
    };
    for (const std::string& text : cases) {
        const std::string source = Target("bad_glyphs.txt");
        std::ofstream(source) << text;
        std::remove(Target("bad.bmp").c_str());
        EXPECT_NE(MakeBitmap("glyphs", source, Target("bad.bmp")), 0);
        EXPECT_FALSE(std::ifstream(Target("bad.bmp")).good()) << "no bitmap from a broken source";
    }
}

}  // namespace
