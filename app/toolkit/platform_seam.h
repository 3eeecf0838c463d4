// The few system calls that in-process tests must answer or observe go through this
// table. The program always keeps the real calls; a test swaps an entry and restores it.
#pragma once
#include <windows.h>
#include <commdlg.h>

struct PlatformCalls {
    int(WINAPI* MessageBoxA)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
    BOOL(WINAPI* GetOpenFileNameA)(LPOPENFILENAMEA dialog);
    BOOL(WINAPI* GetSaveFileNameA)(LPOPENFILENAMEA dialog);
};

extern PlatformCalls Platform;

// The table with every entry pointing at the system.
PlatformCalls RealPlatformCalls();
