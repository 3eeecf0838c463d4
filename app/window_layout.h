// Size, state and visibility of the main window as a whole.
#pragma once
#include <windows.h>

// Client area of the main window; it never changes.
constexpr int kClientWidth = 544;
constexpr int kClientHeight = 154;

// Gives the main window its fixed client size, then shows it.
void LayoutWindow();
// Shows, activates and repaints the main window and applies Settings.TOPMOST.
void ShowMainWindow();
// Keeps WindowState current after a size change; the window is never left maximised.
void HandleSize();
