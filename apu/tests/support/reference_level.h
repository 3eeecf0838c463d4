// game-music-emu hands out its DSP samples scaled by a fixed 1.4 (358/256, rounded down,
// clamped) even with its output filter off. Comparisons apply the same scaling to our raw
// DSP output; the mapping is one-to-one below clipping, so equal scaled streams mean equal
// DSP output.
#pragma once
#include <cstdint>
#include <vector>

inline int16_t reference_level(int16_t sample) {
    int v = (sample * 358) >> 8;
    if (v > 32767) v = 32767;
    if (v < -32768) v = -32768;
    return static_cast<int16_t>(v);
}

inline void apply_reference_level(std::vector<int16_t>& samples) {
    for (int16_t& s : samples) s = reference_level(s);
}
