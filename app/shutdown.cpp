// The teardown, in the reverse spirit of Startup: settings and list are written while
// every window still exists.
#include "app/core/startup_status.h"
#include "app/priority.h"
#include "app/toolkit/globals.h"
#include "app/toolkit/window_main.h"
#include "display/glyph_sheet.h"
#include "emu/load_snesapu.h"
#include "files/play_list.h"
#include "playback/core/playback_state.h"
#include "playback/wave_stream.h"
#include "settings/core/settings.h"

void CWINDOWMAIN::WriteExitFiles() {
    if (ExitFilesWritten) return;
    ExitFilesWritten = true;
    RECT normal{};
    MainWindow.GetNormalRect(&normal);  // the restored position, also while minimised
    Settings.LEFT = normal.left;
    Settings.TOP = normal.top;
    SaveSettings();
    SaveListFile((ProgramDir + kSavedListName).c_str());
}

void CWINDOWMAIN::Shutdown(int status) {
    if (status != kStartupCompleted) {
        FreeSnesApu();  // holds a module only after status 2
        // A failed start writes nothing.
        if (status == kStartupLibraryMissing || status == kStartupLibraryUnusable)
            MainWindow.Destroy();
        return;
    }
    ApplyPriority(true);
    if (PlaybackState.DeviceOpen) WaveClose();
    FreeSnesApu();
    WaveFreeBuffers();

    WriteExitFiles();
    ReleaseGlyphSheet(IndicatorStatic.Handle());

    DestroyMenus();
    DestroyControls();
    UiFont.Delete();
    MainWindow.Destroy();
}
