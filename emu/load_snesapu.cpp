#include "emu/load_snesapu.h"

#include <cstring>

#include "emu/core/load_messages.h"
#include "emu/script700.h"
#include "emu/snesapu_table.h"

SnesApuTable SnesApu;
int32_t Script700Available;

std::string SnesApuPath(const char* programDir) {
    return std::string(programDir ? programDir : "") + "Snesapu.dll";
}

// The entry-point fields of the table in binding order, so the name table drives binding.
static FARPROC* ExportSlot(SnesApuTable& t, SnesApuExport e) {
    void* slots[kSnesApuExportCount] = {
        &t.EmuAPU,        &t.GetAPUData,   &t.GetScript700Data, &t.GetScript700Version,
        &t.GetSPCRegs,    &t.LoadSPCFile,  &t.SeekAPU,          &t.SetAPULength,
        &t.SetAPUOpt,     &t.SetAPUSmpClk, &t.SetDSPAmp,        &t.SetDSPEFBCT,
        &t.SetDSPPitch,   &t.SetDSPStereo, &t.SetScript700,     &t.SetScript700Callback,
        &t.SetTimerTrick, &t.SNESAPUInfo,
    };
    return static_cast<FARPROC*>(slots[static_cast<int>(e)]);
}

static ExportMask BindExports(SnesApuTable& t) {
    ExportMask bound = 0;
    for (const SnesApuExportRule& rule : kSnesApuExports) {
        FARPROC proc = GetProcAddress(t.Module, rule.name);
        *ExportSlot(t, rule.which) = proc;
        if (proc) bound |= ExportBit(rule.which);
    }
    return bound;
}

static int32_t CheckVersion(const SnesApuTable& t) {
    uint32_t version = 0;
    uint32_t scratch = 0;
    if (t.SNESAPUInfo) t.SNESAPUInfo(&version, &scratch, &scratch);
    return IsSupportedSnesApuVersion(version) ? kLoadCompleted : kLoadLibraryUnusable;
}

static void FetchApuData(SnesApuTable& t) {
    t.GetAPUData(&t.Ram, &t.ExtraRam, &t.OutPorts, &t.Tick, &t.DspRegs, &t.Voices, &t.PeakLeft,
                 &t.PeakRight);
}

static int32_t DecideScript700(SnesApuTable& t, ExportMask bound) {
    if (!HasScript700Exports(bound)) return 0;
    if (t.GetScript700Version() != kScript700Version) return 0;
    auto& d = t.Script700Data;
    t.GetScript700Data(&d.Header, &d.Work, &d.ProgramCounter, &d.Compare1, &d.Compare2,
                       &d.WaitCount);
    t.SetScript700Callback(&Script700Callback);
    return -1;
}

int32_t LoadSnesApu(const char* programDir) {
    std::memset(&SnesApu, 0, sizeof SnesApu);
    Script700Available = 0;
    SnesApu.Module = LoadLibraryA(SnesApuPath(programDir).c_str());
    if (!SnesApu.Module) return kLoadLibraryMissing;

    ExportMask bound = BindExports(SnesApu);
    int32_t status = CheckVersion(SnesApu);
    // The data pointers are fetched before the required set is checked, so a
    // library refused for a missing export has still been asked for them.
    if (status == kLoadCompleted && SnesApu.GetAPUData) FetchApuData(SnesApu);
    if (!HasRequiredExports(bound)) status = kLoadLibraryUnusable;
    Script700Available = DecideScript700(SnesApu, bound);
    return status;
}

void FreeSnesApu() {
    if (SnesApu.Module) FreeLibrary(SnesApu.Module);
    std::memset(&SnesApu, 0, sizeof SnesApu);
    Script700Available = 0;
}
