// The Gaussian interpolation sum of a voice that needs no staged clamping: the four
// decoded taps against the kernel's four weights for the fraction.
#pragma once
#include <cstdint>

#include "dsp_arithmetic.h"
#include "dsp_tables.h"


// `in` holds four consecutive 16-bit taps, oldest first. Every product and the total fit
// 32 bits, so the order of the additions does not matter.
inline int dsp_gauss_sum(const int16_t* in, const dsp_tables::GaussTaps& taps) {
#ifdef DSP_SSE2
    // One multiply-add gives the two pair sums; one shuffle and add joins them.
    const __m128i d = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in));
    const __m128i w = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(taps.w));
    const __m128i pairs = _mm_madd_epi16(d, w);
    return _mm_cvtsi128_si32(_mm_add_epi32(pairs, _mm_shuffle_epi32(pairs, 1)));
#else
    const int16_t* g = taps.w;
    return g[0] * in[0] + g[1] * in[1] + g[2] * in[2] + g[3] * in[3];
#endif
}
