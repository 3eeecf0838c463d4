// The DSP's integer arithmetic: saturation to 16 bits where the chip clamps, and 32-bit
// wrap-around where extreme songs overflow the mix (the chip model wraps there; signed
// overflow would be undefined). DSP_SSE2 says whether the filters may use SSE2.
#pragma once
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define DSP_SSE2 1
#endif

template <typename Int>
inline int clamp16(Int x) {
    return x > 32767 ? 32767 : x < -32768 ? -32768 : int(x);
}

inline int32_t wrap_mul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

inline int32_t wrap_add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
