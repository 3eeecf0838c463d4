// The library's entry points as functions of this program, declared from the interface's
// types: the DLL defines them (a definition that strays from its type fails to compile),
// and native programs that build the export layer in call them directly.
#pragma once
#include "snesapu_interface.h"

extern "C" {
EmuAPUFn EmuAPU;
GetAPUDataFn GetAPUData;
GetScript700DataFn GetScript700Data;
GetScript700VersionFn GetScript700Version;
GetSPCRegsFn GetSPCRegs;
LoadSPCFileFn LoadSPCFile;
SeekAPUFn SeekAPU;
SetAPULengthFn SetAPULength;
SetAPUOptFn SetAPUOpt;
SetAPUSmpClkFn SetAPUSmpClk;
SetDSPAmpFn SetDSPAmp;
SetDSPEFBCTFn SetDSPEFBCT;
SetDSPPitchFn SetDSPPitch;
SetDSPStereoFn SetDSPStereo;
SetScript700Fn SetScript700;
SetScript700CallbackFn SetScript700Callback;
SetTimerTrickFn SetTimerTrick;
SNESAPUInfoFn SNESAPUInfo;
}
