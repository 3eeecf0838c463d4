// Looks at a running Lumivox from another process: finds its main window, reports its client area,
// position, caption, focus and every child control, reads its menu bar, or drives it: a menu
// command, a key, a move, minimising, the session's end, a close request.
//   window_probe find | report | close | message | dismiss | resources FILE | text ID
//                menus | command ID | control ID | key VK | move X Y | minimize | endsession 0|1
//                list | select INDEX | answer TITLE PATH
#include <windows.h>
#include <dlgs.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

HWND FindMain() {
    return FindWindowA("Velmora_KESTREL", nullptr);
}

// A message box of the program: the system's dialog class with the program's caption.
HWND FindMessageBox() {
    return FindWindowA("#32770", "Lumivox");
}

// The message box keeps its text in the static with the all-ones id.
void PrintMessage(HWND box) {
    char text[1024] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    std::printf("%s\n", text);
}

unsigned Rgb(DWORD colour) {
    return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

void Report(HWND main) {
    RECT client;
    GetClientRect(main, &client);
    POINT origin = {0, 0};
    ClientToScreen(main, &origin);
    std::printf("client %ld %ld\n", client.right, client.bottom);
    std::printf("origin %ld %ld\n", origin.x, origin.y);
    std::printf("colours %06x %06x\n", Rgb(GetSysColor(COLOR_BTNFACE)),
                Rgb(GetSysColor(COLOR_WINDOW)));
    RECT outer;
    GetWindowRect(main, &outer);
    std::printf("position %ld %ld\n", outer.left, outer.top);
    char title[256] = {};
    GetWindowTextA(main, title, sizeof title);
    std::printf("title %s\n", title);
    // The focus belongs to the program's thread; another process sees it through that thread.
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &gui);
    if (gui.hwndFocus && GetParent(gui.hwndFocus) == main)
        std::printf("focus control %d\n", GetDlgCtrlID(gui.hwndFocus));
    else
        std::printf("focus %s\n", gui.hwndFocus == main ? "main" : "none");
    std::printf("foreground %d\n", GetForegroundWindow() == main ? 1 : 0);
    std::printf("iconic %d\n", IsIconic(main) ? 1 : 0);
    for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[64] = {};
        GetClassNameA(child, className, sizeof className);
        RECT rect;
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&rect), 2);
        std::printf("child %d %s %d %ld %ld %ld %ld\n", GetDlgCtrlID(child), className,
                    IsWindowVisible(child) ? 1 : 0, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top);
    }
}

// The icon and version resources a program file carries.
int ReportResources(const char* file) {
    HMODULE module = LoadLibraryExA(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return 1;
    std::printf("icon %d\n",
                FindResourceA(module, "MAINICON", MAKEINTRESOURCEA(14)) ? 1 : 0);  // group icon
    FreeLibrary(module);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(file, &ignored);
    std::vector<char> block(size ? size : 1);
    if (!size || !GetFileVersionInfoA(file, 0, size, block.data())) return 1;
    for (const char* name : {"ProductName", "ProductVersion", "OriginalFilename"}) {
        std::string key = std::string("\\StringFileInfo\\040904B0\\") + name;
        char* value = nullptr;
        UINT length = 0;
        VerQueryValueA(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &length);
        std::printf("%s %s\n", name, value && length ? value : "-");
    }
    return 0;
}

// The program's menus can only be read from inside it: menu_hook.dll, beside this program,
// is hooked into the program's thread and answers the registered message with a copy.
std::string menuReport;
bool menuReportArrived = false;

LRESULT CALLBACK ReceiveReport(HWND window, UINT message, WPARAM first, LPARAM second) {
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(second);
        menuReport.assign(static_cast<const char*>(data->lpData), data->cbData);
        menuReportArrived = true;
        return TRUE;
    }
    return DefWindowProcA(window, message, first, second);
}

int ReportMenus(HWND main) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string dll = path;
    dll = dll.substr(0, dll.find_last_of("\\/") + 1) + "menu_hook.dll";
    HMODULE module = LoadLibraryA(dll.c_str());
    // Through a plain pointer: the exported entry has the hook's type, GetProcAddress none.
    auto hookProc = module ? reinterpret_cast<HOOKPROC>(
                                 reinterpret_cast<void*>(GetProcAddress(module, "ReportMenusHook")))
                           : nullptr;
    if (!hookProc) return 1;
    HHOOK hook =
        SetWindowsHookExA(WH_GETMESSAGE, hookProc, module, GetWindowThreadProcessId(main, nullptr));
    if (!hook) return 1;
    WNDCLASSA type{};
    type.lpfnWndProc = ReceiveReport;
    type.hInstance = GetModuleHandleA(nullptr);
    type.lpszClassName = "LumivoxProbeReceiver";
    RegisterClassA(&type);
    HWND receiver = CreateWindowA(type.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  type.hInstance, nullptr);
    PostMessageA(main, RegisterWindowMessageA("LumivoxProbeReportMenus"),
                 reinterpret_cast<WPARAM>(receiver), 0);
    const DWORD deadline = GetTickCount() + 10000;
    while (!menuReportArrived && GetTickCount() < deadline) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        Sleep(10);
    }
    UnhookWindowsHookEx(hook);
    DestroyWindow(receiver);
    if (!menuReportArrived) return 1;
    std::fwrite(menuReport.data(), 1, menuReport.size(), stdout);
    return 0;
}

