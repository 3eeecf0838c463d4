// The 64-byte boot program mapped at $FFC0 while bit 7 of the control register is set.
#pragma once
#include <cstdint>

constexpr uint16_t kBootRomBase = 0xFFC0;
extern const uint8_t kBootRom[64];
// What game-music-emu holds there instead: zeros, then the reset vector $FFC0 with
// its bytes the wrong way round. The reference's CPU and DSP both see this while mapped.
extern const uint8_t kReferenceBootImage[64];
