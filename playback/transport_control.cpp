// An item's life on the transport: play, pause, stop and restart, and its end by its end tick
// or, on the default lengths, by a run of silence.
#include "playback/transport.h"

#include "app/toolkit/globals.h"
#include "app/toolkit/main_window.h"
#include "app/toolkit/window_main.h"
#include "display/core/indicator_meters.h"
#include "display/view_area.h"
#include "emu/snesapu_table.h"
#include "files/core/spc_image.h"
#include "playback/core/device_messages.h"
#include "playback/core/end_of_item.h"
#include "playback/core/play_length.h"
#include "playback/core/playback_state.h"
#include "playback/transport_internal.h"
#include "playback/wave_stream.h"
#include "settings/core/settings.h"
#include "settings/update_controls.h"

void SendPlayLengths(bool armEndTick) {
    PlayLengths lengths = ComputePlayLengths(PlaybackState.DefaultLength != 0, SpcImage.PlaySeconds,
                                             SpcImage.FadeMilliseconds, Settings);
    SnesApu.SetAPULength(lengths.songTicks, lengths.fadeTicks);
    if (armEndTick) PlaybackState.EndTick = lengths.endTick;
}

void StartPlayback() {
    if (PlaybackState.Paused) {
        WaveResume();
        UpdateControls();
        return;
    }
    SnesApu.LoadSPCFile(&SpcImage);
    TransferOptions();
    PlaybackState.DefaultLength = UsesDefaultLength(SpcImage.PlaySeconds, Settings) ? kFlagSet : 0;
    if (Settings.PLAYTIME)
        SendPlayLengths(true);
    else
        PlaybackState.EndTick = kEndTickDisarmed;  // a stale end can never stop this item
    PlaybackState.SilenceDeadline = 0;
    ResetMeters();
    uint32_t result = WaveOpen(MainObject->MainWindow.Handle());
    UpdateControls();
    if (result != 0) ShowWarning(DeviceOpenErrorText(result));
}

void PausePlayback() {
    WavePause();
    UpdateControls();
    ShowViewTemplate();
}

void ClosePlayback(bool restart) {
    PlaybackState.RestartOnClose = restart ? kFlagSet : 0;
    WaveClose();
    // With a restart, starting again refreshes the controls and the view template.
    if (restart) return;
    UpdateControls();
    ShowViewTemplate();
}

// The end of an item: by its end tick or, on the default lengths, by a run of silence.
ItemEndedHandler ItemEnded = nullptr;

void CheckEndOfItem(uint8_t slot) {
    if (PlaybackState.EndTick == kEndTickDisarmed) return;
    EndOfItemInput in{};
    in.now = *SnesApu.Tick;
    in.endTick = PlaybackState.EndTick;
    in.defaultLength = PlaybackState.DefaultLength != 0;
    in.dspRegs = WaveStream.Snapshots[slot].DspRegs;
    in.nextLengMs = Settings.NEXTLENG;
    if (!ItemHasEnded(in, &PlaybackState.SilenceDeadline)) return;
    PlaybackState.EndTick = kEndTickDisarmed;
    if (ItemEnded) ItemEnded();
}
