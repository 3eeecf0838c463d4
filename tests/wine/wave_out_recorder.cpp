#include "wave_out_recorder.h"

#include <cstring>

#include "playback/wave_out_calls.h"
#include "playback/wave_stream.h"

WaveOutRecord WaveOutLog;

namespace {

HWAVEOUT const kFakeDevice = reinterpret_cast<HWAVEOUT>(0x5A5A);

std::string Named(const char* call, LPWAVEHDR header) {
    return std::string(call) + " " + std::to_string(header - WaveStream.Headers);
}

MMRESULT WINAPI Open(LPHWAVEOUT device, UINT id, LPCWAVEFORMATEX format, DWORD_PTR callback,
                     DWORD_PTR instance, DWORD flags) {
    WaveOutLog.calls.push_back("Open");
    WaveOutLog.openedDevice = id;
    const size_t size = sizeof(WAVEFORMATEX) + format->cbSize;
    std::memcpy(&WaveOutLog.openedFormat, format,
                size < sizeof(WAVEFORMATEXTENSIBLE) ? size : sizeof(WAVEFORMATEXTENSIBLE));
    WaveOutLog.openedCallback = callback;
    WaveOutLog.openedInstance = instance;
    WaveOutLog.openedFlags = flags;
    if (WaveOutLog.openResult == MMSYSERR_NOERROR) *device = kFakeDevice;
    return WaveOutLog.openResult;
}

MMRESULT WINAPI Close(HWAVEOUT) {
    WaveOutLog.calls.push_back("Close");
    return 0;
}
MMRESULT WINAPI Reset(HWAVEOUT) {
    WaveOutLog.calls.push_back("Reset");
    return 0;
}
MMRESULT WINAPI Pause(HWAVEOUT) {
    WaveOutLog.calls.push_back("Pause");
    return 0;
}
MMRESULT WINAPI Restart(HWAVEOUT) {
    WaveOutLog.calls.push_back("Restart");
    return 0;
}

MMRESULT WINAPI Prepare(HWAVEOUT, LPWAVEHDR header, UINT) {
    WaveOutLog.calls.push_back(Named("Prepare", header));
    header->dwFlags |= WHDR_PREPARED;
    return 0;
}

MMRESULT WINAPI Unprepare(HWAVEOUT, LPWAVEHDR header, UINT) {
    WaveOutLog.calls.push_back(Named("Unprepare", header));
    header->dwFlags &= ~WHDR_PREPARED;
    return 0;
}

MMRESULT WINAPI Write(HWAVEOUT, LPWAVEHDR header, UINT) {
    WaveOutLog.calls.push_back(Named("Write", header));
    const ptrdiff_t i = header - WaveStream.Headers;
    const bool good = (header->dwFlags & WHDR_PREPARED) &&
                      header->lpData == reinterpret_cast<LPSTR>(WaveStream.Buffers[i]) &&
                      header->dwBufferLength == WaveStream.BytesPerBuffer;
    if (!good) ++WaveOutLog.badWrites;
    return 0;
}

}  // namespace

void RecordWaveOut() {
    WaveOutLog = WaveOutRecord{};
    WaveOut = {Open, Close, Reset, Pause, Restart, Prepare, Unprepare, Write};
}

void RestoreWaveOut() {
    WaveOut = RealWaveOutCalls();
}
