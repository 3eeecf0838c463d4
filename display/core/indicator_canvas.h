// The drawing primitives every view paints with. The window layer implements them with
// block copies from the glyph sheet into the view area; tests record the calls.
#pragma once
#include "display/core/glyph_sheet_layout.h"

class IndicatorCanvas {
public:
    // Copies the glyph of each character of text to x = (column + i) * 6 + xOffset,
    // y = row * 12 + 1; characters without a glyph leave their cell untouched.
    virtual void DrawGlyphs(int column, int row, int xOffset, const char* text) = 0;
    // A bottom-aligned bar of the ramp at rampOffset, height 0 to 48, with the button face
    // above it up to the middle of the view area.
    virtual void DrawBar(int height, RampOffset ramp, int width, int x) = 0;
    // A one-pixel column of the grey-text colour from y 37 to the bottom.
    virtual void DrawSeparator(int x) = 0;
    // The 27-pixel-wide bar area of a voice panel, back to the button face.
    virtual void ClearVoicePanel(int x) = 0;

protected:
    ~IndicatorCanvas() = default;
};
