#include "display/glyph_sheet.h"

#include <algorithm>

HDC IndicatorDC;
HDC GlyphDC;
GlyphSheetCanvas SheetCanvas;

namespace {

HBITMAP GlyphBitmap;         // the sheet, selected into GlyphDC for the whole run
HGDIOBJ GlyphDCFirstBitmap;  // what GlyphDC held when it was made

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr DWORD kDestAndNotSource = 0x00220326;  // D & ~S

void FillSystemColour(HDC dc, int left, int top, int right, int bottom, int colour) {
    const RECT rect = {left, top, right, bottom};
    FillRect(dc, &rect, GetSysColorBrush(colour));
}

// A memory context holding a new bitmap compatible with the view area.
struct WorkSurface {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ first;
    WorkSurface(int width, int height)
        : dc(CreateCompatibleDC(IndicatorDC)),
          bitmap(CreateCompatibleBitmap(IndicatorDC, width, height)),
          first(SelectObject(dc, bitmap)) {}
    ~WorkSurface() {
        SelectObject(dc, first);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// Copies width x height of source onto dest at (x, y) except the pixels of key colour,
// where dest stays: a monochrome mask (white at the key) keeps dest by AND and the source
// with its key pixels blackened comes in by OR.
void CopyWithoutColour(HDC dest, int x, int y, HDC source, int width, int height, COLORREF key) {
    HDC maskDC = CreateCompatibleDC(dest);
    HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
    HGDIOBJ firstMask = SelectObject(maskDC, mask);
    SetBkColor(source, key);
    BitBlt(maskDC, 0, 0, width, height, source, 0, 0, SRCCOPY);

    // Monochrome pixels become black (0) and white (1) in colour contexts.
    WorkSurface cut(width, height);
    SetTextColor(cut.dc, kBlack);
    SetBkColor(cut.dc, kWhite);
    BitBlt(cut.dc, 0, 0, width, height, source, 0, 0, SRCCOPY);
    BitBlt(cut.dc, 0, 0, width, height, maskDC, 0, 0, kDestAndNotSource);
    const COLORREF text = SetTextColor(dest, kBlack), back = SetBkColor(dest, kWhite);
    BitBlt(dest, x, y, width, height, maskDC, 0, 0, SRCAND);
    BitBlt(dest, x, y, width, height, cut.dc, 0, 0, SRCPAINT);
    SetTextColor(dest, text);
    SetBkColor(dest, back);

    SelectObject(maskDC, firstMask);
    DeleteObject(mask);
    DeleteDC(maskDC);
}

// Runs draw with the named bitmap resource selected into a memory context.
template <typename Draw>
void WithResourceBitmap(HINSTANCE module, const char* name, Draw draw) {
    HBITMAP bitmap = LoadBitmapA(module, name);
    HDC dc = CreateCompatibleDC(IndicatorDC);
    HGDIOBJ first = SelectObject(dc, bitmap);
    draw(dc);
    SelectObject(dc, first);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

}  // namespace

void PrepareGlyphSheet(HWND indicator, HINSTANCE module) {
    IndicatorDC = GetDC(indicator);
    {
        WorkSurface work(kSheetWidth, kSheetHeight);
        FillSystemColour(work.dc, 0, 0, kGlyphAreaWidth, kGlyphAreaHeight, COLOR_WINDOWTEXT);
        // Black ink lets the window-text fill through; colours and magenta are copied.
        WithResourceBitmap(module, "MAINBMP1", [&](HDC glyphs) {
            CopyWithoutColour(work.dc, 0, 0, glyphs, kGlyphAreaWidth, kGlyphAreaHeight, kBlack);
        });
        // One source column per ramp, widened to the ramp's width.
        WithResourceBitmap(module, "MAINBMP2", [&](HDC ramps) {
            SetStretchBltMode(work.dc, COLORONCOLOR);
            StretchBlt(work.dc, kRampAreaLeft, 0, kRampCount * kRampWidth, kRampHeight, ramps, 0, 0,
                       kRampCount, kRampHeight, SRCCOPY);
        });
        GlyphDC = CreateCompatibleDC(IndicatorDC);
        GlyphBitmap = CreateCompatibleBitmap(IndicatorDC, kSheetWidth, kSheetHeight);
        GlyphDCFirstBitmap = SelectObject(GlyphDC, GlyphBitmap);
        FillSystemColour(GlyphDC, 0, 0, kSheetWidth, kSheetHeight, COLOR_BTNFACE);
        CopyWithoutColour(GlyphDC, 0, 0, work.dc, kSheetWidth, kSheetHeight, kMagenta);
    }
}

void ReleaseGlyphSheet(HWND indicator) {
    if (GlyphDC) {
        SelectObject(GlyphDC, GlyphDCFirstBitmap);
        DeleteObject(GlyphBitmap);
        DeleteDC(GlyphDC);
    }
    if (IndicatorDC) ReleaseDC(indicator, IndicatorDC);
    GlyphDC = IndicatorDC = nullptr;
    GlyphBitmap = nullptr;
}

void GlyphSheetCanvas::DrawGlyphs(int column, int row, int xOffset, const char* text) {
    const int y = row * kLineHeight + kGlyphTopInLine;
    for (int i = 0; text[i]; ++i) {
        const int k = GlyphIndex(text[i]);
        if (k < 0) continue;  // the template's own character shows through
        BitBlt(IndicatorDC, (column + i) * kCharWidth + xOffset, y, kGlyphWidth, kGlyphHeight,
               GlyphDC, GlyphCellX(k), GlyphCellY(k), SRCCOPY);
    }
}

void GlyphSheetCanvas::DrawBar(int height, RampOffset ramp, int width, int x) {
    height = std::clamp(height, 0, kMaxBarHeight);
    if (height > 0)
        BitBlt(IndicatorDC, x, kBarFloor - height, width, height, GlyphDC, kRampAreaLeft + ramp,
               kRampHeight - height, SRCCOPY);
    if (height < kMaxBarHeight)
        FillSystemColour(IndicatorDC, x, kBarCeiling, x + width, kBarFloor - height, COLOR_BTNFACE);
}

void GlyphSheetCanvas::DrawSeparator(int x) {
    FillSystemColour(IndicatorDC, x, kSeparatorTop, x + 1, kBarFloor, COLOR_GRAYTEXT);
}

void GlyphSheetCanvas::ClearVoicePanel(int x) {
    FillSystemColour(IndicatorDC, x, kBarCeiling, x + kVoicePanelBarWidth, kBarFloor,
                     COLOR_BTNFACE);
}
