// Looks at a running Lumivox from another process: finds its main window, reports its client area,
// position, caption, focus and every child control, or asks it to close.
//   window_probe find | report | close | message | dismiss | resources FILE | text ID
//                | list | minimize | select INDEX | command ID | answer TITLE PATH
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
    if (argc == 4 && std::strcmp(argv[1], "answer") == 0) return AnswerFileDialog(argv[2], argv[3]);
    if (argc == 3 &&
        (std::strcmp(argv[1], "select") == 0 || std::strcmp(argv[1], "command") == 0)) {
        HWND main = FindMain();
        if (!main) return 1;
        const int value = std::atoi(argv[2]);
        if (argv[1][0] == 's')
            SendMessageA(GetDlgItem(main, 3002), LB_SETCURSEL, value, 0);
        else
            PostMessageA(main, WM_COMMAND, value, 0);  // a menu command
        return 0;
    }
    if (argc != 2) {
        std::fprintf(
            stderr,
            "usage: window_probe find|report|close|message|dismiss|list|minimize|resources FILE|"
            "text ID|select INDEX|command ID|answer TITLE PATH\n");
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
    else if (std::strcmp(argv[1], "list") == 0)
        PrintPlayList(main);
    else if (std::strcmp(argv[1], "minimize") == 0)
        ShowWindow(main, SW_MINIMIZE);
    else if (std::strcmp(argv[1], "find") != 0)
        return 2;
    return 0;
}
