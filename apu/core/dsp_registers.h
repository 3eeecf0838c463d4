// The S-DSP's 128 registers, by name. Voice n's registers sit at n * 0x10 plus the voice
// offsets below; the global registers fill column $xC and $xD of each row, the FIR taps
// column $xF.
#pragma once
#include <cstdint>

namespace dsp_reg {

// Voice registers, relative to the voice's base (voice * kVoiceStride).
constexpr int kVoiceStride = 0x10;
constexpr int kVolL = 0x0, kVolR = 0x1;  // signed
constexpr int kPitchL = 0x2, kPitchH = 0x3;
constexpr int kSrcn = 0x4;
constexpr int kAdsr1 = 0x5, kAdsr2 = 0x6, kGain = 0x7;
constexpr int kEnvx = 0x8, kOutx = 0x9;
constexpr int kVoiceRegisters = 0xA;  // offsets 0..9 of each row; $xA, $xB and $xE are unused

// Global registers. Volumes and EFB are signed.
constexpr int kMvolL = 0x0C, kMvolR = 0x1C, kEvolL = 0x2C, kEvolR = 0x3C;
constexpr int kKon = 0x4C, kKoff = 0x5C, kFlg = 0x6C, kEndx = 0x7C;
constexpr int kEfb = 0x0D, kPmon = 0x2D, kNon = 0x3D, kEon = 0x4D;
constexpr int kDir = 0x5D, kEsa = 0x6D, kEdl = 0x7D;
// FIR tap n is register n * 0x10 + kFir.
constexpr int kFir = 0x0F;

// FLG bits; the low five hold the noise rate.
constexpr int kFlgReset = 0x80, kFlgMute = 0x40, kFlgEchoOff = 0x20;

// Registers the DSP stores itself as it runs (each voice's envelope and output, the end
// flags); every other one holds what the processor last wrote there.
inline bool set_by_dsp(int addr) {
    const int column = addr & 0x0F;
    return column == kEnvx || column == kOutx || addr == kEndx;
}

// A voice's 14-bit pitch step from its registers `vr` (0x1000 plays at 32 kHz).
inline int pitch(const uint8_t* vr) {
    return (vr[kPitchL] | vr[kPitchH] << 8) & 0x3FFF;
}

}  // namespace dsp_reg
