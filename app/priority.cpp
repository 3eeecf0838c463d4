#include "app/priority.h"

#include "app/core/app_identity.h"
#include "app/toolkit/globals.h"
#include "app/toolkit/window_main.h"
#include "settings/core/settings.h"
#include "settings/update_controls.h"

namespace {

constexpr char kHighPrompt[] =
    "Caution !\r\nSetting priority to Highest will low perfomance of other application .\r\nChange "
    "priority ?";
constexpr char kRealtimePrompt[] =
    "Warning!!!\r\nSetting priority as Realtime may Halt Windows !\r\nDid you really want to "
    "change priority ?!"
    "        ";

bool Confirmed(const char* question) {
    return MainObject->MainWindow.MessageBox(question, kMessageCaption,
                                             MB_YESNO | MB_ICONWARNING) == IDYES;
}

}  // namespace

void ApplyPriority(bool restore) {
    DWORD processId = 0;
    GetWindowThreadProcessId(MainObject->MainWindow.Handle(), &processId);
    HANDLE process = OpenProcess(PROCESS_SET_INFORMATION, FALSE, processId);
    if (!process) return;
    SetPriorityClass(process, restore ? NORMAL_PRIORITY_CLASS : Settings.PRIORITY);
    CloseHandle(process);
}

DWORD ReadPriority() {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, GetCurrentProcessId());
    if (!process) return 0;
    const DWORD priorityClass = GetPriorityClass(process);
    CloseHandle(process);
    return priorityClass;
}

void ChangePriority(DWORD priorityClass) {
    if (priorityClass != Settings.PRIORITY) {
        if (priorityClass == HIGH_PRIORITY_CLASS && !Confirmed(kHighPrompt)) return;
        if (priorityClass == REALTIME_PRIORITY_CLASS && !Confirmed(kRealtimePrompt)) return;
    }
    Settings.PRIORITY = priorityClass;
    ApplyPriority(false);
    UpdateControls();  // moves the check mark
}
