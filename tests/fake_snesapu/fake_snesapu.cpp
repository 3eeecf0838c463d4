// A stand-in for the emulation library in the player's tests. Each build variant
// chooses its version, which exports exist and its Script700 engine version. Every
// call is recorded, one line each, in memory (FakeCallLog) and, when the variable
// FAKE_SNESAPU_LOG names a file, appended to that file for tests in another process.
// The emulator state it hands out changes predictably with each EmuAPU call so tests
// can tell one buffer's snapshot from the next.
#include <windows.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef FAKE_VERSION
#define FAKE_VERSION 0x2FFFF
#endif
#ifndef FAKE_SCRIPT700_VERSION
#define FAKE_SCRIPT700_VERSION 10
#endif

// Exported by name through the generated .def file, undecorated.
#define EXPORT extern "C"

namespace {

std::string g_log;

uint8_t g_ram[65536];
uint8_t g_extraRam[128];
uint8_t g_outPorts[4];
uint32_t g_tick;
uint8_t g_dspRegs[128];
uint8_t g_voices[8 * 128];
uint32_t g_peakLeft;
uint32_t g_peakRight;

uint32_t g_scriptHeader;
uint32_t g_scriptWork[8];
uint16_t g_scriptPc;
uint32_t g_scriptCompare1;
uint32_t g_scriptCompare2;
uint32_t g_scriptWait;

uint32_t g_channels = 2;
int32_t g_bits = 16;
uint32_t g_rate = 32000;
uint32_t g_renders;

void Record(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    g_log += line;
    g_log += '\n';
    const char* path = std::getenv("FAKE_SNESAPU_LOG");
    if (!path || !*path) return;
    if (FILE* f = std::fopen(path, "ab")) {
        std::fprintf(f, "%s\n", line);
        std::fclose(f);
    }
}

// The state after render n: ports, peaks and registers all carry n.
void ShowRender(uint32_t n) {
    for (int i = 0; i < 4; ++i) {
        g_ram[0xF4 + i] = static_cast<uint8_t>(n + i);
        g_outPorts[i] = static_cast<uint8_t>(n + 0x10 + i);
    }
    for (int r = 0; r < 128; ++r) g_dspRegs[r] = static_cast<uint8_t>(n + r);
    for (int v = 0; v < 8; ++v) {
        uint8_t* voice = g_voices + v * 128;
        const uint32_t left = n * 100 + v;
        const uint32_t right = n * 100 + v + 50;
        std::memcpy(voice + 36, &left, 4);
        std::memcpy(voice + 40, &right, 4);
    }
    g_peakLeft = n * 1000;
    g_peakRight = n * 1000 + 1;
    for (int i = 0; i < 8; ++i) g_scriptWork[i] = n * 10 + i;
    g_scriptPc = static_cast<uint16_t>(n + 0x200);
    g_scriptCompare1 = n + 7;
    g_scriptCompare2 = n + 8;
    g_scriptWait = n + 9;
}

}  // namespace

// Test access: the calls recorded so far, and a way to start a fresh record.
EXPORT const char* __stdcall FakeCallLog() {
    return g_log.c_str();
}
EXPORT void __stdcall FakeClearLog() {
    g_log.clear();
}

#ifndef FAKE_OMIT_EmuAPU
EXPORT void* __stdcall EmuAPU(void* buffer, uint32_t frames, uint8_t mode) {
    // Peaks as the caller left them, so a test can see they were reset before rendering.
    uint32_t voicePeaks = 0;
    for (int v = 0; v < 8; ++v) {
        uint32_t left, right;
        std::memcpy(&left, g_voices + v * 128 + 36, 4);
        std::memcpy(&right, g_voices + v * 128 + 40, 4);
        voicePeaks |= left | right;
    }
    const std::string address = std::to_string(reinterpret_cast<uintptr_t>(buffer));
    Record("EmuAPU %s %u %u peaks %u %u %u", address.c_str(), frames, mode, g_peakLeft, g_peakRight,
           voicePeaks);
    ++g_renders;
    const uint32_t bytes =
        frames * g_channels * static_cast<uint32_t>(g_bits < 0 ? -g_bits : g_bits) / 8;
    std::memset(buffer, static_cast<int>(g_renders & 0xFF), bytes);
    g_tick += g_rate ? static_cast<uint32_t>(uint64_t(frames) * 64000 / g_rate) : 0;
    ShowRender(g_renders);
    return static_cast<uint8_t*>(buffer) + bytes;
}
#endif

#ifndef FAKE_OMIT_GetAPUData
EXPORT void __stdcall GetAPUData(uint8_t** ram, uint8_t** extraRam, uint8_t** outPorts,
                                 uint32_t** tick, uint8_t** dspRegs, uint8_t** voices,
                                 uint32_t** peakLeft, uint32_t** peakRight) {
    Record("GetAPUData");
    *ram = g_ram;
    *extraRam = g_extraRam;
    *outPorts = g_outPorts;
    *tick = &g_tick;
    *dspRegs = g_dspRegs;
    *voices = g_voices;
    *peakLeft = &g_peakLeft;
    *peakRight = &g_peakRight;
}
#endif

