#include "emu/core/entry_points.h"

#define EXPORT_ROW(n, req, s7) \
    { SnesApuExport::n, #n, req, s7 }
const SnesApuExportRule kSnesApuExports[kSnesApuExportCount] = {
    EXPORT_ROW(EmuAPU, true, false),
    EXPORT_ROW(GetAPUData, true, false),
    EXPORT_ROW(GetScript700Data, false, true),
    EXPORT_ROW(GetScript700Version, false, true),
    EXPORT_ROW(GetSPCRegs, true, false),
    EXPORT_ROW(LoadSPCFile, true, false),
    EXPORT_ROW(SeekAPU, true, false),
    EXPORT_ROW(SetAPULength, true, false),
    EXPORT_ROW(SetAPUOpt, true, false),
    EXPORT_ROW(SetAPUSmpClk, true, false),
    EXPORT_ROW(SetDSPAmp, true, false),
    EXPORT_ROW(SetDSPEFBCT, true, false),
    EXPORT_ROW(SetDSPPitch, true, false),
    EXPORT_ROW(SetDSPStereo, true, false),
    EXPORT_ROW(SetScript700, false, true),
    EXPORT_ROW(SetScript700Callback, false, true),
    // Never called, but a library without it has an incomplete Script700 engine.
    EXPORT_ROW(SetTimerTrick, false, true),
    EXPORT_ROW(SNESAPUInfo, true, false),
};
#undef EXPORT_ROW

bool IsSupportedSnesApuVersion(uint32_t version) {
    return version >= 0x20000 && version < 0x30000;
}

static bool HasAll(ExportMask bound, bool SnesApuExportRule::*flag) {
    for (const SnesApuExportRule& rule : kSnesApuExports)
        if (rule.*flag && !(bound & ExportBit(rule.which))) return false;
    return true;
}

bool HasRequiredExports(ExportMask bound) {
    return HasAll(bound, &SnesApuExportRule::required);
}
bool HasScript700Exports(ExportMask bound) {
    return HasAll(bound, &SnesApuExportRule::script700);
}
