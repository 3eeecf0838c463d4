// The Slow and Fast buttons: speed steps, or seeking while the alternate buttons are on.
#include "playback/transport.h"

#include "app/globals.h"
#include "emu/snesapu_table.h"
#include "files/core/spc_image.h"
#include "playback/core/play_length.h"
#include "playback/core/speed_ladder.h"
#include "playback/core/playback_state.h"
#include "playback/transport_internal.h"
#include "playback/wave_stream.h"
#include "settings/core/settings.h"

namespace {

uint8_t SeekMode() {
    return Settings.SEEKFAST ? 255 : 0;
}

// Reloading restarts the song at tick 0; the options already sent stay in force.
void Rewind() {
    SnesApu.LoadSPCFile(&SpcImage);
    if (Settings.PLAYTIME) SendPlayLengths(false);
    uint32_t heard = WaveStream.Snapshots[WaveStream.Current].Tick;
    uint32_t target = RewindTarget(heard, Settings.SEEKTIME);
    if (target != 0) SnesApu.SeekAPU(target, SeekMode());
    PlaybackState.SilenceDeadline = 0;
}

void Forward() {
    SnesApu.SeekAPU(Settings.SEEKTIME * kTicksPerMs, SeekMode());
    PlaybackState.SilenceDeadline = 0;
}

}  // namespace

void SlowOrRewind() {
    if (AltButtons) {
        Rewind();
        return;
    }
    Settings.SPEED = SpeedAfterSlow(Settings.SPEED);
    ApplyOptions(kApplyToEmulator);
}

void FastOrForward() {
    if (AltButtons) {
        Forward();
        return;
    }
    Settings.SPEED = SpeedAfterFast(Settings.SPEED);
    ApplyOptions(kApplyToEmulator);
}
