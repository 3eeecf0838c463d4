#include "app/toolkit/cmenu.h"

HMENU CMENU::CreateBar() {
    return menu_ = CreateMenu();
}

HMENU CMENU::CreatePopup() {
    return menu_ = CreatePopupMenu();
}

BOOL CMENU::AppendItem(UINT commandId, LPCSTR caption) {
    return AppendMenuA(menu_, MF_STRING, commandId, caption);
}

BOOL CMENU::AppendRadioItem(UINT commandId, LPCSTR caption, bool radio) {
    if (!radio) return AppendItem(commandId, caption);
    return AppendMenuA(menu_, MFT_RADIOCHECK, commandId, caption);
}

BOOL CMENU::AppendPopup(UINT, LPCSTR caption, HMENU subMenu) {
    return AppendMenuA(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(subMenu), caption);
}

BOOL CMENU::AppendSeparator() {
    return AppendMenuA(menu_, MF_SEPARATOR, 0, nullptr);
}

DWORD CMENU::Check(UINT commandId, bool checked) {
    return CheckMenuItem(menu_, commandId, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

BOOL CMENU::Enable(UINT commandId, bool enabled) {
    return EnableMenuItem(menu_, commandId, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

BOOL CMENU::Destroy() {
    return DestroyMenu(menu_);
}
