// BRR decoding: nine-byte blocks of a header (range, filter, loop and end flags) and
// sixteen 4-bit samples, decoded four at a time into the voice's history.
#pragma once
#include <cstdint>

#include "brr_ideal_prediction.h"
#include "dsp_arithmetic.h"
#include "dsp_voice.h"

namespace dsp_brr_detail {

// How the block's range scales a nybble held in the top four bits of a 32-bit word: keep
// `keep` of it and shift right by `shift`, arithmetically. Ranges 0..12 give
// (nybble << range) >> 1. Ranges 13..15 are not meant to be used; the chip keeps only the
// sign, giving 0 or -2048.
struct Scale {
    uint32_t keep;
    int shift;
};
inline Scale scale_of(int range) {
    return range <= 12 ? Scale{0xF0000000u, 29 - range} : Scale{0x80000000u, 20};
}
inline int scaled(uint32_t bits, Scale scale) {
    return static_cast<int32_t>(bits & scale.keep) >> scale.shift;
}

// Filter FILTER's prediction from the last two outputs (15-bit values), as the chip's
// adders compute it.
template <int FILTER>
[[gnu::always_inline]] inline int predict(int last, int older) {
    if (FILTER == 1) return last + ((-last) >> 4);
    if (FILTER == 2) return last * 2 + ((-last * 3) >> 5) - older + (older >> 4);
    return last * 2 + ((-last * 13) >> 6) - older + ((older * 3) >> 4);
}

// Four outputs of filter FILTER where one leaves the 15-bit range: each is clamped to 16
// bits and its doubled value wraps, as the chip's adders do. Rare, so kept out of the way.
template <int FILTER>
[[gnu::noinline, gnu::cold]] void decode_four_clamped(int16_t* out, int data, int range) {
    constexpr int kHistory = DspVoice::kHistory;
    const Scale scale = scale_of(range);
    uint32_t bits = static_cast<uint32_t>(data) << 16;
    int last = out[kHistory - 1] >> 1;
    int older = out[kHistory - 2] >> 1;
    for (int i = 0; i < 4; ++i, bits <<= 4) {
        const int16_t stored =
            static_cast<int16_t>(clamp16(scaled(bits, scale) + predict<FILTER>(last, older)) * 2);
        out[i] = out[i + kHistory] = stored;
        older = last;
        last = stored >> 1;
    }
}

// Decodes four nybbles (the top four of the 16-bit `data`, highest first) with prediction
// filter FILTER from the two previous outputs. Outputs are kept doubled (the chip's 16-bit
// form of its 15-bit values), the last twelve twice over.
template <int FILTER>
inline void decode_four(int16_t* out, int data, int range) {
    constexpr int kHistory = DspVoice::kHistory;
    const Scale scale = scale_of(range);
    const uint32_t bits = static_cast<uint32_t>(data) << 16;
    if (FILTER == 0) {
        // No prediction: every output is already inside the 15-bit range.
        for (int i = 0; i < 4; ++i)
            out[i] = out[i + kHistory] = static_cast<int16_t>(scaled(bits << 4 * i, scale) * 2);
        return;
    }
    // While every output stays inside the 15-bit range nothing clamps or wraps, and each
    // output is the next one's history as it is: the usual case, checked once at the end.
    int last = out[kHistory - 1] >> 1;
    int older = out[kHistory - 2] >> 1;
    uint32_t outside = 0;
    for (int i = 0; i < 4; ++i) {
        const int s = scaled(bits << 4 * i, scale) + predict<FILTER>(last, older);
        outside |= static_cast<uint32_t>(s + 0x4000);
        out[i] = out[i + kHistory] = static_cast<int16_t>(s * 2);
        older = last;
        last = s;
    }
    if (outside & ~0x7FFFu) decode_four_clamped<FILTER>(out, data, range);
}

}  // namespace dsp_brr_detail

// Decodes the next four samples of the voice's BRR block from `data`, its next two bytes
// (the first in the high half), using `header` for range and filter, and moves on to the
// next block after the last pair. Returns true
// when it left a block flagged as end; the caller then points `brr_addr` at the loop block.
// With `IdealPrediction` the older, less exact decoding of brr_ideal_prediction.h is used;
// a template flag so that the hardware's decoder has no test of it. Kept out of line: it
// runs for one voice sample in four, and inlined into the unrolled voice loop it costs more
// than the call.
template <bool IdealPrediction = false>
[[gnu::noinline]] bool dsp_decode_brr_group(DspVoice& v, int data, int header) {
    using namespace dsp_brr_detail;
    bool left_end_block = false;
    v.brr_offset += 2;
    if (v.brr_offset >= 9) {
        left_end_block = (header & 1) != 0;
        v.brr_addr = static_cast<uint16_t>(v.brr_addr + 9);
        v.brr_offset = 1;
    }

    const int range = header >> 4;
    int16_t* out = &v.decoded[v.write_pos];
    if (IdealPrediction)
        decode_four_ideal(out, data, range, (header >> 2) & 3);
    else
        switch ((header >> 2) & 3) {
        case 0: decode_four<0>(out, data, range); break;
        case 1: decode_four<1>(out, data, range); break;
        case 2: decode_four<2>(out, data, range); break;
        default: decode_four<3>(out, data, range); break;
        }
    v.write_pos = v.write_pos + 4 >= DspVoice::kHistory ? 0 : v.write_pos + 4;
    return left_end_block;
}

// The same, reading the two data bytes straight from `ram` (for decoding outside the DSP's
// own timing, as tools and tests do).
template <bool IdealPrediction = false>
bool dsp_decode_brr_group(DspVoice& v, const uint8_t* ram, int header) {
    const uint16_t at = static_cast<uint16_t>(v.brr_addr + v.brr_offset);
    return dsp_decode_brr_group<IdealPrediction>(v, ram[at] << 8 | ram[static_cast<uint16_t>(at + 1)],
                                                 header);
}
