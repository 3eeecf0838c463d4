#include "main_window_fixture.h"

#include <cstring>

#include "app/core/about_text.h"
#include "app/core/app_identity.h"
#include "app/message_loop.h"
#include "app/toolkit/cclass.h"
#include "app/toolkit/globals.h"
#include "app/toolkit/main_window.h"
#include "app/window_layout.h"
#include "files/core/spc_image.h"
#include "files/play_list.h"
#include "playback/transport.h"
#include "settings/core/settings.h"

void MainWindowTest::SetUp() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    ResetSettings(Settings);
    AltButtons = DecimalRegisters = IndicatorFrozen = 0;
    FileLoaded = 0;
    std::memset(&SpcImage, 0, sizeof SpcImage);
    WindowState = AppWindowState::Starting;
    OsMajorVersion = 6;
    ItemEnded = AdvanceList;  // as start-up installs it

    MainClass = new CCLASS;
    RegisterMainClass(instance);
    MainObject = new CWINDOWMAIN;
    Main().CreateMainWindow(instance, kMainClassName);
    Main().CreateUiFont();
    Main().CreateControls(instance);
    Main().CreateStatics(instance, ComposeAboutText("", ""));
    Main().MainWindow.Move(Settings.LEFT, Settings.TOP, 1024, 1024, false);
    LayoutWindow();
    SetForegroundWindow(MainHandle());
    MoveFocus(MainHandle(), true);
    WindowState = AppWindowState::Normal;
    PumpMessages();
}

void MainWindowTest::TearDown() {
    Main().DestroyMenus();
    Main().DestroyControls();
    Main().UiFont.Delete();
    Main().MainWindow.Destroy();
    delete MainObject;
    MainObject = nullptr;
    MainClass->Unregister(GetModuleHandleA(nullptr), kMainClassName);
    delete MainClass;
    MainClass = nullptr;
}

void PumpMessages() {
    // Input from SendInput reaches the queue through the server; a short settle lets it land.
    for (int round = 0; round < 3; ++round) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) ProcessMessage(message);
        Sleep(20);
    }
}

std::string WindowText(HWND window) {
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

void PressKey(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
    PumpMessages();
}

void RightClickAt(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    SendInput(2, input, sizeof input[0]);
    PumpMessages();
}
