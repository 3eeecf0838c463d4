// Opening, closing, pausing and resuming the device; the only writers of the
// DeviceOpen and Paused flags.
#include "playback/core/playback_state.h"
#include "playback/wave_out_calls.h"
#include "playback/wave_stream.h"
#include "settings/core/settings.h"

MMRESULT WaveOpen(HWND window) {
    const UINT device = static_cast<UINT>(Settings.DEVICE);  // -1 is the wave mapper
    const DWORD flags = CALLBACK_WINDOW | WAVE_ALLOWSYNC;
    MMRESULT result = WaveOut.Open(&WaveStream.Device, device, &WaveStream.Format.Format,
                                   reinterpret_cast<DWORD_PTR>(window),
                                   reinterpret_cast<DWORD_PTR>(window), flags);
    PlaybackState.DeviceOpen = result == MMSYSERR_NOERROR ? -1 : 0;
    PlaybackState.Paused = 0;
    return result;
}

void WaveClose() {
    // Cleared before the reset, so the buffer-done messages the reset produces are ignored.
    PlaybackState.DeviceOpen = 0;
    PlaybackState.Paused = 0;
    WaveOut.Reset(WaveStream.Device);
    for (WAVEHDR& header : WaveStream.Headers)
        WaveOut.UnprepareHeader(WaveStream.Device, &header, sizeof header);
    WaveOut.Close(WaveStream.Device);
    WaveStream.Device = nullptr;
}

void WavePause() {
    PlaybackState.Paused = -1;
    if (PlaybackState.DeviceOpen) WaveOut.Pause(WaveStream.Device);
}

void WaveResume() {
    if (PlaybackState.Paused) WaveOut.Restart(WaveStream.Device);
    PlaybackState.Paused = 0;
}
