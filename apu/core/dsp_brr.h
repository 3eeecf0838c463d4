// BRR decoding: nine-byte blocks of a header (range, filter, loop and end flags) and
// sixteen 4-bit samples, decoded four at a time into the voice's history.
#pragma once
#include <cstdint>
#include <cstring>

#include "brr_ideal_prediction.h"
#include "dsp_arithmetic.h"
#include "dsp_voice.h"

namespace dsp_brr_detail {

// How the block's range scales the nybbles: each, in the top four bits of a 32-bit word,
// is shifted right arithmetically by `shift`, giving (nybble << range) >> 1 for ranges
// 0..12. Ranges 13..15 are not meant to be used; the chip keeps only the sign, giving 0 or
// -2048, which is what range 9 makes of the sign bit alone.
struct Scale {
    uint32_t bits;  // the group's nybbles, highest first from the top
    int shift;
};
inline Scale scale_of(int data, int range) {
    if (range <= 12) return Scale{static_cast<uint32_t>(data) << 16, 29 - range};
    return Scale{static_cast<uint32_t>(data & 0x8888) << 16, 20};
}
// Nybble i of the group, scaled.
inline int scaled(const Scale& scale, int i) {
    return static_cast<int32_t>((scale.bits << 4 * i) & 0xF0000000u) >> scale.shift;
}

// Filter FILTER's prediction from the last two outputs (15-bit values), as the chip's
// adders compute it.
template <int FILTER>
[[gnu::always_inline]] inline int predict(int last, int older) {
    if (FILTER == 1) return last + ((-last) >> 4);
    if (FILTER == 2) return last * 2 + ((-last * 3) >> 5) - older + (older >> 4);
    return last * 2 + ((-last * 13) >> 6) - older + ((older * 3) >> 4);
}

// Where the voice's next four outputs go; the history moves on past them.
[[gnu::always_inline]] inline int16_t* next_outputs(DspVoice& v) {
    const int write_pos = v.write_pos;
    v.write_pos = write_pos + 4 >= DspVoice::kHistory ? 0 : write_pos + 4;
    return &v.decoded[write_pos];
}

// Moves the voice on by one group: to the next byte pair, or past the block after the
// last. Returns where the group's four outputs go.
[[gnu::always_inline]] inline int16_t* advance_group(DspVoice& v) {
    v.brr_offset += 2;
    if (v.brr_offset >= 9) {
        v.brr_addr = static_cast<uint16_t>(v.brr_addr + 9);
        v.brr_offset = 1;
    }
    return next_outputs(v);
}

// Whether the group just decoded left a block flagged as end.
inline bool left_end_block(const DspVoice& v, int header) {
    return (header & 1) && v.brr_offset == 1;
}

// The byte pair of group g of a run (see decode_run), the first byte in the high half.
inline int group_data(const uint8_t* bytes, int g) { return bytes[2 * g] << 8 | bytes[2 * g + 1]; }

// A run of `groups` groups of one block, decoded as the chip does sample by sample: each
// output clamped to 16 bits, its doubled value wrapping, as the chip's adders do. For the
// rare runs where an output leaves the 15-bit range, so kept out of the way.
template <int FILTER>
[[gnu::noinline, gnu::cold]] void decode_run_clamped(int16_t* out, const uint8_t* bytes,
                                                     int groups, int range, int last, int older) {
    for (int g = 0; g < groups; ++g) {
        const Scale scale = scale_of(group_data(bytes, g), range);
        for (int i = 0; i < 4; ++i) {
            const int16_t stored =
                static_cast<int16_t>(clamp16(scaled(scale, i) + predict<FILTER>(last, older)) * 2);
            out[4 * g + i] = stored;
            older = last;
            last = stored >> 1;
        }
    }
}

// Four outputs of filter FILTER where one leaves the 15-bit range, made as a run of one
// group would make them, and kept twice over in the history.
template <int FILTER>
[[gnu::noinline, gnu::cold]] bool decode_group_clamped(DspVoice& v, int data, int header) {
    constexpr int kHistory = DspVoice::kHistory;
    // The voice has already moved on past this group.
    int16_t* out = &v.decoded[v.write_pos == 0 ? kHistory - 4 : v.write_pos - 4];
    const uint8_t bytes[2] = {static_cast<uint8_t>(data >> 8), static_cast<uint8_t>(data)};
    decode_run_clamped<FILTER>(out, bytes, 1, header >> 4, out[kHistory - 1] >> 1,
                               out[kHistory - 2] >> 1);
    std::memcpy(out + kHistory, out, 4 * sizeof *out);
    return left_end_block(v, header);
}

// A group of block `header` with prediction filter FILTER, as dsp_decode_brr_group below.
// One function per filter, so that each has only its own registers to save.
template <int FILTER>
[[gnu::noinline]] bool decode_group(DspVoice& v, int data, int header) {
    constexpr int kHistory = DspVoice::kHistory;
    int16_t* out = advance_group(v);
    const int range = header >> 4;
    const Scale scale = scale_of(data, range);
    if (FILTER == 0) {
        // No prediction: every output is already inside the 15-bit range, and none depends
        // on another.
#ifdef DSP_SSE2
        // Lane i gets nybble i in its top four bits; the range then acts as on 16 bits.
        const __m128i lanes =
            _mm_shufflelo_epi16(_mm_cvtsi32_si128(static_cast<int>(scale.bits >> 16)), 0);
        const __m128i at_top = _mm_and_si128(
            _mm_mullo_epi16(lanes, _mm_setr_epi16(1, 16, 256, 4096, 0, 0, 0, 0)),
            _mm_set1_epi16(static_cast<int16_t>(0xF000)));
        const __m128i s = _mm_sra_epi16(at_top, _mm_cvtsi32_si128(scale.shift - 16));
        const __m128i doubled = _mm_add_epi16(s, s);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), doubled);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + kHistory), doubled);
