// The buffer pump: each step renders one buffer with the emulator, queues it and
// records the emulator state that belongs to it.
#include <cstring>

#include "app/toolkit/globals.h"
#include "display/view_area.h"
#include "emu/script700.h"
#include "emu/snesapu_table.h"
#include "playback/core/playback_state.h"
#include "playback/core/tick_rules.h"
#include "playback/transport.h"
#include "playback/wave_out_calls.h"
#include "playback/wave_stream.h"
#include "settings/core/settings.h"

// Peaks are read back into the snapshot, so they must hold this buffer's levels alone.
static void ResetPeaks() {
    *SnesApu.PeakLeft = 0;
    *SnesApu.PeakRight = 0;
    for (int v = 0; v < kVoiceCount; ++v) {
        uint8_t* voice = SnesApu.Voices + v * kVoiceRecordSize;
        std::memset(voice + kVoicePeakLeftOffset, 0, sizeof(uint32_t));
        std::memset(voice + kVoicePeakRightOffset, 0, sizeof(uint32_t));
    }
}

static void TakeSnapshot(ApuSnapshot& s) {
    std::memcpy(s.InPorts, SnesApu.Ram + 0xF4, sizeof s.InPorts);
    std::memcpy(s.OutPorts, SnesApu.OutPorts, sizeof s.OutPorts);
    s.Tick = *SnesApu.Tick;
    std::memcpy(s.DspRegs, SnesApu.DspRegs, sizeof s.DspRegs);
    std::memcpy(s.Voices, SnesApu.Voices, sizeof s.Voices);
    s.PeakLeft = *SnesApu.PeakLeft;
    s.PeakRight = *SnesApu.PeakRight;
    SnesApu.GetSPCRegs(&s.PC, &s.A, &s.Y, &s.X, &s.PSW, &s.SP);
    if (!Script700Available) return;
    const auto& d = SnesApu.Script700Data;
    std::memcpy(s.ScriptWork, d.Work, sizeof s.ScriptWork);
    s.ScriptProgramCounter = *d.ProgramCounter;
    s.ScriptCompare[0] = *d.Compare1;
    s.ScriptCompare[1] = *d.Compare2;
    s.ScriptWaitCount = *d.WaitCount;
}

// The work that follows each rendered buffer: painting the views from the snapshot now
// being heard, and the end-of-item test.
static void RunBufferTick(uint8_t slot) {
    if (ViewsRedrawOnTick(PlaybackState.Paused, WindowState)) {
        const ApuSnapshot& heard = WaveStream.Snapshots[slot];
        if (IndicatorRedrawsOnTick(Settings.INFO, IndicatorFrozen)) DrawGraphicIndicator(heard);
        const ViewValueSources sources = {DecimalRegisters != 0, Script700Available != 0,
                                          Script700Size};
        DrawViewValues(heard, Settings.INFO, sources);
    }
    if (Settings.PLAYTIME) CheckEndOfItem(slot);
}

void WaveFill(bool unprepareFirst, bool pauseBeforeWrite, bool restartAfterWrite, bool tick) {
    const uint8_t i = WaveStream.Current;
    WAVEHDR& header = WaveStream.Headers[i];
    ResetPeaks();
    if (unprepareFirst) WaveOut.UnprepareHeader(WaveStream.Device, &header, sizeof header);
    SnesApu.EmuAPU(WaveStream.Buffers[i], WaveStream.SamplesPerBuffer, 1);
    std::memset(&header, 0, sizeof header);
    header.lpData = reinterpret_cast<LPSTR>(WaveStream.Buffers[i]);
    header.dwBufferLength = WaveStream.BytesPerBuffer;
    WaveOut.PrepareHeader(WaveStream.Device, &header, sizeof header);
    if (pauseBeforeWrite) WaveOut.Pause(WaveStream.Device);
    WaveOut.Write(WaveStream.Device, &header, sizeof header);
    if (restartAfterWrite) WaveOut.Restart(WaveStream.Device);
    TakeSnapshot(WaveStream.Snapshots[i]);
    WaveStream.Current = static_cast<uint8_t>((i + 1) % kWaveBufferCount);
    if (tick) RunBufferTick(WaveStream.Current);
}

void WavePrime() {
    // Paused before the first write and restarted after the last, so output starts
    // with the whole ring queued; the per-buffer work runs once, at the end.
    for (int k = 0; k < kWaveBufferCount; ++k) {
        const bool last = k == kWaveBufferCount - 1;
        WaveFill(false, k == 0, last, last);
    }
}
