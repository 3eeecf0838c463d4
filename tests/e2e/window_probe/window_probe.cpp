// Looks at a running Lumivox from another process: finds its main window, reports its client area,
// position, caption, focus and every child control, or asks it to close.
//   window_probe find | report | close | message | dismiss | resources FILE | text ID
//                | command ID | move X Y | minimize | endsession 0|1
#include <windows.h>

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

// What a user or the system does to the running program, done from outside. Returns 2
// for a request it does not know.
int Act(HWND main, int argc, char** argv) {
    const std::string what = argv[1];
    if (what == "command" && argc == 3) {
        // As a menu posts it: the command id, and no control.
        PostMessageA(main, WM_COMMAND, std::strtoul(argv[2], nullptr, 10), 0);
    } else if (what == "move" && argc == 4) {
        SetWindowPos(main, nullptr, std::atoi(argv[2]), std::atoi(argv[3]), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (what == "minimize" && argc == 2) {
        ShowWindow(main, SW_MINIMIZE);
    } else if (what == "endsession" && argc == 3) {
        SendMessageA(main, WM_ENDSESSION, std::atoi(argv[2]) ? TRUE : FALSE, 0);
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
    for (const char* action : {"command", "move", "minimize", "endsession"}) {
        if (argc < 2 || std::strcmp(argv[1], action) != 0) continue;
        HWND main = FindMain();
        return main ? Act(main, argc, argv) : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: window_probe find|report|close|message|dismiss|resources FILE|text ID|\n"
                     "       command ID|move X Y|minimize|endsession 0|1\n");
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
    else if (std::strcmp(argv[1], "close") == 0)
        PostMessageA(main, WM_CLOSE, 0, 0);
    else if (std::strcmp(argv[1], "find") != 0)
        return 2;
    return 0;
}