#else
        for (int i = 0; i < 4; ++i)
            out[i] = out[i + kHistory] = static_cast<int16_t>(scaled(scale, i) * 2);
#endif
        return left_end_block(v, header);
    }
    // While every output stays inside the 15-bit range nothing clamps or wraps, and each
    // output is the next one's history as it is: the usual case, checked once at the end.
    int last = out[kHistory - 1] >> 1;
    int older = out[kHistory - 2] >> 1;
    uint32_t outside = 0;
    for (int i = 0; i < 4; ++i) {
        const int s = scaled(scale, i) + predict<FILTER>(last, older);
        outside |= static_cast<uint32_t>(s + 0x4000);
        out[i] = out[i + kHistory] = static_cast<int16_t>(s * 2);
        older = last;
        last = s;
    }
    if (outside & ~0x7FFFu) return decode_group_clamped<FILTER>(v, data, header);
    return left_end_block(v, header);
}

// `groups` groups (1..4) of one block in a row, as decode_group makes them: from their byte
// pairs `bytes` (eight readable), after the 15-bit outputs `last` and `older`, into `out`
// once, doubled.
template <int FILTER>
[[gnu::noinline]] void decode_run(int16_t* out, const uint8_t* bytes, int groups, int range,
                                  int last, int older) {
    const int first_last = last, first_older = older;
#ifdef DSP_SSE2
    // All sixteen nybbles scaled at once: each byte's high nybble, then its low one, moved to
    // the top of a 32-bit lane and shifted as scale_of says.
    const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes));
    const __m128i top = _mm_set1_epi8(static_cast<char>(0xF0));
    const __m128i nybbles =
        _mm_unpacklo_epi8(_mm_and_si128(x, top), _mm_and_si128(_mm_slli_epi16(x, 4), top));
    const __m128i zero = _mm_setzero_si128();
    const __m128i first = _mm_unpacklo_epi8(zero, nybbles);
    const __m128i second = _mm_unpackhi_epi8(zero, nybbles);
    // The bits of a nybble that count (the sign alone for ranges 13..15), and the shift.
    const Scale all_ones = scale_of(0xFFFF, range);
    const __m128i mask = _mm_set1_epi32(static_cast<int>(all_ones.bits));
    const __m128i shift = _mm_cvtsi32_si128(all_ones.shift);
    auto scale = [&](__m128i lane) { return _mm_sra_epi32(_mm_and_si128(lane, mask), shift); };
    const __m128i lanes0 = scale(_mm_unpacklo_epi16(zero, first));
    const __m128i lanes1 = scale(_mm_unpackhi_epi16(zero, first));
    const __m128i lanes2 = scale(_mm_unpacklo_epi16(zero, second));
    const __m128i lanes3 = scale(_mm_unpackhi_epi16(zero, second));
    // Group g's four outputs, 15-bit in 32-bit lanes, doubled into `out`.
    auto store_group = [out](int g, __m128i lane) {
        const __m128i packed = _mm_packs_epi32(lane, lane);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * g), _mm_add_epi16(packed, packed));
    };
    if (FILTER == 0) {
        store_group(0, lanes0);
        if (groups > 1) store_group(1, lanes1);
        if (groups > 2) store_group(2, lanes2);
        if (groups > 3) store_group(3, lanes3);
        return;
    }
    alignas(16) int32_t values[16];
    __m128i* results = reinterpret_cast<__m128i*>(values);
    _mm_store_si128(results, lanes0);
    _mm_store_si128(results + 1, lanes1);
    _mm_store_si128(results + 2, lanes2);
    _mm_store_si128(results + 3, lanes3);
    // A serial chain, one sample after the other through memory: the barriers keep the
    // compiler from moving each value between vector and scalar registers instead.
    asm("" : : "r"(values) : "memory");
    for (int g = 0; g < groups; ++g)
        for (int i = 0; i < 4; ++i) {
            const int s = values[4 * g + i] + predict<FILTER>(last, older);
            values[4 * g + i] = s;
            older = last;
            last = s;
        }
    asm("" : : "r"(values) : "memory");
    // Every output inside the 15-bit range: the usual case, where nothing clamped.
    __m128i outside = zero;
    for (int g = 0; g < groups; ++g)
        outside = _mm_or_si128(outside, _mm_add_epi32(results[g], _mm_set1_epi32(0x4000)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(outside, 15), zero)) != 0xFFFF) {
        decode_run_clamped<FILTER>(out, bytes, groups, range, first_last, first_older);
        return;
    }
    for (int g = 0; g < groups; ++g) store_group(g, results[g]);
