// The emulation library as the player sees it: the module, its bound entry points and
// the state pointers it hands out once after loading.
#pragma once
#include <windows.h>

#include <cstdint>

#include "apu/include/snesapu_interface.h"
#include "emu/core/entry_points.h"

struct SnesApuTable {
    HMODULE Module;

    // Bound in this order; a missing export stays null.
    EmuAPUFn* EmuAPU;
    GetAPUDataFn* GetAPUData;
    GetScript700DataFn* GetScript700Data;
    GetScript700VersionFn* GetScript700Version;
    GetSPCRegsFn* GetSPCRegs;
    LoadSPCFileFn* LoadSPCFile;
    SeekAPUFn* SeekAPU;
    SetAPULengthFn* SetAPULength;
    SetAPUOptFn* SetAPUOpt;
    SetAPUSmpClkFn* SetAPUSmpClk;
    SetDSPAmpFn* SetDSPAmp;
    SetDSPEFBCTFn* SetDSPEFBCT;
    SetDSPPitchFn* SetDSPPitch;
    SetDSPStereoFn* SetDSPStereo;
    SetScript700Fn* SetScript700;
    SetScript700CallbackFn* SetScript700Callback;
    SetTimerTrickFn* SetTimerTrick;
    SNESAPUInfoFn* SNESAPUInfo;

    // From GetAPUData, valid while the library is loaded.
    uint8_t* Ram;       // 64 KB of SPC700 RAM
    uint8_t* ExtraRam;  // not read
    uint8_t* OutPorts;  // 4 bytes
    uint32_t* Tick;     // ticks of 1/64000 s since the song was loaded
    uint8_t* DspRegs;   // 128 bytes
    uint8_t* Voices;    // 8 records of VoiceRecordLayout::kSize bytes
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

extern SnesApuTable SnesApu;
// -1 when the library offers the whole Script700 set at the supported engine version.
extern int32_t Script700Available;
