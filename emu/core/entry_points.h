// The library's exports as data: their names in binding order and which of them
// playback cannot do without. Window-free so the rules are unit-tested natively.
#pragma once
#include <cstddef>
#include <cstdint>

enum class SnesApuExport : int {
    EmuAPU,
    GetAPUData,
    GetScript700Data,
    GetScript700Version,
    GetSPCRegs,
    LoadSPCFile,
    SeekAPU,
    SetAPULength,
    SetAPUOpt,
    SetAPUSmpClk,
    SetDSPAmp,
    SetDSPEFBCT,
    SetDSPPitch,
    SetDSPStereo,
    SetScript700,
    SetScript700Callback,
    SetTimerTrick,
    SNESAPUInfo,
};

constexpr size_t kSnesApuExportCount = 18;

struct SnesApuExportRule {
    SnesApuExport which;
    const char* name;  // exactly as GetProcAddress is asked for it
    bool required;     // playback refuses a library without it
    bool script700;    // part of the set that Script700 support needs
};

// All 18 exports, in the order they are bound.
extern const SnesApuExportRule kSnesApuExports[kSnesApuExportCount];

// Bit n set means export n (in binding order) was found.
using ExportMask = uint32_t;
constexpr ExportMask ExportBit(SnesApuExport e) {
    return ExportMask(1) << static_cast<int>(e);
}

bool IsSupportedSnesApuVersion(uint32_t version);
bool HasRequiredExports(ExportMask bound);
bool HasScript700Exports(ExportMask bound);

// The only Script700 engine version the player knows how to drive.
constexpr uint32_t kScript700Version = 10;
