// The pieces of the window procedure that other parts of the program call directly.
#pragma once
#include <windows.h>

#include <cstdint>

// The window procedure registered for the main window class.
LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM first, LPARAM second);

// View choice: the current view is Settings.INFO, 0 to 7.
void SelectView(uint32_t index);
void StepView(int step);
// Double click on the view area: backward with the right or middle button or Shift.
void ClickView();
void RefreshView();

// Keeping and restoring the keyboard focus across activation; each returns 0.
LRESULT RememberFocus();
LRESULT ActivateMain();
// Our own posted re-sync: restores the focus and adopts priority and always-on-top
// changes made from outside the program.
LRESULT ResyncAfterActivate();

// Menu commands (the whole first parameter of WM_COMMAND) and control notifications.
void RouteMenuCommandId(uint32_t id);
void RouteControl(uint32_t controlId, uint32_t code);

// Option commands from the menus: change a setting, then what must follow the change.
void ApplyOptionCommand(uint32_t id);
