// What the views read from a snapshot, by name: the DSP registers (R(r) and the voice
// register V(n, r) = R(16 n + r), numbered as in dsp_registers.h) and the fields of the
// library's voice records.
#pragma once
#include <cstdint>
#include <cstring>

#include "apu/core/dsp_registers.h"
#include "apu/include/snesapu_interface.h"
#include "display/core/apu_snapshot.h"

inline uint8_t DspRegister(const ApuSnapshot& s, int reg) {
    return s.DspRegs[reg & 0x7F];
}
inline uint8_t VoiceRegister(const ApuSnapshot& s, int voice, int reg) {
    return s.DspRegs[(voice * dsp_reg::kVoiceStride + reg) & 0x7F];
}
inline uint16_t VoicePitch(const ApuSnapshot& s, int voice) {
    return static_cast<uint16_t>(VoiceRegister(s, voice, dsp_reg::kPitchL) |
                                 VoiceRegister(s, voice, dsp_reg::kPitchH) << 8);
}
inline bool VoiceBit(const ApuSnapshot& s, int reg, int voice) {
    return (DspRegister(s, reg) >> voice & 1) != 0;
}

inline uint8_t VoiceRecordByte(const ApuSnapshot& s, int voice, size_t offset) {
    return s.Voices[voice][offset];
}
inline uint32_t VoiceRecordWord(const ApuSnapshot& s, int voice, size_t offset) {
    uint32_t value;  // records are byte arrays: no alignment to rely on
    std::memcpy(&value, &s.Voices[voice][offset], sizeof value);
    return value;
}
inline bool VoiceMuted(const ApuSnapshot& s, int voice) {
    return (VoiceRecordByte(s, voice, VoiceRecordLayout::kFlags) & VoiceRecordLayout::kMuted) != 0;
}
inline bool VoiceSounding(const ApuSnapshot& s, int voice) {
    return VoiceRecordWord(s, voice, VoiceRecordLayout::kPeakLeft) != 0 ||
           VoiceRecordWord(s, voice, VoiceRecordLayout::kPeakRight) != 0;
}
