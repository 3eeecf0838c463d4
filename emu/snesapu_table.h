// The emulation library as the player sees it: the module, its bound entry points and
// the state pointers it hands out once after loading.
#pragma once
#include <windows.h>

#include <cstdint>

#include "emu/core/entry_points.h"

using Script700CallbackFn = uint32_t(__stdcall*)(uint32_t code, const char* name, uint32_t value);

struct SnesApuTable {
    HMODULE Module;

    // Bound in this order; a missing export stays null.
    void*(__stdcall* EmuAPU)(void* buffer, uint32_t frames, uint8_t mode);
    void(__stdcall* GetAPUData)(uint8_t** ram, uint8_t** extraRam, uint8_t** outPorts,
                                uint32_t** tick, uint8_t** dspRegs, uint8_t** voices,
                                uint32_t** peakLeft, uint32_t** peakRight);
    void(__stdcall* GetScript700Data)(void** header, uint32_t** work, uint16_t** programCounter,
                                      uint32_t** compare1, uint32_t** compare2,
                                      uint32_t** waitCount);
    uint32_t(__stdcall* GetScript700Version)();
    void(__stdcall* GetSPCRegs)(uint16_t* pc, uint8_t* a, uint8_t* y, uint8_t* x, uint8_t* psw,
                                uint8_t* sp);
    void(__stdcall* LoadSPCFile)(const void* image);
    void(__stdcall* SeekAPU)(uint32_t ticks, uint8_t fast);
    uint32_t(__stdcall* SetAPULength)(uint32_t song, uint32_t fade);
    void(__stdcall* SetAPUOpt)(uint32_t cal, uint32_t channels, int32_t bits, uint32_t rate,
                               uint32_t inter, uint32_t options);
    void(__stdcall* SetAPUSmpClk)(uint32_t speed);
    void(__stdcall* SetDSPAmp)(uint32_t amp);
    void(__stdcall* SetDSPEFBCT)(int32_t feedback);
    void(__stdcall* SetDSPPitch)(uint32_t pitch);
    void(__stdcall* SetDSPStereo)(uint32_t separation);
    uint32_t(__stdcall* SetScript700)(const char* script);
    void(__stdcall* SetScript700Callback)(Script700CallbackFn callback);
    void(__stdcall* SetTimerTrick)(uint32_t port, uint32_t ticks);
    void(__stdcall* SNESAPUInfo)(uint32_t* version, uint32_t* minVersion, uint32_t* options);

    // From GetAPUData, valid while the library is loaded.
    uint8_t* Ram;       // 64 KB of SPC700 RAM
    uint8_t* ExtraRam;  // not read
    uint8_t* OutPorts;  // 4 bytes
    uint32_t* Tick;     // ticks of 1/64000 s since the song was loaded
    uint8_t* DspRegs;   // 128 bytes
    uint8_t* Voices;    // 8 records of kVoiceRecordSize bytes
    uint32_t* PeakLeft;
    uint32_t* PeakRight;

    // From GetScript700Data, only when Script700 is available.
    struct {
        void* Header;    // not read
        uint32_t* Work;  // 8 work registers
        uint16_t* ProgramCounter;
        uint32_t* Compare1;
        uint32_t* Compare2;
        uint32_t* WaitCount;
    } Script700Data;
};

constexpr size_t kVoiceRecordSize = 128;
constexpr size_t kVoiceMuteByte = 13;  // bit 0: voice muted
constexpr size_t kVoicePeakLeftOffset = 36;
constexpr size_t kVoicePeakRightOffset = 40;

extern SnesApuTable SnesApu;
// -1 when the library offers the whole Script700 set at the supported engine version.
extern int32_t Script700Available;
