// player-buffer-cost DLL_DIR SONG... : what one buffer costs the player, measured on its own
// code. The main window is made as start-up makes it; each song is opened as a file the
// user picks, the ring is primed as the device's open notification primes it, and then the
// pump runs buffer after buffer as the buffer-done notification runs it. The wave calls are
// replaced by probes that read the clock, so each fill step splits into its parts: the
// emulator's render (run once at the player's format and once at the DSP's own 32 kHz, which
// needs no conversion: the difference is the conversion), and what follows the write: the
// snapshot and the per-buffer tick, run once minimised (no view is drawn: snapshot and
// end-of-item test) and once shown (the difference is the drawing). Prints each part in
// microseconds and the whole step, shown, as a share of the buffer's period, on average and
// for the slowest buffer.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/core/about_text.h"
#include "app/core/app_identity.h"
#include "app/core/view_choice.h"
#include "app/toolkit/cclass.h"
#include "app/toolkit/globals.h"
#include "app/message_loop.h"
#include "app/toolkit/main_window.h"
#include "app/toolkit/window_main.h"
#include "app/window_layout.h"
#include "display/glyph_sheet.h"
#include "display/view_area.h"
#include "emu/load_snesapu.h"
#include "files/play_list.h"
#include "files/spc_file.h"
#include "playback/core/playback_state.h"
#include "playback/transport.h"
#include "playback/wave_out_calls.h"
#include "playback/wave_stream.h"
#include "settings/core/settings.h"

namespace {

constexpr int kBuffers = 900;  // about 30 s of each song
constexpr int kPasses = 3;

double Now() {
    static const double tick = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return 1.0 / double(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) * tick;
}

// The clock readings of one fill step, taken by the probes in place of the wave calls:
// the render lies between unprepare and prepare, the snapshot and tick after the write.
double RenderStart, RenderEnd, WriteDone;

MMRESULT WINAPI ProbeUnprepare(HWAVEOUT, LPWAVEHDR, UINT) {
    RenderStart = Now();
    return MMSYSERR_NOERROR;
}
MMRESULT WINAPI ProbePrepare(HWAVEOUT, LPWAVEHDR, UINT) {
    RenderEnd = Now();
    return MMSYSERR_NOERROR;
}
MMRESULT WINAPI ProbeWrite(HWAVEOUT, LPWAVEHDR, UINT) {
    WriteDone = Now();
    return MMSYSERR_NOERROR;
}
MMRESULT WINAPI NoDevice(HWAVEOUT) {
    return MMSYSERR_NOERROR;
}
MMRESULT WINAPI OpenNoDevice(LPHWAVEOUT device, UINT, LPCWAVEFORMATEX, DWORD_PTR, DWORD_PTR,
                             DWORD) {
    *device = reinterpret_cast<HWAVEOUT>(1);  // never handed to the system
    return MMSYSERR_NOERROR;
}

void InstallProbes() {
    WaveOut.Open = OpenNoDevice;
    WaveOut.UnprepareHeader = ProbeUnprepare;
    WaveOut.PrepareHeader = ProbePrepare;
    WaveOut.Write = ProbeWrite;
    WaveOut.Pause = WaveOut.Restart = WaveOut.Reset = WaveOut.Close = NoDevice;
}

// The main window with its controls, as start-up makes it, so that every view and control
// the pump and the transport touch exists.
void MakeMainWindow(HINSTANCE instance) {
    ResetSettings(Settings);
    ItemEnded = AdvanceList;
    MainClass = new CCLASS;
    RegisterMainClass(instance);
    MainObject = new CWINDOWMAIN;
    MainObject->CreateMainWindow(instance, kMainClassName);
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);  // the menus offer sample widths by system version
    OsMajorVersion = version.dwMajorVersion;
    OsMinorVersion = version.dwMinorVersion;
    MainObject->BuildMenuBar();
    MainObject->CreateUiFont();
    MainObject->CreateControls(instance);
    MainObject->CreateStatics(instance, ComposeAboutText("", ""));
    PrepareGlyphSheet(MainObject->IndicatorStatic.Handle(), instance);
    AttachViewArea(MainObject->IndicatorStatic.Handle());
    WaveSetupBuffers();
    MainObject->MainWindow.Move(Settings.LEFT, Settings.TOP, 1024, 1024, false);
    LayoutWindow();
    MainObject->MainWindow.Show(true, true);
    WindowState = AppWindowState::Normal;
}

struct PumpCost {
    double render = 0;  // seconds per buffer, mean
    double after = 0;   // snapshot and tick
    double total = 0;   // the whole fill step
    double worst = 0;   // the slowest step
    double period = 0;  // seconds of sound per buffer
};

// Opens the song at the current settings and pumps it until kBuffers buffers are done or
// the item ends (the transport then closes the device).
PumpCost Pump(const char* path) {
    ApplyOptions(kApplyToFormat);
    OpenSpc(path);
    PumpCost cost;
    if (!PlaybackState.DeviceOpen) return cost;
    WavePrime();
    cost.period = double(WaveStream.SamplesPerBuffer) / Settings.RATE;
    int buffers = 0;
    for (; buffers < kBuffers && PlaybackState.DeviceOpen; ++buffers) {
        const double start = Now();
        WaveFill(true, false, false, true);
        const double end = Now();
        cost.render += RenderEnd - RenderStart;
        cost.after += end - WriteDone;
        cost.total += end - start;
        cost.worst = std::max(cost.worst, end - start);
    }
    if (PlaybackState.DeviceOpen) ClosePlayback(false);
    cost.render /= buffers;
    cost.after /= buffers;
    cost.total /= buffers;
    return cost;
}