#ifndef FAKE_OMIT_GetScript700Data
EXPORT void __stdcall GetScript700Data(void** header, uint32_t** work, uint16_t** pc,
                                       uint32_t** compare1, uint32_t** compare2, uint32_t** wait) {
    Record("GetScript700Data");
    *header = &g_scriptHeader;
    *work = g_scriptWork;
    *pc = &g_scriptPc;
    *compare1 = &g_scriptCompare1;
    *compare2 = &g_scriptCompare2;
    *wait = &g_scriptWait;
}
#endif

#ifndef FAKE_OMIT_GetScript700Version
EXPORT uint32_t __stdcall GetScript700Version() {
    Record("GetScript700Version");
    return FAKE_SCRIPT700_VERSION;
}
#endif

#ifndef FAKE_OMIT_GetSPCRegs
EXPORT void __stdcall GetSPCRegs(uint16_t* pc, uint8_t* a, uint8_t* y, uint8_t* x, uint8_t* psw,
                                 uint8_t* sp) {
    Record("GetSPCRegs");
    *pc = static_cast<uint16_t>(0x1000 + g_renders);
    *a = static_cast<uint8_t>(g_renders + 1);
    *y = static_cast<uint8_t>(g_renders + 2);
    *x = static_cast<uint8_t>(g_renders + 3);
    *psw = static_cast<uint8_t>(g_renders + 4);
    *sp = static_cast<uint8_t>(g_renders + 5);
}
#endif

#ifndef FAKE_OMIT_LoadSPCFile
EXPORT void __stdcall LoadSPCFile(const void* image) {
    const uint8_t* bytes = static_cast<const uint8_t*>(image);
    Record("LoadSPCFile %02X%02X%02X%02X", bytes[0x25], bytes[0x26], bytes[0x27], bytes[0x28]);
    g_tick = 0;
}
#endif

#ifndef FAKE_OMIT_SeekAPU
EXPORT void __stdcall SeekAPU(uint32_t ticks, uint8_t fast) {
    Record("SeekAPU %u %u", ticks, fast);
    g_tick += ticks;
}
#endif

#ifndef FAKE_OMIT_SetAPULength
EXPORT uint32_t __stdcall SetAPULength(uint32_t song, uint32_t fade) {
    Record("SetAPULength %u %u", song, fade);
    return song + fade;
}
#endif

#ifndef FAKE_OMIT_SetAPUOpt
EXPORT void __stdcall SetAPUOpt(uint32_t cal, uint32_t channels, int32_t bits, uint32_t rate,
                                uint32_t inter, uint32_t options) {
    Record("SetAPUOpt %u %u %d %u %u %u", cal, channels, bits, rate, inter, options);
    g_channels = channels;
    g_bits = bits;
    g_rate = rate;
}
#endif

#define ONE_VALUE_CALL(name, type, fmt)      \
    EXPORT void __stdcall name(type value) { \
        Record(#name " " fmt, value);        \
    }

#ifndef FAKE_OMIT_SetAPUSmpClk
ONE_VALUE_CALL(SetAPUSmpClk, uint32_t, "%u")
#endif
#ifndef FAKE_OMIT_SetDSPAmp
ONE_VALUE_CALL(SetDSPAmp, uint32_t, "%u")
#endif
#ifndef FAKE_OMIT_SetDSPEFBCT
ONE_VALUE_CALL(SetDSPEFBCT, int32_t, "%d")
#endif
#ifndef FAKE_OMIT_SetDSPPitch
ONE_VALUE_CALL(SetDSPPitch, uint32_t, "%u")
#endif
#ifndef FAKE_OMIT_SetDSPStereo
ONE_VALUE_CALL(SetDSPStereo, uint32_t, "%u")
#endif

#ifndef FAKE_OMIT_SetScript700
EXPORT uint32_t __stdcall SetScript700(const char* script) {
    Record("SetScript700 %s", script ? script : "(null)");
    return script ? static_cast<uint32_t>(std::strlen(script)) : 0xFFFFFFFFu;
}
#endif

#ifndef FAKE_OMIT_SetScript700Callback
EXPORT void __stdcall SetScript700Callback(void* callback) {
    Record("SetScript700Callback %s", callback ? "set" : "null");
}
#endif

#ifndef FAKE_OMIT_SetTimerTrick
EXPORT void __stdcall SetTimerTrick(uint32_t port, uint32_t ticks) {
    Record("SetTimerTrick %u %u", port, ticks);
}
#endif

#ifndef FAKE_OMIT_SNESAPUInfo
EXPORT void __stdcall SNESAPUInfo(uint32_t* version, uint32_t* minVersion, uint32_t* options) {
    Record("SNESAPUInfo %s", minVersion == options ? "same-scratch" : "distinct");
    *version = FAKE_VERSION;
    *minVersion = 0x10000;
    *options = 0;
}
#endif
