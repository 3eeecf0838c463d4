// One GDI font. Freeing the wrapper does not delete the font: call Delete first.
#pragma once
#include <windows.h>

class CFONT {
public:
    HFONT Create(LPCSTR faceName, int height, bool bold, bool italic, bool underline,
                 bool strikeOut);
    BOOL Delete();
    HFONT Handle() const { return font_; }

private:
    HFONT font_ = nullptr;
};
