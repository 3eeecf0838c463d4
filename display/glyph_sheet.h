// The glyph sheet and the drawing primitives over the view area. The sheet is prepared
// once at start-up from the two bitmap resources, in the desktop's colours; afterwards
// every value, symbol and bar is a block copy from it into the view area's device
// context, which is kept for the whole run (no drawing object is made per buffer).
#pragma once
#include <windows.h>

#include "display/core/indicator_canvas.h"

// The view area's own device context and the sheet's memory context; null until
// PrepareGlyphSheet and after ReleaseGlyphSheet.
extern HDC IndicatorDC;
extern HDC GlyphDC;

// Obtains IndicatorDC from the view area and builds the sheet from MAINBMP1 and
// MAINBMP2 of module: ink in the window-text colour, magenta turned to the button face.
void PrepareGlyphSheet(HWND indicator, HINSTANCE module);
// Gives the sheet's context back its first bitmap, deletes both, releases IndicatorDC.
void ReleaseGlyphSheet(HWND indicator);

// The primitives of IndicatorCanvas, drawn into IndicatorDC.
class GlyphSheetCanvas final : public IndicatorCanvas {
public:
    void DrawGlyphs(int column, int row, int xOffset, const char* text) override;
    void DrawBar(int height, RampOffset ramp, int width, int x) override;
    void DrawSeparator(int x) override;
    void ClearVoicePanel(int x) override;
};

extern GlyphSheetCanvas SheetCanvas;
