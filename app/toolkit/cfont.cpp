#include "app/toolkit/cfont.h"

HFONT CFONT::Create(LPCSTR faceName, int height, bool bold, bool italic, bool underline,
                    bool strikeOut) {
    // Shift-JIS so the Japanese names and texts render; weight 0 lets the system choose.
    font_ = CreateFontA(height, 0, 0, 0, bold ? 700 : 0, italic ? 1 : 0, underline ? 1 : 0,
                        strikeOut ? 1 : 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, faceName);
    return font_;
}

BOOL CFONT::Delete() {
    return DeleteObject(font_);
}
