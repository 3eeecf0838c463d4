// The emulator's state right after one buffer was rendered. The views and the
// end-of-item test read these, never the library's live state, so what they show
// matches what is being heard.
#pragma once
#include <cstdint>

#include "apu/include/snesapu_interface.h"

constexpr int kVoiceCount = 8;
constexpr int kDspRegisterCount = 128;

struct ApuSnapshot {
    uint8_t InPorts[4];  // SPC700 RAM 0xF4-0xF7
    uint8_t OutPorts[4];
    uint32_t Tick;  // 1/64000 s, after this buffer
    uint8_t DspRegs[kDspRegisterCount];
    uint8_t Voices[kVoiceCount][VoiceRecordLayout::kSize];
    uint32_t PeakLeft;
    uint32_t PeakRight;
    uint16_t PC;
    uint8_t A, Y, X, PSW, SP;
    // Copied only while Script700 is available; otherwise left as they were.
    uint32_t ScriptWork[8];
    uint16_t ScriptProgramCounter;
    uint32_t ScriptCompare[2];
    uint32_t ScriptWaitCount;
};
