// One window. A CWINDOW either creates its window (its owner then destroys it) or adopts
// a handle made elsewhere with SetHandle (then nobody destroys it through this wrapper).
// Freeing the wrapper never destroys the window.
#pragma once
#include <windows.h>

class CWINDOW {
public:
    // WS_CHILD is always added to the style; the id becomes the child identifier.
    HWND CreateChild(HINSTANCE instance, HWND parent, LPCSTR className, LPCSTR caption, int id,
                     DWORD style, DWORD exStyle, int x, int y, int width, int height);
    HWND CreateTop(HINSTANCE instance, LPCSTR className, LPCSTR caption, DWORD style, DWORD exStyle,
                   int x, int y, int width, int height);
    BOOL Destroy();
    HWND Handle() const { return window_; }
    void SetHandle(HWND window) { window_ = window; }

    int GetText(LPSTR buffer, int maxCount) const;
    BOOL SetText(LPCSTR text);
    void SetFont(HFONT font);
    BOOL GetClientRect(RECT* rect) const;
    BOOL GetWindowRect(RECT* rect) const;
    // The rectangle the window has when restored, also while it is minimised.
    BOOL GetNormalRect(RECT* rect) const;
    // Also for a window of another process (the running copy, from a second one).
    BOOL SetShowCommand(UINT showCommand);
    LONG GetStyle() const;
    LONG GetExStyle() const;
    HINSTANCE GetInstance() const;
    // Goes through the platform seam so tests can answer the prompt.
    int MessageBox(LPCSTR text, LPCSTR caption, UINT type);
    LRESULT SendMessage(UINT message, WPARAM first, LPARAM second);
    BOOL PostMessage(UINT message, WPARAM first, LPARAM second);
    BOOL Enable(bool enabled);
    BOOL SetMenu(HMENU menu);
    BOOL DrawMenuBar();
    BOOL Move(int x, int y, int width, int height, bool repaint);
    BOOL SetTopmost(bool topmost);
    void Show(bool visible, bool activate);

private:
    HWND window_ = nullptr;
};