// Keeps the least of each part over the passes: other programs on the machine only add time.
void KeepLeast(PumpCost& best, const PumpCost& cost, int pass) {
    if (pass == 0) {
        best = cost;
        return;
    }
    best.render = std::min(best.render, cost.render);
    best.after = std::min(best.after, cost.after);
    best.total = std::min(best.total, cost.total);
    best.worst = std::min(best.worst, cost.worst);
}

// The three ways of playing one song, measured in turn in every pass so that a busy moment
// of the machine falls on all of them alike.
struct SongCost {
    PumpCost native;  // 32 kHz without conversion
    PumpCost hidden;  // the player's format, minimised: nothing drawn
    PumpCost shown;   // the player's format, drawn
};

SongCost MeasureSong(const char* path, const SettingsRecord& defaults) {
    SongCost song;
    for (int pass = 0; pass < kPasses; ++pass) {
        // At the DSP's own rate the library renders without any rate conversion.
        Settings = defaults;
        Settings.RATE = 32000;
        Settings.CAL = 1;
        KeepLeast(song.native, Pump(path), pass);
        Settings = defaults;
        WindowState = AppWindowState::Minimized;
        KeepLeast(song.hidden, Pump(path), pass);
        WindowState = AppWindowState::Normal;
        KeepLeast(song.shown, Pump(path), pass);
    }
    return song;
}

double Share(double seconds, double period) {
    return 100.0 * seconds / period;
}

const char* FileName(const char* path) {
    const char* name = std::max(std::strrchr(path, '\\'), std::strrchr(path, '/'));
    return name ? name + 1 : path;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: player-buffer-cost DLL_DIR SONG...\n");
        return 2;
    }
    std::string dir = argv[1];
    if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
    if (LoadSnesApu(dir.c_str()) != 0) {
        std::fprintf(stderr, "player-buffer-cost: cannot load the library from %s\n", dir.c_str());
        return 1;
    }
    InstallProbes();
    MakeMainWindow(GetModuleHandleA(nullptr));
    const SettingsRecord defaults = Settings;

    std::printf("%d buffers of each song at %u Hz, %d-bit, %s, least of %d passes; microseconds "
                "per buffer\n",
                kBuffers, defaults.RATE, defaults.BIT * 8, defaults.CAL == 3 ? "HQ" : "plain",
                kPasses);
    std::printf("%-42s %8s %8s %8s %8s %8s %7s %7s\n", "song", "emulate", "convert", "snapshot",
                "drawing", "total", "share", "worst");
    double sum_share = 0, max_share = 0, max_worst = 0;
    int songs = 0;
    for (int i = 2; i < argc; ++i) {
        const SongCost song = MeasureSong(argv[i], defaults);
        const PumpCost& native = song.native;
        const PumpCost& hidden = song.hidden;
        const PumpCost& player = song.shown;
        if (native.period == 0 || hidden.period == 0 || player.period == 0) {
            std::fprintf(stderr, "player-buffer-cost: %s did not play\n", argv[i]);
            continue;
        }
        // The emulation of one buffer's worth of song time, at the player's period.
        const double emulate = native.render * player.period / native.period;
        const double convert = std::max(0.0, player.render - emulate);
        const double drawing = std::max(0.0, player.after - hidden.after);
        const double share = Share(player.total, player.period);
        const double worst = Share(player.worst, player.period);
        std::printf("%-42s %8.0f %8.0f %8.1f %8.1f %8.0f %6.2f%% %6.2f%%\n", FileName(argv[i]),
                    emulate * 1e6, convert * 1e6, hidden.after * 1e6, drawing * 1e6,
                    player.total * 1e6, share, worst);
        sum_share += share;
        max_share = std::max(max_share, share);
        max_worst = std::max(max_worst, worst);
        ++songs;
    }
    if (songs == 0) return 1;
    std::printf("mean share of the %.1f ms period: %.2f%%, highest song %.2f%%, slowest buffer "
                "%.2f%%\n",
                1000.0 * WaveStream.SamplesPerBuffer / defaults.RATE, sum_share / songs, max_share,
                max_worst);

    // The views other than the default one draw other things; each on the first song.
    std::printf("\neach view on %s: drawing and whole step per buffer\n", FileName(argv[2]));
    for (uint32_t view = 0; view < kViewCount; ++view) {
        SettingsRecord shown = defaults;
        shown.INFO = view;
        const SongCost song = MeasureSong(argv[2], shown);
        std::printf("  view %u: drawing %6.1f us, total %5.0f us, share %5.2f%%\n", view,
                    std::max(0.0, song.shown.after - song.hidden.after) * 1e6,
                    song.shown.total * 1e6, Share(song.shown.total, song.shown.period));
    }
    return 0;
}
