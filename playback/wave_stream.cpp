// The output format and the ring's memory, made while the device is closed, and the
// device operations: opening, closing, pausing and resuming, the only writers of the
// DeviceOpen and Paused flags.
#include "playback/wave_stream.h"

#include <cstring>

#include "playback/core/playback_state.h"
#include "playback/wave_out_calls.h"
#include "settings/core/settings.h"

WaveStreamRecord WaveStream;

// The standard sub-format identifiers of the extensible wave format.
static const GUID kSubFormatPcm = {
    0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
static const GUID kSubFormatIeeeFloat = {
    0x00000003, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

static void FillFormat(WAVEFORMATEXTENSIBLE& out, const WaveFormatFields& f) {
    std::memset(&out, 0, sizeof out);
    out.Format.wFormatTag = f.FormatTag;
    out.Format.nChannels = f.Channels;
    out.Format.nSamplesPerSec = f.SamplesPerSec;
    out.Format.nAvgBytesPerSec = f.AvgBytesPerSec;
    out.Format.nBlockAlign = f.BlockAlign;
    out.Format.wBitsPerSample = f.BitsPerSample;
    out.Format.cbSize = f.CbSize;
    if (f.SubFormat == WaveSubFormat::None) return;
    out.Samples.wValidBitsPerSample = f.ValidBitsPerSample;
    out.dwChannelMask = f.ChannelMask;
    out.SubFormat = f.SubFormat == WaveSubFormat::IeeeFloat ? kSubFormatIeeeFloat : kSubFormatPcm;
}

void WaveSetupBuffers() {
    PlaybackState.DeviceOpen = 0;
    PlaybackState.Paused = 0;
    // Corrected in the record itself so the emulator is later asked for the same
    // format the device is opened with.
    Settings.BIT = UsableSampleBytes(Settings.BIT);
    Settings.CHANNEL = UsableChannelCount(Settings.CHANNEL);
    const WaveFormatFields fields = BuildWaveFormat(Settings.BIT, Settings.CHANNEL, Settings.RATE);
    FillFormat(WaveStream.Format, fields);
    const WaveBufferSizes sizes = ComputeBufferSizes(fields);
    WaveStream.SamplesPerBuffer = sizes.SamplesPerBuffer;
    WaveStream.BytesPerBuffer = sizes.BytesPerBuffer;
    for (uint8_t*& buffer : WaveStream.Buffers) buffer = new uint8_t[sizes.BytesPerBuffer];
}

void WaveFreeBuffers() {
    if (PlaybackState.DeviceOpen) WaveClose();
    for (uint8_t*& buffer : WaveStream.Buffers) {
        delete[] buffer;
        buffer = nullptr;
    }
}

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
