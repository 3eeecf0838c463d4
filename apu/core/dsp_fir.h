// The echo's eight-tap FIR filter over both channels' last eight inputs.
#pragma once
#include <cstdint>

#include "dsp_arithmetic.h"

// The FIR registers, sign-extended, weighing the inputs oldest first.
struct DspFirTaps {
#ifdef DSP_SSE2
    __m128i taps;
    void load(const int16_t* from) {
        taps = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    }
#else
    int16_t taps[8];
    void load(const int16_t* from) {
        for (int i = 0; i < 8; ++i) taps[i] = from[i];
    }
#endif
};

// Both channels' eight last inputs, oldest first. Held in two registers where SSE2 has
// them, so that a loop over samples keeps them there instead of storing and reloading.
class DspFirHistory {
public:
    void load(const int16_t* left, const int16_t* right) {
#ifdef DSP_SSE2
        left_ = _mm_loadu_si128(reinterpret_cast<const __m128i*>(left));
        right_ = _mm_loadu_si128(reinterpret_cast<const __m128i*>(right));
#else
        for (int i = 0; i < 8; ++i) left_[i] = left[i], right_[i] = right[i];
#endif
    }
    void save(int16_t* left, int16_t* right) const {
#ifdef DSP_SSE2
        _mm_storeu_si128(reinterpret_cast<__m128i*>(left), left_);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(right), right_);
#else
        for (int i = 0; i < 8; ++i) left[i] = left_[i], right[i] = right_[i];
#endif
    }

    // The oldest inputs leave, these come in last.
    void push(int left, int right) {
#ifdef DSP_SSE2
        left_ = _mm_insert_epi16(_mm_srli_si128(left_, 2), left, 7);
        right_ = _mm_insert_epi16(_mm_srli_si128(right_, 2), right, 7);
#else
        for (int i = 0; i < 7; ++i) left_[i] = left_[i + 1], right_[i] = right_[i + 1];
        left_[7] = static_cast<int16_t>(left);
        right_[7] = static_cast<int16_t>(right);
#endif
    }

    // The newest inputs, left in the low half.
    uint32_t newest() const {
#ifdef DSP_SSE2
        return static_cast<uint32_t>(_mm_extract_epi16(left_, 7)) |
               static_cast<uint32_t>(_mm_extract_epi16(right_, 7)) << 16;
#else
        return static_cast<uint16_t>(left_[7]) |
               static_cast<uint32_t>(static_cast<uint16_t>(right_[7])) << 16;
#endif
    }

    // Whether all eight inputs of each side are its newest.
    bool holds_one_frame() const {
#ifdef DSP_SSE2
        const auto spread = [](__m128i v) {  // lane 7 into every lane
            const __m128i high = _mm_shufflehi_epi16(v, 0xFF);
            return _mm_unpackhi_epi64(high, high);
        };
        const __m128i same = _mm_and_si128(_mm_cmpeq_epi16(left_, spread(left_)),
                                           _mm_cmpeq_epi16(right_, spread(right_)));
        return _mm_movemask_epi8(same) == 0xFFFF;
#else
        for (int i = 0; i < 7; ++i)
            if (left_[i] != left_[7] || right_[i] != right_[7]) return false;
        return true;
#endif
    }

    // Every product and sum fits 32 bits, so the order of the additions does not matter.
    void filter(const DspFirTaps& t, int32_t& out_left, int32_t& out_right) const {
#ifdef DSP_SSE2
        const __m128i l = _mm_madd_epi16(left_, t.taps);
        const __m128i r = _mm_madd_epi16(right_, t.taps);
        // Four partial sums per side: interleave, fold twice, left ends in lane 0, right in 1.
        __m128i s = _mm_add_epi32(_mm_unpacklo_epi32(l, r), _mm_unpackhi_epi32(l, r));
        s = _mm_add_epi32(s, _mm_srli_si128(s, 8));
        out_left = _mm_cvtsi128_si32(s);
        out_right = _mm_cvtsi128_si32(_mm_srli_si128(s, 4));
#else
        int32_t l = 0, r = 0;
        for (int tap = 0; tap < 8; ++tap) {
            l += left_[tap] * t.taps[tap];
            r += right_[tap] * t.taps[tap];
        }
        out_left = l;
        out_right = r;
#endif
    }

private:
#ifdef DSP_SSE2
    __m128i left_, right_;
#else
    int16_t left_[8], right_[8];
#endif
};

#ifdef DSP_SSE2
// The taps times a gain (-128..127), each product in 16 bits, as the pairs pmaddwd takes:
// pair p in every lane holds taps 2p and 2p + 1. Summed with wrap-around, the inputs'
// products with them give the low 32 bits of the filter's result times the gain, which is
// what the chip's wrapping multiply keeps.
struct DspFirScaledTaps {
    __m128i pair[4];
    DspFirScaledTaps(const DspFirTaps& t, int gain) {
        const __m128i scaled = _mm_mullo_epi16(t.taps, _mm_set1_epi16(static_cast<int16_t>(gain)));
        pair[0] = _mm_shuffle_epi32(scaled, 0x00);
        pair[1] = _mm_shuffle_epi32(scaled, 0x55);
        pair[2] = _mm_shuffle_epi32(scaled, 0xAA);
        pair[3] = _mm_shuffle_epi32(scaled, 0xFF);
    }
};

