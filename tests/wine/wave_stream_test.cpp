// The wave stream against the test double and a recorded waveOut: the format handed to
// the device, priming the ring, the refill on each completion, pause and resume, closing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "emu/core/load_messages.h"
#include "emu/load_snesapu.h"
#include "emu/snesapu_table.h"
#include "fake_snesapu_folder.h"
#include "playback/core/playback_state.h"
#include "playback/wave_stream.h"
#include "settings/core/settings.h"
#include "wave_out_recorder.h"

namespace {

using Calls = std::vector<std::string>;

struct Render {
    void* buffer;
    unsigned frames, mode, peakLeft, peakRight, voicePeaks;
};

std::vector<Render> Renders() {
    std::vector<Render> renders;
    std::istringstream lines(FakeCalls());
    std::string line;
    while (std::getline(lines, line)) {
        Render r{};
        char address[32] = {};
        if (std::sscanf(line.c_str(), "EmuAPU %31s %u %u peaks %u %u %u", address, &r.frames,
                        &r.mode, &r.peakLeft, &r.peakRight, &r.voicePeaks) != 6)
            continue;
        r.buffer = reinterpret_cast<void*>(static_cast<uintptr_t>(std::stoull(address)));
        renders.push_back(r);
    }
    return renders;
}

class WaveStreamTest : public ::testing::Test {
protected:
    void SetUp() override { Load("complete"); }
    void Load(const char* variant) {
        FreeSnesApu();
        ASSERT_EQ(LoadSnesApu(FakeSnesApuFolder(variant).c_str()), kLoadCompleted);
        ResetSettings(Settings);
        // As the transport does before opening, so the fake renders in the device's format.
        SnesApu.SetAPUOpt(Settings.CAL, Settings.CHANNEL, Settings.BIT * 8, Settings.RATE,
                          Settings.INTER, 0);
        ClearFakeCalls();
        Settings.PLAYTIME = 0;  // the end-of-item test belongs to the transport's tests
        PlaybackState = PlaybackStateRecord{};
        WaveStream.Current = 0;
        for (ApuSnapshot& s : WaveStream.Snapshots) s = ApuSnapshot{};
        RecordWaveOut();
    }
    void TearDown() override {
        WaveFreeBuffers();
        RestoreWaveOut();
        FreeSnesApu();
    }
    void OpenPrimed() {
        WaveSetupBuffers();
        ASSERT_EQ(WaveOpen(nullptr), MMSYSERR_NOERROR);
        WavePrime();
        WaveOutLog.calls.clear();
        ClearFakeCalls();
    }
};

TEST_F(WaveStreamTest, PrimingQueuesTheRingPausedBeforeTheFirstWriteAndRestartedAfterTheLast) {
    WaveSetupBuffers();
    ASSERT_EQ(WaveOpen(nullptr), MMSYSERR_NOERROR);
    EXPECT_EQ(PlaybackState.DeviceOpen, -1);
    WaveOutLog.calls.clear();
    WaveStream.Current = 4;  // the fill starts wherever the ring stands
    WavePrime();

    Calls expected;
    for (int k = 0; k < kWaveBufferCount; ++k) {
        const std::string i = std::to_string((4 + k) % kWaveBufferCount);
        expected.push_back("Prepare " + i);
        if (k == 0) expected.push_back("Pause");
        expected.push_back("Write " + i);
        if (k == kWaveBufferCount - 1) expected.push_back("Restart");
    }
    EXPECT_EQ(WaveOutLog.calls, expected);
    EXPECT_EQ(WaveOutLog.badWrites, 0);
    EXPECT_EQ(WaveStream.Current, 4);

    const std::vector<Render> renders = Renders();
    ASSERT_EQ(renders.size(), 15u);
    for (int k = 0; k < kWaveBufferCount; ++k) {
        const int slot = (4 + k) % kWaveBufferCount;
        EXPECT_EQ(renders[k].buffer, WaveStream.Buffers[slot]);
        EXPECT_EQ(renders[k].frames, 1455u);
        EXPECT_EQ(renders[k].mode, 1u);
        // Every peak is zeroed before each render, so a snapshot holds its own buffer's levels.
        EXPECT_EQ(renders[k].peakLeft | renders[k].peakRight | renders[k].voicePeaks, 0u) << k;
    }
}

TEST_F(WaveStreamTest, EachSnapshotHoldsTheStateAfterItsOwnBuffer) {
    OpenPrimed();
    for (int slot = 0; slot < kWaveBufferCount; ++slot) {
        const ApuSnapshot& s = WaveStream.Snapshots[slot];
        const uint32_t n = slot + 1;  // the fake's render count
        EXPECT_EQ(WaveStream.Buffers[slot][0], n);
        EXPECT_EQ(s.InPorts[0], n);
        EXPECT_EQ(s.InPorts[3], n + 3);
        EXPECT_EQ(s.OutPorts[2], n + 0x12);
        EXPECT_EQ(s.Tick, n * 2111);  // 1455 frames at 44.1 kHz, in 1/64000 s
        EXPECT_EQ(s.DspRegs[127], static_cast<uint8_t>(n + 127));
        uint32_t voicePeak;
        std::memcpy(&voicePeak, &s.Voices[7][40], 4);
        EXPECT_EQ(voicePeak, n * 100 + 7 + 50);
        EXPECT_EQ(s.PeakLeft, n * 1000);
        EXPECT_EQ(s.PeakRight, n * 1000 + 1);
        EXPECT_EQ(s.PC, 0x1000 + n);
        EXPECT_EQ(s.A, n + 1);
        EXPECT_EQ(s.SP, n + 5);
        EXPECT_EQ(s.ScriptWork[7], n * 10 + 7);
        EXPECT_EQ(s.ScriptProgramCounter, n + 0x200);
        EXPECT_EQ(s.ScriptCompare[0], n + 7);
        EXPECT_EQ(s.ScriptCompare[1], n + 8);
        EXPECT_EQ(s.ScriptWaitCount, n + 9);
    }
}

TEST_F(WaveStreamTest, WithoutScript700TheScriptFieldsAreLeftAsTheyWere) {
    Load("script700_v9");
    OpenPrimed();
    const ApuSnapshot& s = WaveStream.Snapshots[3];
    EXPECT_EQ(s.PC, 0x1000 + 4);
    EXPECT_EQ(s.ScriptWork[0], 0u);
    EXPECT_EQ(s.ScriptProgramCounter, 0);
    EXPECT_EQ(s.ScriptWaitCount, 0u);
}

TEST_F(WaveStreamTest, ACompletionRefillsOneBufferUnpreparingItFirst) {
    OpenPrimed();
    WaveStream.Current = 9;
    WaveFill(true, false, false, true);
    EXPECT_EQ(WaveOutLog.calls, (Calls{"Unprepare 9", "Prepare 9", "Write 9"}));
    EXPECT_EQ(WaveOutLog.badWrites, 0);
    EXPECT_EQ(WaveStream.Current, 10);
    WaveStream.Current = 14;
    WaveFill(true, false, false, true);
    EXPECT_EQ(WaveStream.Current, 0);
    EXPECT_EQ(Renders().size(), 2u);
}

TEST_F(WaveStreamTest, CloseClearsTheFlagsResetsUnpreparesInOrderAndCloses) {
    OpenPrimed();
    WavePause();
    WaveClose();
    Calls expected = {"Pause", "Reset"};
    for (int i = 0; i < kWaveBufferCount; ++i) expected.push_back("Unprepare " + std::to_string(i));
    expected.push_back("Close");
    EXPECT_EQ(WaveOutLog.calls, expected);
    EXPECT_EQ(PlaybackState.DeviceOpen, 0);
    EXPECT_EQ(PlaybackState.Paused, 0);
    EXPECT_EQ(WaveStream.Device, nullptr);
}

TEST_F(WaveStreamTest, PauseAndResumeTouchTheDeviceOnlyWhenThereIsSomethingToDo) {
    WaveSetupBuffers();
    WavePause();  // closed: only the flag
    EXPECT_EQ(PlaybackState.Paused, -1);
    WaveResume();  // paused: restart even though closed, as the flag asks
    EXPECT_EQ(PlaybackState.Paused, 0);
    WaveResume();  // not paused: nothing
    EXPECT_EQ(WaveOutLog.calls, (Calls{"Restart"}));

    WaveOutLog.calls.clear();
    ASSERT_EQ(WaveOpen(nullptr), MMSYSERR_NOERROR);
    WavePause();
    WaveResume();
    EXPECT_EQ(WaveOutLog.calls, (Calls{"Open", "Pause", "Restart"}));
}

TEST_F(WaveStreamTest, FreeingTheBuffersClosesAnOpenDevice) {
    OpenPrimed();
    WaveFreeBuffers();
    EXPECT_EQ(WaveOutLog.calls.front(), "Reset");
    EXPECT_EQ(WaveOutLog.calls.back(), "Close");
    EXPECT_EQ(PlaybackState.DeviceOpen, 0);
    for (uint8_t* buffer : WaveStream.Buffers) EXPECT_EQ(buffer, nullptr);
}

TEST_F(WaveStreamTest, TheDeviceGetsTheWholeFloatFormatAndWindowNotification) {
    Settings.BIT = -4;
    Settings.RATE = 48000;
    WaveSetupBuffers();
    HWND window = reinterpret_cast<HWND>(0x1234);
    ASSERT_EQ(WaveOpen(window), MMSYSERR_NOERROR);
    const WAVEFORMATEXTENSIBLE& f = WaveOutLog.openedFormat;
    EXPECT_EQ(WaveOutLog.openedDevice, WAVE_MAPPER);
    EXPECT_EQ(WaveOutLog.openedFlags, 0x10002u);
    EXPECT_EQ(WaveOutLog.openedCallback, reinterpret_cast<DWORD_PTR>(window));
    EXPECT_EQ(WaveOutLog.openedInstance, reinterpret_cast<DWORD_PTR>(window));
    EXPECT_EQ(f.Format.wFormatTag, 0xFFFE);
    EXPECT_EQ(f.Format.nChannels, 2);
    EXPECT_EQ(f.Format.nSamplesPerSec, 48000u);
    EXPECT_EQ(f.Format.nAvgBytesPerSec, 384000u);
    EXPECT_EQ(f.Format.nBlockAlign, 8);
    EXPECT_EQ(f.Format.wBitsPerSample, 32);
    EXPECT_EQ(f.Format.cbSize, 22);
    EXPECT_EQ(f.Samples.wValidBitsPerSample, 0);
    EXPECT_EQ(f.dwChannelMask, 0u);
    const GUID ieeeFloat = {
        0x00000003, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
    EXPECT_TRUE(IsEqualGUID(f.SubFormat, ieeeFloat));
}

TEST_F(WaveStreamTest, SixteenBitIsAPlainPcmFormatOnTheChosenDevice) {
    Settings.DEVICE = 2;
    WaveSetupBuffers();
    ASSERT_EQ(WaveOpen(nullptr), MMSYSERR_NOERROR);
    const WAVEFORMATEX& f = WaveOutLog.openedFormat.Format;
    EXPECT_EQ(WaveOutLog.openedDevice, 2u);
    EXPECT_EQ(f.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(f.cbSize, 0);
    EXPECT_EQ(f.nBlockAlign, 4);
    EXPECT_EQ(f.wBitsPerSample, 16);
    EXPECT_EQ(WaveStream.BytesPerBuffer, 5820u);
}

TEST_F(WaveStreamTest, AFailedOpenLeavesTheDeviceClosedAndReturnsTheCode) {
    WaveSetupBuffers();
    WaveOutLog.openResult = MMSYSERR_BADDEVICEID;
    EXPECT_EQ(WaveOpen(nullptr), static_cast<MMRESULT>(MMSYSERR_BADDEVICEID));
    EXPECT_EQ(PlaybackState.DeviceOpen, 0);
}

TEST_F(WaveStreamTest, SettingsTheDeviceCannotTakeFallBackToSixteenBitStereo) {
    Settings.BIT = 0;
    Settings.CHANNEL = 7;
    WaveSetupBuffers();
    EXPECT_EQ(Settings.BIT, 2);
    EXPECT_EQ(Settings.CHANNEL, 2u);
    EXPECT_EQ(WaveStream.SamplesPerBuffer, 1455u);
    EXPECT_EQ(WaveStream.BytesPerBuffer, 5820u);
}

}  // namespace
