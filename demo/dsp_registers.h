// S-DSP register numbers as the demo's driver and song write them: per-voice registers at
// voice * 0x10 + offset, the global ones at their own address.
#pragma once
#include <cstdint>

namespace dsp_reg {
// Per voice.
constexpr uint8_t kVolLeft = 0x0, kVolRight = 0x1, kPitchLow = 0x2, kPitchHigh = 0x3, kSource = 0x4,
                  kAdsr1 = 0x5, kAdsr2 = 0x6, kGain = 0x7, kEnvelope = 0x8, kOutput = 0x9;
constexpr uint8_t voice(int v, uint8_t offset) {
    return uint8_t(v * 0x10 + offset);
}
// FIR tap n is at n * 0x10 + kFirTap.
constexpr uint8_t kFirTap = 0x0F;
// Global.
constexpr uint8_t kMainVolLeft = 0x0C, kMainVolRight = 0x1C, kEchoVolLeft = 0x2C,
                  kEchoVolRight = 0x3C, kKeyOn = 0x4C, kKeyOff = 0x5C, kFlags = 0x6C, kEndx = 0x7C,
                  kEchoFeedback = 0x0D, kPitchMod = 0x2D, kNoiseOn = 0x3D, kEchoOn = 0x4D,
                  kDirectory = 0x5D, kEchoStart = 0x6D, kEchoDelay = 0x7D;
// FLG bits above the noise clock (bits 0-4).
constexpr uint8_t kFlagReset = 0x80, kFlagMute = 0x40, kFlagEchoWritesOff = 0x20;
}  // namespace dsp_reg