// The filter's result times two gains for every other sample of eight in a row of one
// channel, from its inputs oldest first: sample 2q (q = 0..3, lane q) filters in[2q + 1] to
// in[2q + 8], so in[0..7] is the history before the first; from in + 1 the odd samples.
// The eight inputs from in[1 + 2p] are then taps 2p and 2p + 1 of all four samples. Only
// the first `Pairs` pairs of taps are weighed: those after are zero.
template <int Pairs>
[[gnu::always_inline]] inline void dsp_fir_alternate(const int16_t* in, const DspFirScaledTaps& a,
                                                     const DspFirScaledTaps& b, __m128i& a_sum,
                                                     __m128i& b_sum) {
    static_assert(Pairs >= 1 && Pairs <= 4, "four pairs of taps");
    // Written out: GCC keeps loops over these in memory.
    const auto inputs = [in](int p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 1 + 2 * p));
    };
    if (Pairs == 4) {  // as a tree: GCC schedules it better
        const __m128i v0 = inputs(0), v1 = inputs(1), v2 = inputs(2), v3 = inputs(3);
        a_sum = _mm_add_epi32(
            _mm_add_epi32(_mm_madd_epi16(v0, a.pair[0]), _mm_madd_epi16(v1, a.pair[1])),
            _mm_add_epi32(_mm_madd_epi16(v2, a.pair[2]), _mm_madd_epi16(v3, a.pair[3])));
        b_sum = _mm_add_epi32(
            _mm_add_epi32(_mm_madd_epi16(v0, b.pair[0]), _mm_madd_epi16(v1, b.pair[1])),
            _mm_add_epi32(_mm_madd_epi16(v2, b.pair[2]), _mm_madd_epi16(v3, b.pair[3])));
        return;
    }
    const __m128i v0 = inputs(0);
    a_sum = _mm_madd_epi16(v0, a.pair[0]);
    b_sum = _mm_madd_epi16(v0, b.pair[0]);
    if (Pairs >= 2) {
        const __m128i v1 = inputs(1);
        a_sum = _mm_add_epi32(a_sum, _mm_madd_epi16(v1, a.pair[1]));
        b_sum = _mm_add_epi32(b_sum, _mm_madd_epi16(v1, b.pair[1]));
    }
    if (Pairs >= 3) {
        const __m128i v2 = inputs(2);
        a_sum = _mm_add_epi32(a_sum, _mm_madd_epi16(v2, a.pair[2]));
        b_sum = _mm_add_epi32(b_sum, _mm_madd_epi16(v2, b.pair[2]));
    }
}

// How many pairs of taps dsp_fir_alternate must weigh: up to the last with a tap not zero.
inline int dsp_fir_pairs(const DspFirTaps& t) {
    const int zero = _mm_movemask_epi8(_mm_cmpeq_epi32(t.taps, _mm_setzero_si128()));
    for (int pairs = 4; pairs > 1; --pairs)
        if (((zero >> (4 * (pairs - 1))) & 0xF) != 0xF) return pairs;
    return 1;
}

// The taps for DspFirFrames, times a gain for the left lanes and one for the right: taps
// 0 to 3 of both sides in `low` (0, 1 left, 0, 1 right, 2, 3 left, 2, 3 right), 4 to 7 in
// `high`.
struct DspFirFrameTaps {
    __m128i low, high;
    DspFirFrameTaps(const DspFirTaps& t, int left, int right) {
        const __m128i gains = _mm_setr_epi16(
            static_cast<int16_t>(left), static_cast<int16_t>(left), static_cast<int16_t>(right),
            static_cast<int16_t>(right), static_cast<int16_t>(left), static_cast<int16_t>(left),
            static_cast<int16_t>(right), static_cast<int16_t>(right));
        low = _mm_mullo_epi16(_mm_unpacklo_epi32(t.taps, t.taps), gains);
        high = _mm_mullo_epi16(_mm_unpackhi_epi32(t.taps, t.taps), gains);
    }
};

// Both channels' eight last inputs as frames (left in the low half), oldest first, for a
// loop in which each input is what the step before made: one vector shift to take it in.
class DspFirFrames {
public:
    void load(const int16_t* left, const int16_t* right) {
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(left));
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(right));
        older_ = _mm_unpacklo_epi16(l, r);
        newer_ = _mm_unpackhi_epi16(l, r);
    }
    void save(int16_t* left, int16_t* right) const {
        const auto low = [](__m128i v) { return _mm_srai_epi32(_mm_slli_epi32(v, 16), 16); };
        _mm_storeu_si128(reinterpret_cast<__m128i*>(left),
                         _mm_packs_epi32(low(older_), low(newer_)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(right),
                         _mm_packs_epi32(_mm_srai_epi32(older_, 16), _mm_srai_epi32(newer_, 16)));
    }
    // The oldest frame leaves; `frame` (in the top 32 bits, the rest zero) comes in last.
    void push_top(__m128i frame) {
        older_ = _mm_or_si128(_mm_srli_si128(older_, 4), _mm_slli_si128(newer_, 12));
        newer_ = _mm_or_si128(_mm_srli_si128(newer_, 4), frame);
    }
    // The filter's result times the gains of `a` (lanes 0 and 1: left, right) and of `b`
    // (lanes 2 and 3).
    __m128i filter(const DspFirFrameTaps& a, const DspFirFrameTaps& b) const {
        // Left inputs paired, then right: 0, 1 left, 0, 1 right, 2, 3 left, 2, 3 right.
        const auto pairs = [](__m128i v) {
            return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xD8), 0xD8);
        };
        const __m128i older = pairs(older_), newer = pairs(newer_);
        const __m128i sa =
            _mm_add_epi32(_mm_madd_epi16(older, a.low), _mm_madd_epi16(newer, a.high));
        const __m128i sb =
            _mm_add_epi32(_mm_madd_epi16(older, b.low), _mm_madd_epi16(newer, b.high));
        return _mm_add_epi32(_mm_unpacklo_epi64(sa, sb), _mm_unpackhi_epi64(sa, sb));
    }

private:
    __m128i older_, newer_;  // frames 0 to 3 and 4 to 7
};
#endif
