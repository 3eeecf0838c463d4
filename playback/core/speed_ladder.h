// The Slow and Fast steps through the speeds of the Speed menu (16.16 fixed point): one row
// down or up its table; past either end, and from a speed that is not on it (a hand-edited
// settings file), back to 100 %.
#pragma once
#include <cstdint>

constexpr uint32_t kNormalSpeed = 0x10000;

uint32_t SpeedAfterSlow(uint32_t speed);
uint32_t SpeedAfterFast(uint32_t speed);
