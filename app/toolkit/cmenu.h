// One menu or menu bar. Freeing the wrapper does not destroy the menu: call Destroy first.
#pragma once
#include <windows.h>

class CMENU {
public:
    HMENU CreateBar();
    HMENU CreatePopup();
    BOOL AppendItem(UINT commandId, LPCSTR caption);
    // A set flag draws the item's check mark as a bullet.
    BOOL AppendRadioItem(UINT commandId, LPCSTR caption, bool radio);
    // The id is ignored: a pop-up item is identified by its sub-menu.
    BOOL AppendPopup(UINT commandId, LPCSTR caption, HMENU subMenu);
    BOOL AppendSeparator();
    DWORD Check(UINT commandId, bool checked);
    BOOL Enable(UINT commandId, bool enabled);
    BOOL Destroy();
    HMENU Handle() const { return menu_; }

private:
    HMENU menu_ = nullptr;
};
