#include "app/toolkit/cclass.h"

ATOM CCLASS::Register(WNDPROC procedure, HINSTANCE instance, LPCSTR className, UINT classStyle,
                      LPCSTR iconName, LPCSTR smallIconName, LPCSTR cursorName, int colourIndex) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;  // 48 bytes in the 32-bit program; a 64-bit build has its own size
    wc.style = classStyle;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hIcon = iconName ? LoadIconA(instance, iconName) : nullptr;
    wc.hIconSm = smallIconName ? LoadIconA(instance, smallIconName) : nullptr;
    wc.hCursor = cursorName ? LoadCursorA(nullptr, cursorName) : nullptr;
    // System-colour brushes are passed as colour index + 1.
    wc.hbrBackground =
        colourIndex ? reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(colourIndex + 1)) : nullptr;
    wc.lpszClassName = className;
    return RegisterClassExA(&wc);
}

BOOL CCLASS::Unregister(HINSTANCE instance, LPCSTR className) {
    return UnregisterClassA(className, instance);
}
