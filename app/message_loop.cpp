// The entry routine's body: class registration, start-up, the loop, shutdown.
#include "app/message_loop.h"

#include "app/core/app_identity.h"
#include "app/core/startup_status.h"
#include "app/toolkit/cclass.h"
#include "app/toolkit/globals.h"
#include "app/toolkit/window_main.h"
#include "app/window_proc.h"

void RegisterMainClass(HINSTANCE instance) {
    // No small icon: the system derives it from the large one.
    MainClass->Register(MainWndProc, instance, kMainClassName, CS_HREDRAW | CS_VREDRAW, "MAINICON",
                        nullptr, IDC_ARROW, COLOR_BTNFACE);
}

void ProcessMessage(MSG& message) {
    TranslateMessage(&message);
    HandleLoopKeys(message);
    DispatchMessageA(&message);
}

int RunApplication(HINSTANCE instance) {
    MainClass = new CCLASS;
    RegisterMainClass(instance);
    MainObject = new CWINDOWMAIN;

    int quitCode = 0;
    const int status = MainObject->Startup(instance, kMainClassName);
    if (status == kStartupCompleted) {
        MSG message;
        while (GetMessageA(&message, nullptr, 0, 0) > 0) ProcessMessage(message);
        if (message.message == WM_QUIT) quitCode = static_cast<int>(message.wParam);
    }
    MainObject->Shutdown(status);

    delete MainObject;
    MainObject = nullptr;
    MainClass->Unregister(instance, kMainClassName);
    delete MainClass;
    MainClass = nullptr;
    return quitCode;
}
