#include "fake_snesapu_folder.h"

#include <windows.h>

#include "emu/snesapu_table.h"

std::string FakeSnesApuFolder(const char* variant) {
    // The build folder is a Unix path; Wine maps the root of the Unix tree to drive Z:.
    std::string folder = std::string("Z:") + FAKE_SNESAPU_ROOT + "/" + variant + "/";
    for (char& c : folder)
        if (c == '/') c = '\\';
    return folder;
}

std::string FakeCalls() {
    using LogFn = const char*(__stdcall*)();
    auto log = reinterpret_cast<LogFn>(
        reinterpret_cast<void*>(GetProcAddress(SnesApu.Module, "FakeCallLog")));
    return log ? log() : "";
}

void ClearFakeCalls() {
    using ClearFn = void(__stdcall*)();
    if (auto clear = reinterpret_cast<ClearFn>(
            reinterpret_cast<void*>(GetProcAddress(SnesApu.Module, "FakeClearLog"))))
        clear();
}
