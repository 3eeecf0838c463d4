// player-buffer-cost DLL_DIR SONG... : what one buffer costs the player, measured on its own
// pump. Each song is loaded as the transport loads it and pumped buffer after buffer with the
// wave calls replaced by probes that read the clock, so the real fill step is split into
// its parts: the emulator's render (run once at the player's format and once at the DSP's
// own 32 kHz, which needs no conversion: the difference is the conversion), and what follows
// the write (the snapshot and the per-buffer tick: views and end-of-item test). Prints each
// part in microseconds and the whole step as a share of the buffer's period, on average and
// for the slowest buffer.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/globals.h"
#include "emu/load_snesapu.h"
#include "emu/snesapu_table.h"
#include "files/core/id666_tag.h"
#include "playback/core/play_length.h"
#include "playback/core/playback_state.h"
#include "playback/transport_internal.h"
#include "playback/wave_out_calls.h"
#include "playback/wave_stream.h"
#include "settings/core/settings.h"

namespace {

constexpr int kBuffers = 900;  // about 30 s of each song
constexpr int kPasses = 3;     // the quietest pass counts: other programs only add time

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / double(frequency.QuadPart);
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
MMRESULT WINAPI Silent(HWAVEOUT) {
    return MMSYSERR_NOERROR;
}

struct PumpCost {
    double render = 0;    // seconds per buffer, mean
    double after = 0;     // snapshot and tick
    double total = 0;     // the whole fill step
    double worst = 0;     // the slowest step
    double period = 0;    // seconds of sound per buffer
};

bool LoadSong(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::memset(&SpcImage, 0, sizeof SpcImage);
    const size_t got = std::fread(&SpcImage, 1, sizeof SpcImage, f);
    std::fclose(f);
    if (got < sizeof SpcImage) return false;
    NormalizeTag(SpcImage);
    return true;
}

// Starts the song as the transport does (load, option transfer, lengths) and pumps it.
PumpCost Pump() {
    WaveFreeBuffers();
    WaveSetupBuffers();
    SnesApu.LoadSPCFile(&SpcImage);
    TransferOptions();
    PlaybackState.DefaultLength = UsesDefaultLength(SpcImage.PlaySeconds, Settings) ? kFlagSet : 0;
    SendPlayLengths(true);
    PlaybackState.SilenceDeadline = 0;
    PlaybackState.DeviceOpen = kFlagSet;

    PumpCost cost;
    cost.period = double(WaveStream.SamplesPerBuffer) / Settings.RATE;
    for (int k = 0; k < kBuffers; ++k) {
        const double start = Now();
        WaveFill(true, false, false, true);
        const double end = Now();
        cost.render += RenderEnd - RenderStart;
        cost.after += end - WriteDone;
        cost.total += end - start;
        cost.worst = std::max(cost.worst, end - start);
    }
    cost.render /= kBuffers;
    cost.after /= kBuffers;
    cost.total /= kBuffers;
    PlaybackState.DeviceOpen = 0;
    return cost;
}

PumpCost QuietestPump() {
    PumpCost best = Pump();
    for (int pass = 1; pass < kPasses; ++pass) {
        const PumpCost cost = Pump();
        if (cost.total < best.total) best = cost;
    }
    return best;
}

double Share(double seconds, double period) {
    return 100.0 * seconds / period;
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
    WaveOut.UnprepareHeader = ProbeUnprepare;
    WaveOut.PrepareHeader = ProbePrepare;
    WaveOut.Write = ProbeWrite;
    WaveOut.Pause = WaveOut.Restart = WaveOut.Reset = WaveOut.Close = Silent;
    Settings = DefaultSettings();
    WindowState = AppWindowState::Normal;  // the views draw on every tick, as when shown

    const SettingsRecord defaults = Settings;
    std::printf("%d buffers of each song at %u Hz, %d-bit, %s, best of %d passes; microseconds "
                "per buffer\n",
                kBuffers, defaults.RATE, defaults.BIT * 8, defaults.CAL == 3 ? "HQ" : "plain",
                kPasses);
    std::printf("%-42s %8s %8s %8s %8s %8s %7s %7s\n", "song", "emulate", "convert", "snap+end",
                "drawing", "total", "share", "worst");
    double sum_share = 0, max_share = 0, max_worst = 0;
    int songs = 0;
    for (int i = 2; i < argc; ++i) {
        if (!LoadSong(argv[i])) {
            std::fprintf(stderr, "player-buffer-cost: %s: not a whole SPC file\n", argv[i]);
            continue;
        }
        // At the DSP's own rate the library renders without any rate conversion.
        Settings = defaults;
        Settings.RATE = 32000;
        Settings.CAL = 1;
        const PumpCost native = QuietestPump();
        Settings = defaults;
        const PumpCost player = QuietestPump();

        // The emulation of one buffer's worth of song time, at the player's period.
        const double emulate = native.render * player.period / native.period;
        const double convert = std::max(0.0, player.render - emulate);
        const double share = Share(player.total, player.period);
        const char* name = std::strrchr(argv[i], '\\');
        if (!name) name = std::strrchr(argv[i], '/');
        std::printf("%-42s %8.0f %8.0f %8.1f %8s %8.0f %6.2f%% %6.2f%%\n", name ? name + 1 : argv[i],
                    emulate * 1e6, convert * 1e6, player.after * 1e6, "-", player.total * 1e6,
                    share, Share(player.worst, player.period));
        sum_share += share;
        max_share = std::max(max_share, share);
        max_worst = std::max(max_worst, Share(player.worst, player.period));
        ++songs;
    }
    if (songs == 0) return 1;
    std::printf("mean share of the %.1f ms period: %.2f%%, highest song %.2f%%, slowest buffer %.2f%%\n",
                1000.0 * WaveStream.SamplesPerBuffer / defaults.RATE, sum_share / songs, max_share,
                max_worst);
    std::printf("drawing: not counted (the views do not paint on the tick yet)\n");
    return 0;
}