// A key pressed and released through the system's input queue, as the user would.
void PressKey(WORD key) {
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof input[0]);
}

// The play list box: one line per item, then the selected index (-1 for none).
void PrintPlayList(HWND main) {
    HWND list = GetDlgItem(main, 3002);
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // Between processes Wine hands list box text over in wide characters only.
        wchar_t wide[300] = {};
        char text[600] = {};
        if (SendMessageW(list, LB_GETTEXTLEN, i, 0) < 300)
            SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(wide));
        WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
        std::printf("%s\n", text);
    }
    std::printf("selected %d\n", static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0)));
}

// Types a name into the file name box of the program's open or save dialog and presses
// its OK button, as a user would.
int AnswerFileDialog(const char* title, const char* path) {
    HWND dialog = FindWindowA("#32770", title);
    if (!dialog) return 1;
    HWND name = GetDlgItem(dialog, cmb13);  // the usual file name box
    if (!name) name = GetDlgItem(dialog, edt1);
    if (!name) return 1;
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path));
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    return 0;
}

// What the user or the system does to the running window, done from outside. Returns 2
// for a request it does not know.
int Act(HWND main, int argc, char** argv) {
    const std::string what = argv[1];
    if (what == "move" && argc == 4) {
        SetWindowPos(main, nullptr, std::atoi(argv[2]), std::atoi(argv[3]), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (what == "minimize" && argc == 2) {
        ShowWindow(main, SW_MINIMIZE);
    } else if (what == "endsession" && argc == 3) {
        SendMessageA(main, WM_ENDSESSION, std::atoi(argv[2]) ? TRUE : FALSE, 0);
    } else if (what == "select" && argc == 3) {
        SendMessageA(GetDlgItem(main, 3002), LB_SETCURSEL, std::atoi(argv[2]), 0);
    } else if (what == "list" && argc == 2) {
        PrintPlayList(main);
    } else {
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Texts hold their own line breaks; the console must not add any.
    _setmode(_fileno(stdout), _O_BINARY);
    // text ID: the caption of the main window's child with that control id.
    if (argc == 3 && std::strcmp(argv[1], "text") == 0) {
        HWND main = FindMain();
        if (!main) return 1;
        char text[1024] = {};
        GetDlgItemTextA(main, std::atoi(argv[2]), text, sizeof text);
        std::printf("%s", text);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "resources") == 0) return ReportResources(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "key") == 0) {
        PressKey(static_cast<WORD>(std::atoi(argv[2])));
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "command") == 0) {
        HWND main = FindMain();
        if (!main) return 1;
        // As a menu sends it: the id alone, no control.
        PostMessageA(main, WM_COMMAND, static_cast<WPARAM>(std::atoi(argv[2])), 0);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "control") == 0) {
        // Enabled (1 or 0) and checked (1 or 0) of the child control with that id.
        HWND main = FindMain();
        HWND control = main ? GetDlgItem(main, std::atoi(argv[2])) : nullptr;
        if (!control) return 1;
        std::printf("%d %d\n", IsWindowEnabled(control) ? 1 : 0,
                    SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "answer") == 0) return AnswerFileDialog(argv[2], argv[3]);
    for (const char* action : {"move", "minimize", "endsession", "select", "list"}) {
        if (argc < 2 || std::strcmp(argv[1], action) != 0) continue;
        HWND main = FindMain();
        return main ? Act(main, argc, argv) : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: window_probe find|report|close|message|dismiss|menus|resources FILE|"
                     "text ID|command ID|control ID|key VK|move X Y|minimize|endsession 0|1|list|"
                     "select INDEX|answer TITLE PATH\n");
        return 2;
    }
    if (std::strcmp(argv[1], "message") == 0 || std::strcmp(argv[1], "dismiss") == 0) {
        HWND box = FindMessageBox();
        if (!box) return 1;
        if (argv[1][0] == 'm')
            PrintMessage(box);
        else
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        return 0;
    }
    HWND main = FindMain();
    if (!main) return 1;
    if (std::strcmp(argv[1], "report") == 0)
        Report(main);
    else if (std::strcmp(argv[1], "menus") == 0)
        return ReportMenus(main);
    else if (std::strcmp(argv[1], "close") == 0)
        PostMessageA(main, WM_CLOSE, 0, 0);
    else if (std::strcmp(argv[1], "find") != 0)
        return 2;
    return 0;
}