#else
    uint32_t outside = 0;
    for (int g = 0; g < groups; ++g) {
        const Scale scale = scale_of(group_data(bytes, g), range);
        for (int i = 0; i < 4; ++i) {
            int s = scaled(scale, i);
            if (FILTER != 0) s += predict<FILTER>(last, older);
            outside |= static_cast<uint32_t>(s + 0x4000);
            out[4 * g + i] = static_cast<int16_t>(s * 2);
            older = last;
            last = s;
        }
    }
    if (FILTER != 0 && (outside & ~0x7FFFu))
        decode_run_clamped<FILTER>(out, bytes, groups, range, first_last, first_older);
#endif
}

}  // namespace dsp_brr_detail

// Decodes the next four samples of the voice's BRR block from `data`, its next two bytes
// (the first in the high half), using `header` for range and filter, and moves on to the
// next block after the last pair. Returns true when it left a block flagged as end; the
// caller then points `brr_addr` at the loop block. Outputs are kept doubled (the chip's
// 16-bit form of its 15-bit values), the last twelve twice over.
// With `IdealPrediction` the older, less exact decoding of brr_ideal_prediction.h is used;
// a template flag so that the hardware's decoder has no test of it. Kept out of line: it
// runs for one voice sample in four, and inlined into the unrolled voice loop it costs more
// than the call.
template <bool IdealPrediction = false>
[[gnu::noinline]] bool dsp_decode_brr_group(DspVoice& v, int data, int header) {
    using namespace dsp_brr_detail;
    if (IdealPrediction) {
        decode_four_ideal(advance_group(v), data, header >> 4, (header >> 2) & 3);
        return left_end_block(v, header);
    }
    switch ((header >> 2) & 3) {
    case 0: return decode_group<0>(v, data, header);
    case 1: return decode_group<1>(v, data, header);
    case 2: return decode_group<2>(v, data, header);
    default: return decode_group<3>(v, data, header);
    }
}

// The same, reading the two data bytes straight from `ram` (for decoding outside the DSP's
// own timing, as tools and tests do).
template <bool IdealPrediction = false>
bool dsp_decode_brr_group(DspVoice& v, const uint8_t* ram, int header) {
    const uint16_t at = static_cast<uint16_t>(v.brr_addr + v.brr_offset);
    return dsp_decode_brr_group<IdealPrediction>(v, ram[at] << 8 | ram[static_cast<uint16_t>(at + 1)],
                                                 header);
}

// Decodes the voice's next `groups` groups (1..4, those left in its block at most) before
// their turn, from their byte pairs `bytes` (eight readable), for dsp_take_brr_group to take
// one at a time. Only for the hardware's decoder. `brr_offset` moves past them at once (to 9
// when they end the block): the voice moves to the next block when it takes the last.
inline void dsp_decode_brr_ahead(DspVoice& v, const uint8_t* bytes, int groups, int header) {
    using namespace dsp_brr_detail;
    int16_t* out = &v.ahead[DspVoice::kAhead - 4 * groups];
    const int16_t* history = &v.decoded[v.write_pos + DspVoice::kHistory - 2];
    const int last = history[1] >> 1, older = history[0] >> 1;
    const int range = header >> 4;
    switch ((header >> 2) & 3) {
    case 0: decode_run<0>(out, bytes, groups, range, last, older); break;
    case 1: decode_run<1>(out, bytes, groups, range, last, older); break;
    case 2: decode_run<2>(out, bytes, groups, range, last, older); break;
    default: decode_run<3>(out, bytes, groups, range, last, older); break;
    }
    v.ahead_left = 4 * groups;
    v.brr_offset += 2 * groups;
}

// The next group decoded ahead, taken as dsp_decode_brr_group would have decoded it then.
// True when it was the block's last: the voice is then at the next block, and the caller
// points `brr_addr` at the loop block if the header has the end flag.
[[gnu::always_inline]] inline bool dsp_take_brr_group(DspVoice& v) {
    using namespace dsp_brr_detail;
    uint64_t group;
    std::memcpy(&group, &v.ahead[DspVoice::kAhead - v.ahead_left], sizeof group);
    int16_t* out = next_outputs(v);
    std::memcpy(out, &group, sizeof group);
    std::memcpy(out + DspVoice::kHistory, &group, sizeof group);
    v.ahead_left -= 4;
    if (v.ahead_left != 0 || v.brr_offset < 9) return false;
    v.brr_addr = static_cast<uint16_t>(v.brr_addr + 9);
    v.brr_offset = 1;
    return true;
}
