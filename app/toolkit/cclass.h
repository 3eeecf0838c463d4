// Registration of one window class. Holds nothing; it only groups the two calls.
#pragma once
#include <windows.h>

class CCLASS {
public:
    // Icon names are resources of the instance; the cursor is a system cursor.
    // A zero colour index means no background brush.
    ATOM Register(WNDPROC procedure, HINSTANCE instance, LPCSTR className, UINT classStyle,
                  LPCSTR iconName, LPCSTR smallIconName, LPCSTR cursorName, int colourIndex);
    BOOL Unregister(HINSTANCE instance, LPCSTR className);
};
