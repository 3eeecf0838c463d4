// Loaded into the running Lumivox by window_probe's message hook, because a menu can only be
// read by the process that owns it (Wine keeps the items in that process). When the program's
// thread retrieves the probe's registered message, the hook walks the main window's menu bar
// and sends it, one item a line, back to the probe window named in the message's first
// parameter:
//   DEPTH KIND ID STATE "CAPTION"
// KIND is popup, item, radio or separator; STATE is e or g (enabled, greyed) followed by x or -
// (checked or not); a tab inside a caption is written \t.
#include <windows.h>

#include <string>

namespace {

const char kReportMenusMessage[] = "LumivoxProbeReportMenus";

std::string Describe(HMENU menu, int depth) {
    std::string out;
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        char text[256] = {};
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
        info.dwTypeData = text;
        info.cch = sizeof text;
        if (!GetMenuItemInfoA(menu, position, TRUE, &info)) {
            out += std::to_string(depth) + " unreadable\n";
            continue;
        }
        const char* kind = info.hSubMenu                   ? "popup"
                           : (info.fType & MFT_SEPARATOR)  ? "separator"
                           : (info.fType & MFT_RADIOCHECK) ? "radio"
                                                           : "item";
        std::string caption;
        for (const char* c = text; *c; ++c)
            caption += *c == '\t' ? std::string("\\t") : std::string(1, *c);
        const unsigned id = info.hSubMenu ? 0 : info.wID;
        out += std::to_string(depth) + " " + kind + " " + std::to_string(id) + " " +
               ((info.fState & MFS_GRAYED) ? "g" : "e") +
               ((info.fState & MFS_CHECKED) ? "x" : "-") + " \"" + caption + "\"\n";
        if (info.hSubMenu) out += Describe(info.hSubMenu, depth + 1);
    }
    return out;
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    ReportMenusHook(int code, WPARAM removal, LPARAM message) {
    static const UINT reportMenus = RegisterWindowMessageA(kReportMenusMessage);
    const MSG* m = reinterpret_cast<const MSG*>(message);
    if (code == HC_ACTION && removal == PM_REMOVE && m->message == reportMenus) {
        const std::string report = Describe(GetMenu(m->hwnd), 0);
        COPYDATASTRUCT data{0, static_cast<DWORD>(report.size()), const_cast<char*>(report.data())};
        SendMessageA(reinterpret_cast<HWND>(m->wParam), WM_COPYDATA, 0,
                     reinterpret_cast<LPARAM>(&data));
    }
    return CallNextHookEx(nullptr, code, removal, message);
}
