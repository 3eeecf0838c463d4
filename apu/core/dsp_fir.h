// The echo's eight-tap FIR filter over both channels' last eight inputs.
#pragma once
#include <cstdint>

#include "dsp_arithmetic.h"


// Moves a channel's eight last inputs (oldest first, 16-byte aligned) on by one: the oldest
// leaves, `sample` comes in last. Stored whole, so that the filter's wide read of it right
// after comes from the store at once instead of waiting for a narrow store to land.
inline void dsp_fir_push(int16_t* history, int sample) {
#ifdef DSP_SSE2
    __m128i* at = reinterpret_cast<__m128i*>(history);
    _mm_store_si128(at, _mm_insert_epi16(_mm_srli_si128(_mm_load_si128(at), 2), sample, 7));
#else
    for (int i = 0; i < 7; ++i) history[i] = history[i + 1];
    history[7] = static_cast<int16_t>(sample);
#endif
}

// `left` and `right` are eight inputs each (16-byte aligned), oldest first, weighed by `taps` 0..7 in turn.
// Every product and sum fits 32 bits, so the order of the additions does not matter.
inline void dsp_fir_filter(const int16_t* left, const int16_t* right, const int16_t* taps,
                           int32_t& out_left, int32_t& out_right) {
#ifdef DSP_SSE2
    const __m128i c = _mm_load_si128(reinterpret_cast<const __m128i*>(taps));
    const __m128i l = _mm_madd_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(left)), c);
    const __m128i r = _mm_madd_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(right)), c);
    // Four partial sums per side: interleave, fold twice, left ends in lane 0, right in 1.
    __m128i s = _mm_add_epi32(_mm_unpacklo_epi32(l, r), _mm_unpackhi_epi32(l, r));
    s = _mm_add_epi32(s, _mm_srli_si128(s, 8));
    out_left = _mm_cvtsi128_si32(s);
    out_right = _mm_cvtsi128_si32(_mm_srli_si128(s, 4));
#else
    int32_t l = 0, r = 0;
    for (int tap = 0; tap < 8; ++tap) {
        l += left[tap] * taps[tap];
        r += right[tap] * taps[tap];
    }
    out_left = l;
    out_right = r;
#endif
}
