#include "app/toolkit/cwindow.h"

#include "app/toolkit/platform_seam.h"

PlatformCalls RealPlatformCalls() {
    PlatformCalls calls{};
    calls.MessageBoxA = ::MessageBoxA;
    calls.GetOpenFileNameA = ::GetOpenFileNameA;
    calls.GetSaveFileNameA = ::GetSaveFileNameA;
    return calls;
}

PlatformCalls Platform = RealPlatformCalls();

HWND CWINDOW::CreateChild(HINSTANCE instance, HWND parent, LPCSTR className, LPCSTR caption, int id,
                          DWORD style, DWORD exStyle, int x, int y, int width, int height) {
    window_ =
        CreateWindowExA(exStyle, className, caption, style | WS_CHILD, x, y, width, height, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    return window_;
}

HWND CWINDOW::CreateTop(HINSTANCE instance, LPCSTR className, LPCSTR caption, DWORD style,
                        DWORD exStyle, int x, int y, int width, int height) {
    window_ = CreateWindowExA(exStyle, className, caption, style, x, y, width, height, nullptr,
                              nullptr, instance, nullptr);
    return window_;
}

BOOL CWINDOW::Destroy() {
    return DestroyWindow(window_);
}

int CWINDOW::GetText(LPSTR buffer, int maxCount) const {
    return GetWindowTextA(window_, buffer, maxCount);
}

BOOL CWINDOW::SetText(LPCSTR text) {
    return SetWindowTextA(window_, text);
}

void CWINDOW::SetFont(HFONT font) {
    ::SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
}

BOOL CWINDOW::GetClientRect(RECT* rect) const {
    return ::GetClientRect(window_, rect);
}

BOOL CWINDOW::GetWindowRect(RECT* rect) const {
    return ::GetWindowRect(window_, rect);
}

BOOL CWINDOW::GetNormalRect(RECT* rect) const {
    WINDOWPLACEMENT placement{};
    static_assert(sizeof(WINDOWPLACEMENT) == 44, "placement layout");
    placement.length = sizeof placement;
    BOOL ok = GetWindowPlacement(window_, &placement);
    *rect = placement.rcNormalPosition;
    return ok;
}

BOOL CWINDOW::SetShowCommand(UINT showCommand) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(window_, &placement);
    placement.showCmd = showCommand;
    if (SetWindowPlacement(window_, &placement)) return TRUE;
    // Not every system places a window of another process this way (Wine refuses it);
    // showing it with the same command has the same effect on its state.
    ShowWindow(window_, static_cast<int>(showCommand));
    return TRUE;
}

LONG CWINDOW::GetStyle() const {
    return GetWindowLongA(window_, GWL_STYLE);
}

LONG CWINDOW::GetExStyle() const {
    return GetWindowLongA(window_, GWL_EXSTYLE);
}

HINSTANCE CWINDOW::GetInstance() const {
    return reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window_, GWLP_HINSTANCE));
}

int CWINDOW::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
    return Platform.MessageBoxA(window_, text, caption, type);
}

LRESULT CWINDOW::SendMessage(UINT message, WPARAM first, LPARAM second) {
    return ::SendMessageA(window_, message, first, second);
}

BOOL CWINDOW::PostMessage(UINT message, WPARAM first, LPARAM second) {
    return ::PostMessageA(window_, message, first, second);
}

BOOL CWINDOW::Enable(bool enabled) {
    return EnableWindow(window_, enabled);
}

BOOL CWINDOW::SetMenu(HMENU menu) {
    return ::SetMenu(window_, menu);
}

BOOL CWINDOW::DrawMenuBar() {
    return ::DrawMenuBar(window_);
}

BOOL CWINDOW::Move(int x, int y, int width, int height, bool repaint) {
    return MoveWindow(window_, x, y, width, height, repaint);
}

BOOL CWINDOW::SetTopmost(bool topmost) {
    return SetWindowPos(window_, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                        SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

void CWINDOW::Show(bool visible, bool activate) {
    ShowWindow(window_, !visible ? SW_HIDE : activate ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE);
    UpdateWindow(window_);
}
