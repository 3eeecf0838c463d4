// How register values and output levels become bar heights in the graphic indicator:
// each conversion yields 0 to 48 pixels, the height of a colour ramp.
#pragma once
#include <cstdint>

// Signed register byte (volumes, echo feedback, envelope): its magnitude scaled to the bar.
int VolumeHeight(uint8_t value);
// Echo delay register: 0 to 15 in steps of 16 ms.
int DelayHeight(uint8_t delay);
// 14-bit pitch step on a logarithmic scale, so every octave moves the bar the same.
int PitchHeight(uint16_t pitch);
// Output peak of one buffer on a logarithmic scale.
int LevelHeight(uint32_t peak);

// The magnitude of a signed register byte as the views show it: the byte itself when
// not negative, else its bitwise complement (-1 gives 0, -128 gives 127).
inline uint8_t RegisterMagnitude(uint8_t value) {
    return value & 0x80 ? static_cast<uint8_t>(~value) : value;
}
