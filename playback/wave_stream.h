// The wave device with its ring of 15 buffers and the snapshot taken after each.
// The device reports to the main window; its buffer-done message is the program's clock.
#pragma once
#include <windows.h>
#include <mmreg.h>
#include <mmsystem.h>

#include <cstdint>

#include "display/core/apu_snapshot.h"
#include "playback/core/wave_format.h"

struct WaveStreamRecord {
    HWAVEOUT Device;  // null while closed
    WAVEFORMATEXTENSIBLE Format;
    uint32_t SamplesPerBuffer;
    uint32_t BytesPerBuffer;
    uint8_t* Buffers[kWaveBufferCount];
    WAVEHDR Headers[kWaveBufferCount];
    ApuSnapshot Snapshots[kWaveBufferCount];
    // Next buffer to refill; since each buffer is requeued as it completes, also the
    // one being heard, so readers show Snapshots[Current].
    uint8_t Current;
};

extern WaveStreamRecord WaveStream;

// Builds the format from the options and allocates 15 buffers; free old ones first.
void WaveSetupBuffers();
// Opens the device with notifications to `window`; DeviceOpen follows the result.
MMRESULT WaveOpen(HWND window);
void WaveClose();
void WavePause();
void WaveResume();
void WaveFreeBuffers();
// The open notification: fills and queues the whole ring.
void WavePrime();
// One step of the pump: render, queue and snapshot buffer Current, then advance it.
void WaveFill(bool unprepareFirst, bool pauseBeforeWrite, bool restartAfterWrite, bool tick);
