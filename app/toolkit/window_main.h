// The main object: owns, through the wrappers, the main window, every child control,
// the menus and the font. All of them are made in Startup and destroyed in Shutdown.
#pragma once
#include <windows.h>

#include <string>

#include "app/toolkit/cfont.h"
#include "app/toolkit/cmenu.h"
#include "app/toolkit/cwindow.h"

constexpr int kChannelCount = 8;

class CWINDOWMAIN {
public:
    // The start-up sequence; returns a StartupStatus.
    int Startup(HINSTANCE instance, LPCSTR className);
    // The teardown belonging to the status Startup returned.
    void Shutdown(int status);
    // The switchboard for every message of the main window: 0 handled, -1 default.
    LRESULT HandleMessage(HWND window, UINT message, WPARAM first, LPARAM second);

    // Pieces of the start-up sequence, also used on their own by the in-process tests.
    void CreateMainWindow(HINSTANCE instance, LPCSTR className);
    void CreateUiFont();
    // Push buttons, channel toggles and list boxes, in tab order.
    void CreateControls(HINSTANCE instance);
    // The hand-off mailbox and the view area captioned with the about text.
    void CreateStatics(HINSTANCE instance, const std::string& aboutText);
    // Every menu from the menu layout, the device list from the wave output devices; the
    // bar is attached to the main window. The menus are destroyed at exit in the same order.
    void BuildMenuBar();
    void DestroyMenus();
    void DestroyControls();

    // Kestrel.ini in the program folder: read over the defaults at start-up, written at
    // the end of a successful run.
    void LoadSettings();
    void SaveSettings();
    // The window's restored position, then Kestrel.ini and Kestrel.stk: written once per
    // run, at the normal exit or already when the session ends.
    void WriteExitFiles();
    bool ExitFilesWritten = false;

    CFONT UiFont;
    CWINDOW MainWindow;
    CMENU MenuBar;
    CMENU FileMenu, OptionsMenu, DeviceMenu, ChannelsMenu, BitsMenu, RateMenu, InterpolationMenu,
        PitchMenu, SeparationMenu, FeedbackMenu, SpeedMenu, VolumeMenu, MuteMenu, MiscMenu,
        PlayTimeMenu, OrderMenu, ViewMenu, PriorityMenu, PlayListMenu, PlaySelectMenu;
    CWINDOW TransmitStatic;
    CWINDOW IndicatorStatic;
    CWINDOW OpenButton, PlayButton, RestartButton, PauseButton, StopButton;
    CWINDOW ChannelButtons[kChannelCount];
    CWINDOW SlowButton, FastButton;
    CWINDOW PathList, SortList, ShuffleList, PlayListBox;
    CWINDOW UpButton, DownButton, SaveButton, AppendButton, RemoveButton, ClearButton;
};
