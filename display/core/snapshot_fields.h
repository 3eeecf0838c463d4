// What the views read from a snapshot, by name: the DSP registers by number (R(r) and the
// voice register V(n, r) = R(16 n + r)) and the fields of the library's voice records.
#pragma once
#include <cstdint>
#include <cstring>

#include "apu/core/snesapu_voice_record.h"
#include "display/core/apu_snapshot.h"

// The DSP registers the views show: global ones by number, voice ones as V(n, r).
enum DspRegisterNumber : int {
    kMainVolumeLeft = 0x0C,
    kMainVolumeRight = 0x1C,
    kEchoVolumeLeft = 0x2C,
    kEchoVolumeRight = 0x3C,
    kKeyOn = 0x4C,
    kKeyOff = 0x5C,
    kFlags = 0x6C,
    kEndedVoices = 0x7C,
    kEchoFeedback = 0x0D,
    kPitchModulationOn = 0x2D,
    kNoiseOn = 0x3D,
    kEchoOn = 0x4D,
    kSampleDirectory = 0x5D,
    kEchoBuffer = 0x6D,
    kEchoDelay = 0x7D,
    kEchoFilterFirst = 0x0F,  // eight coefficients, 16 apart
};
enum VoiceRegisterNumber : int {
    kVoiceVolumeLeft = 0,
    kVoiceVolumeRight = 1,
    kVoicePitchLow = 2,
    kVoicePitchHigh = 3,
    kVoiceSource = 4,
    kVoiceAdsr1 = 5,
    kVoiceAdsr2 = 6,
    kVoiceGain = 7,
    kVoiceEnvelope = 8,
};

inline uint8_t DspRegister(const ApuSnapshot& s, int reg) {
    return s.DspRegs[reg & 0x7F];
}
inline uint8_t VoiceRegister(const ApuSnapshot& s, int voice, int reg) {
    return s.DspRegs[(voice * 16 + reg) & 0x7F];
}
inline uint16_t VoicePitch(const ApuSnapshot& s, int voice) {
    return static_cast<uint16_t>(VoiceRegister(s, voice, kVoicePitchLow) |
                                 VoiceRegister(s, voice, kVoicePitchHigh) << 8);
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
