// Process-wide state of the shell that every subsystem may read. Everything here lives
// for the whole run.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "display/core/window_state.h"

class CCLASS;
class CWINDOWMAIN;

// The one main object and the registration of its window class.
extern CWINDOWMAIN* MainObject;
extern CCLASS* MainClass;

extern AppWindowState WindowState;
// Directory of the program file with its trailing backslash; empty when the program path
// has none. Kestrel.ini, Kestrel.stk and SNESAPU.DLL are named by prefixing it.
extern std::string ProgramDir;

// Toggled only by the message loop; never saved. -1 when set, 0 when clear.
extern int32_t AltButtons;        // buttons read "Rew", "FF", "Insert"; seek and insert
extern int32_t DecimalRegisters;  // register views show some bytes in decimal
extern int32_t IndicatorFrozen;   // the graphic indicator stops redrawing

// The child control that had the focus when the main window last lost activation.
extern HWND LastFocus;

// Operating system version read at start-up (font face, sample widths on offer).
extern DWORD OsMajorVersion;
extern DWORD OsMinorVersion;
