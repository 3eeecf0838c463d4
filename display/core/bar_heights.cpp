#include "display/core/bar_heights.h"

#include <algorithm>
#include <cmath>

#include "display/core/glyph_sheet_layout.h"

namespace {

// Nearest integer with halves to even (the default rounding mode), in extended precision
// so that values near a half land where the long-standing scale puts them.
int RoundedHeight(long double value) {
    const long double rounded = std::nearbyint(value);
    return static_cast<int>(std::clamp(rounded, 0.0L, static_cast<long double>(kMaxBarHeight)));
}

}  // namespace

int VolumeHeight(uint8_t value) {
    return std::min(RegisterMagnitude(value) * 49 / 128, kMaxBarHeight);
}

int DelayHeight(uint8_t delay) {
    return std::min(delay * 52 / 16, kMaxBarHeight);
}

int PitchHeight(uint16_t pitch) {
    const long double scaled = std::log10(static_cast<long double>(pitch) + 1) * 22;
    // Clamped after the offset: low pitches give negative values.
    return RoundedHeight(std::nearbyint(scaled) - 45);
}

int LevelHeight(uint32_t peak) {
    return RoundedHeight(std::log10(static_cast<long double>(peak) / 1000 + 1) * 30);
}
