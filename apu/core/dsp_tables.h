// Fixed tables of the S-DSP.
#pragma once
#include <array>
#include <cstdint>

namespace dsp_tables {

// The chip's 512-entry interpolation kernel, indexed 0..511 from the far tail to the peak.
// A sample between decoded points d0..d3 at fraction f (0..255) weighs
// d0 by [255 - f], d1 by [511 - f], d2 by [256 + f] and d3 by [f].
extern const int16_t kGauss[512];

// The same kernel by fraction: the four weights of d0..d3 side by side, one 8-byte read.
struct alignas(8) GaussTaps {
    int16_t w[4];
};
extern const std::array<GaussTaps, 256> kGaussTaps;

// Samples between envelope/noise steps for each 5-bit rate; rate 0 never steps.
extern const uint16_t kRatePeriod[32];

}  // namespace dsp_tables
