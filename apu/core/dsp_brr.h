// BRR decoding: nine-byte blocks of a header (range, filter, loop and end flags) and
// sixteen 4-bit samples, decoded four at a time into the voice's history.
#pragma once
#include <cstdint>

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

// Moves the voice on by one group: to the next byte pair, or past the block after the
// last. Returns where the group's four outputs go.
[[gnu::always_inline]] inline int16_t* advance_group(DspVoice& v) {
    v.brr_offset += 2;
    if (v.brr_offset >= 9) {
        v.brr_addr = static_cast<uint16_t>(v.brr_addr + 9);
        v.brr_offset = 1;
    }
    const int write_pos = v.write_pos;
    v.write_pos = write_pos + 4 >= DspVoice::kHistory ? 0 : write_pos + 4;
    return &v.decoded[write_pos];
}

// Whether the group just decoded left a block flagged as end.
inline bool left_end_block(const DspVoice& v, int header) {
    return (header & 1) && v.brr_offset == 1;
}

// Four outputs of filter FILTER where one leaves the 15-bit range: each is clamped to 16
// bits and its doubled value wraps, as the chip's adders do. Rare, so kept out of the way.
template <int FILTER>
[[gnu::noinline, gnu::cold]] bool decode_group_clamped(DspVoice& v, int data, int header) {
    constexpr int kHistory = DspVoice::kHistory;
    // The voice has already moved on past this group.
    int16_t* out = &v.decoded[v.write_pos == 0 ? kHistory - 4 : v.write_pos - 4];
    const Scale scale = scale_of(data, header >> 4);
    int last = out[kHistory - 1] >> 1;
    int older = out[kHistory - 2] >> 1;
    for (int i = 0; i < 4; ++i) {
        const int16_t stored =
            static_cast<int16_t>(clamp16(scaled(scale, i) + predict<FILTER>(last, older)) * 2);
        out[i] = out[i + kHistory] = stored;
        older = last;
        last = stored >> 1;
    }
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
