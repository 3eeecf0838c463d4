// What every subsystem may ask of the main window: a warning for the user, the caption
// and the keyboard focus. The window itself is the main object's (window_main.h).
#pragma once
#include <windows.h>

// A warning box over the main window, captioned with the program name.
void ShowWarning(const char* text);
// Sets the caption from the window state and the loaded file.
void UpdateTitle();
// Moves the focus to the next (or previous) tab stop after `from`, wrapping around;
// only while the main window is the foreground window.
void MoveFocus(HWND from, bool forward);
