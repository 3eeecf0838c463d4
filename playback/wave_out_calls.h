// The waveOut calls the wave stream makes, behind a table so in-process tests can
// watch them. The program always keeps the real calls.
#pragma once
#include <windows.h>
#include <mmsystem.h>

struct WaveOutCalls {
    MMRESULT(WINAPI* Open)
    (LPHWAVEOUT device, UINT id, LPCWAVEFORMATEX format, DWORD_PTR callback, DWORD_PTR instance,
     DWORD flags);
    MMRESULT(WINAPI* Close)(HWAVEOUT device);
    MMRESULT(WINAPI* Reset)(HWAVEOUT device);
    MMRESULT(WINAPI* Pause)(HWAVEOUT device);
    MMRESULT(WINAPI* Restart)(HWAVEOUT device);
    MMRESULT(WINAPI* PrepareHeader)(HWAVEOUT device, LPWAVEHDR header, UINT size);
    MMRESULT(WINAPI* UnprepareHeader)(HWAVEOUT device, LPWAVEHDR header, UINT size);
    MMRESULT(WINAPI* Write)(HWAVEOUT device, LPWAVEHDR header, UINT size);
};

extern WaveOutCalls WaveOut;

WaveOutCalls RealWaveOutCalls();
