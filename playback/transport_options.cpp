// What the user changes while an item plays: the option values handed to the emulation
// library, the voice mutes, and the Slow and Fast buttons (speed steps, or seeking while the
// alternate buttons are on).
#include "playback/transport.h"

#include "app/toolkit/globals.h"
#include "emu/snesapu_table.h"
#include "files/core/spc_image.h"
#include "playback/core/option_values.h"
#include "playback/core/play_length.h"
#include "playback/core/playback_state.h"
#include "playback/core/speed_ladder.h"
#include "playback/transport_internal.h"
#include "playback/wave_stream.h"
#include "settings/core/settings.h"
#include "settings/update_controls.h"

void TransferOptions() {
    const ApuOptionValues v = ComputeOptionValues(Settings);
    SnesApu.SetAPUOpt(v.cal, v.channels, v.bits, v.rate, v.inter, v.options);
    SnesApu.SetAPUSmpClk(v.sampleClock);
    SnesApu.SetDSPPitch(v.pitch);
    if (v.stereo) {
        SnesApu.SetDSPStereo(v.separation);
        SnesApu.SetDSPEFBCT(v.feedback);
    }
    SnesApu.SetDSPAmp(v.amp);
    for (int voice = 0; voice < 8; ++voice) {
        uint8_t* mute =
            SnesApu.Voices + voice * VoiceRecordLayout::kSize + VoiceRecordLayout::kFlags;
        *mute = VoiceMuteByte(*mute, Settings.MUTE, voice);
    }
}

void ApplyOptions(int mode) {
    if (mode == kApplyToEmulator && PlaybackState.DeviceOpen) {
        TransferOptions();
    } else if (mode == kApplyToFormat && !PlaybackState.DeviceOpen) {
        WaveFreeBuffers();
        WaveSetupBuffers();
    }
    UpdateControls();
}

void SetChannelMute(uint8_t mask, int action) {
    bool set = action == kMuteSet;
    if (action == kMuteToggle) set = (Settings.MUTE & mask) == 0;
    Settings.MUTE &= ~uint32_t(mask) & 0xFF;
    if (set) Settings.MUTE |= mask;
    ApplyOptions(kApplyToEmulator);
}

// The Slow and Fast buttons: speed steps, or seeking while the alternate buttons are on.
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
