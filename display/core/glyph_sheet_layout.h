// Geometry of the glyph sheet the view area paints from, and of the character grid the
// view templates are laid out on. The sheet holds thirty 6 x 9 glyph cells (six per row)
// at its left and five 7-pixel colour ramps, 48 high, at its right; the glyph cells come
// from MAINBMP1 and the ramps from MAINBMP2, stretched.
#pragma once
#include <cstdint>

// The characters the sheet can draw, in cell order. Any other character leaves the cell
// of the template under it untouched, which lets value strings use '-' as a spacer.
constexpr char kGlyphString[] = "0123456789ABCDEFGHIJKLMNOPQRS ";
constexpr int kGlyphCount = sizeof kGlyphString - 1;

constexpr int kGlyphWidth = 6;
constexpr int kGlyphHeight = 9;
constexpr int kGlyphsPerRow = 6;
constexpr int kGlyphAreaWidth = kGlyphWidth * kGlyphsPerRow;                    // 36
constexpr int kGlyphAreaHeight = kGlyphHeight * (kGlyphCount / kGlyphsPerRow);  // 45

// Template text: the control draws one character per 6 pixels, one line per 12; a glyph
// sits one pixel below the top of its line.
constexpr int kCharWidth = 6;
constexpr int kLineHeight = 12;
constexpr int kGlyphTopInLine = 1;

// Ramps: x offsets from the first ramp; each is kRampWidth wide and kRampHeight high,
// brightest at the top.
enum RampOffset : int {
    RampGreen = 0,
    RampOrange = 7,
    RampBlue = 14,
    RampRed = 21,
    RampDeepBlue = 28,
};
constexpr int kRampCount = 5;
constexpr int kRampWidth = 7;
constexpr int kRampHeight = 48;
constexpr int kRampAreaLeft = kGlyphAreaWidth;
constexpr int kSheetWidth = kRampAreaLeft + kRampCount * kRampWidth;  // 71
constexpr int kSheetHeight = kRampHeight;                             // 48

// The view area: 287 x 96; bars stand on its bottom edge and rise at most to its middle.
constexpr int kIndicatorWidth = 287;
constexpr int kIndicatorHeight = 96;
constexpr int kBarFloor = kIndicatorHeight;
constexpr int kBarCeiling = kIndicatorHeight - kRampHeight;  // 48
constexpr int kMaxBarHeight = kRampHeight;
constexpr int kSeparatorTop = 37;
constexpr int kVoicePanelBarWidth = 27;  // six bars of a voice panel, without its separator

// Cell index of c, or -1 when the sheet has no glyph for it.
inline int GlyphIndex(char c) {
    for (int k = 0; k < kGlyphCount; ++k)
        if (kGlyphString[k] == c) return k;
    return -1;
}
inline int GlyphCellX(int index) {
    return index % kGlyphsPerRow * kGlyphWidth;
}
inline int GlyphCellY(int index) {
    return index / kGlyphsPerRow * kGlyphHeight;
}
