#include "app/toolkit/globals.h"

CWINDOWMAIN* MainObject = nullptr;
CCLASS* MainClass = nullptr;
AppWindowState WindowState = AppWindowState::Starting;
std::string ProgramDir;
int32_t AltButtons = 0;
int32_t DecimalRegisters = 0;
int32_t IndicatorFrozen = 0;
HWND LastFocus = nullptr;
DWORD OsMajorVersion = 0;
DWORD OsMinorVersion = 0;
