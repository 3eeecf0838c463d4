// The start-up sequence: the one place that fixes the order in which everything is made.
#include <cstring>
#include <ctime>
#include <string>

#include "app/core/about_text.h"
#include "app/core/app_identity.h"
#include "app/core/command_line.h"
#include "app/core/random_draw.h"
#include "app/core/startup_status.h"
#include "app/file_hand_off.h"
#include "app/priority.h"
#include "app/toolkit/globals.h"
#include "app/toolkit/main_window.h"
#include "app/toolkit/window_main.h"
#include "app/window_layout.h"
#include "display/glyph_sheet.h"
#include "display/view_area.h"
#include "emu/core/load_messages.h"
#include "emu/load_snesapu.h"
#include "emu/snesapu_version_strings.h"
#include "files/core/spc_image.h"
#include "files/play_list.h"
#include "files/spc_file.h"
#include "playback/core/playback_state.h"
#include "playback/transport.h"
#include "playback/wave_stream.h"
#include "settings/core/settings.h"
#include "settings/update_controls.h"

namespace {

constexpr char kCommandLineFileRefused[] =
    "Can't open file !\r\nIn command line must be specified only one file !!!";

void ReadOsVersion() {
    OSVERSIONINFOA version{};
    static_assert(sizeof version == 148, "version structure layout");
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    OsMajorVersion = version.dwMajorVersion;
    OsMinorVersion = version.dwMinorVersion;
}

void OpenCommandLineFile(CWINDOWMAIN& main, const std::string& argument) {
    if (argument.empty()) return;
    // Names travel in 261-byte buffers; a longer one cannot name a file we could open.
    if (argument.size() > kMaxPathChars) {
        main.MainWindow.MessageBox(kCommandLineFileRefused, kMessageCaption, MB_ICONWARNING);
        return;
    }
    char path[kPathBufferSize] = {};
    std::memcpy(path, argument.data(), argument.size());
    switch (ClassifyFile(path)) {
    case KindSpc: OpenSpc(path); break;
    case KindList: LoadListFile(path, true); break;
    default:
        main.MainWindow.MessageBox(kCommandLineFileRefused, kMessageCaption, MB_ICONWARNING);
        break;
    }
}

}  // namespace

int CWINDOWMAIN::Startup(HINSTANCE instance, LPCSTR className) {
    WindowState = AppWindowState::Starting;
    int status = kStartupCompleted;
    SeedRandom(static_cast<uint32_t>(std::time(nullptr)));

    const char* line = GetCommandLineA();
    const int length = static_cast<int>(std::strlen(line));
    int position = 1;
    const std::string programPath = ParseArgument(line, position, length, false);
    const std::string fileArgument = ParseArgument(line, position, length, true);
    ProgramDir = ProgramDirOf(programPath);

    if (HWND running = FindWindowA(className, nullptr)) {
        // This copy makes no window, loads no library and reads no settings.
        HandToRunningCopy(running, fileArgument);
        return kStartupOtherCopy;
    }

    status = LoadSnesApu(ProgramDir.c_str());

    LastFocus = nullptr;
    // Made whatever the status, so that a failure message has an owner.
    CreateMainWindow(instance, className);
    if (status == kStartupLibraryMissing || status == kStartupLibraryUnusable) {
        MainWindow.MessageBox(LoadFailureMessage(status), kMessageCaption, MB_OK | MB_ICONWARNING);
        return status;
    }

    ReadOsVersion();
    BuildMenuBar();
    CreateUiFont();
    CreateControls(instance);
    const SnesApuVersionStrings library = ReadSnesApuVersionStrings(ProgramDir.c_str());
    CreateStatics(instance, ComposeAboutText(library.Description, library.ProductVersion));
    PrepareGlyphSheet(IndicatorStatic.Handle(), instance);
    AttachViewArea(IndicatorStatic.Handle());

    FileLoaded = 0;
    PlaybackState.DeviceOpen = PlaybackState.Paused = 0;
    WaveStream.Current = 0;
    AltButtons = DecimalRegisters = IndicatorFrozen = 0;
    ResetSettings(Settings);
    LoadSettings();
    LoadListFile((ProgramDir + kSavedListName).c_str(), false);  // refreshed further down
    ItemEnded = AdvanceList;  // the transport asks the play list what follows an item
    CurrentPath[0] = 0;       // a fixed buffer: nothing to allocate
    WaveSetupBuffers();

    MainWindow.Move(Settings.LEFT, Settings.TOP, 1024, 1024, false);
    UpdateControls();
    LayoutWindow();
    MoveFocus(MainWindow.Handle(), true);
    ApplyPriority(false);
    OpenCommandLineFile(*this, fileArgument);

    WindowState = AppWindowState::Normal;
    // Lets the size handler record the real state and set the title.
    MainWindow.SendMessage(WM_SIZE, static_cast<WPARAM>(-1), 0);
    return status;
}
