// Output sample encodings and the final conversion of mixed frames into them.
//
// Frames arrive as interleaved stereo floats on the 16-bit scale (full scale is +-32768);
// every encoding clips at its limits instead of wrapping.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dsp_arithmetic.h"  // DSP_SSE2

enum class SampleFormat {
    U8,     // unsigned, silence is 0x80 (as WAV stores it)
    S16,    // signed little-endian
    S24,    // signed little-endian, 3 bytes
    S32,    // signed little-endian
    Float,  // IEEE single, full scale +-1.0
};

// The encoding for a bits-per-sample argument (8, 16, 24, 32, or -32 for float); false for
// anything else.
bool sample_format_from_bits(int bits, SampleFormat* out);

size_t bytes_per_sample(SampleFormat format);

// Writes `frames` frames to `out` with one or two channels; one channel is the average of
// left and right.
void encode_frames(const float* stereo, size_t frames, int channels, SampleFormat format,
                   void* out);

namespace sample_encoding {

// Rounds to the nearest integer (halves away from zero) and clips to [lo, hi]. Inside the
// limits the truncated value and the fraction it leaves are both exact, so comparing the
// fraction with one half rounds exactly as llround would, without its call.
inline int64_t round_clip(double x, int64_t lo, int64_t hi) {
    if (!(x > double(lo))) return lo;  // also catches NaN
    if (x >= double(hi)) return hi;
    const int64_t whole = int64_t(x);
    const double fraction = x - double(whole);
    return whole + int64_t(fraction >= 0.5) - int64_t(fraction <= -0.5);
}

template <SampleFormat F>
constexpr size_t kBytes = F == SampleFormat::U8    ? 1
                          : F == SampleFormat::S16 ? 2
                          : F == SampleFormat::S24 ? 3
                                                   : 4;

// One sample `s` on the 16-bit scale, encoded at `p`.
template <SampleFormat F>
inline void encode(double s, uint8_t* p) {
    if constexpr (F == SampleFormat::Float) {
        double f = s / 32768.0;
        if (!(f > -1.0)) f = -1.0;
        if (f > 1.0) f = 1.0;
        const float v = float(f);
        std::memcpy(p, &v, 4);
    } else {
        int64_t v;
        if constexpr (F == SampleFormat::U8)
            v = round_clip(s / 256.0, -128, 127) + 128;
        else if constexpr (F == SampleFormat::S16)
            v = round_clip(s, -32768, 32767);
        else if constexpr (F == SampleFormat::S24)
            v = round_clip(s * 256.0, -8388608, 8388607);
        else
            v = round_clip(s * 65536.0, INT32_MIN, INT32_MAX);
        const uint64_t u = uint64_t(v);
        for (size_t i = 0; i < kBytes<F>; ++i) p[i] = uint8_t(u >> (8 * i));
    }
}

#ifdef DSP_SSE2
// Two pairs of samples encoded as S16 at `p`, exactly as encode<S16> does them one by one:
// the clip, the truncation and the fraction's test are the same steps, two at a time.
inline void encode_s16_pairs(__m128d first, __m128d second, uint8_t* p) {
    const __m128d lo = _mm_set1_pd(-32768.0), hi = _mm_set1_pd(32767.0);
    const __m128d half = _mm_set1_pd(0.5), minus_half = _mm_set1_pd(-0.5);
    // max_pd yields its second operand for NaN, as round_clip yields lo.
    const __m128d a = _mm_min_pd(_mm_max_pd(first, lo), hi);
    const __m128d b = _mm_min_pd(_mm_max_pd(second, lo), hi);
    const __m128i whole_a = _mm_cvttpd_epi32(a), whole_b = _mm_cvttpd_epi32(b);
    const __m128d fraction_a = _mm_sub_pd(a, _mm_cvtepi32_pd(whole_a));
    const __m128d fraction_b = _mm_sub_pd(b, _mm_cvtepi32_pd(whole_b));
    // Each comparison's 64-bit masks narrowed to 32 bits: -1 where true.
    const __m128i up = _mm_castps_si128(
        _mm_shuffle_ps(_mm_castpd_ps(_mm_cmpge_pd(fraction_a, half)),
                       _mm_castpd_ps(_mm_cmpge_pd(fraction_b, half)), _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i down = _mm_castps_si128(_mm_shuffle_ps(
        _mm_castpd_ps(_mm_cmple_pd(fraction_a, minus_half)),
        _mm_castpd_ps(_mm_cmple_pd(fraction_b, minus_half)), _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i rounded =
        _mm_add_epi32(_mm_sub_epi32(_mm_unpacklo_epi64(whole_a, whole_b), up), down);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packs_epi32(rounded, rounded));
}
#endif

}  // namespace sample_encoding
