// BRR decoding: nine-byte blocks of a header (range, filter, loop and end flags) and
// sixteen 4-bit samples, decoded four at a time into the voice's history.
#pragma once
#include <cstdint>

#include "brr_ideal_prediction.h"
#include "dsp_arithmetic.h"
#include "dsp_voice.h"

namespace dsp_brr_detail {

// Applies the block's range to a sign-extended nybble. Ranges 13..15 are not meant to
// be used; the chip keeps only the sign, giving 0 or -2048.
inline int scale_nybble(int nybble, int range) {
    if (range <= 12) return nybble * (1 << range) >> 1;
    return nybble < 0 ? -2048 : 0;
}

// Decodes four nybbles (the top four of `data`, highest first) with prediction filter
// FILTER from the two previous outputs, as the chip's adders compute it. Outputs are
// kept doubled (the chip's 16-bit form of its 15-bit values), so the taps are halved.
template <int FILTER>
inline void decode_four(int16_t* out, int data, int range) {
    for (int i = 0; i < 4; ++i, data <<= 4) {
        const int nybble = static_cast<int16_t>(data) >> 12;
        const int last = out[i + DspVoice::kHistory - 1] >> 1;
        const int older = out[i + DspVoice::kHistory - 2] >> 1;
        int s = scale_nybble(nybble, range);
        if (FILTER == 1)
            s += last + ((-last) >> 4);
        else if (FILTER == 2)
            s += last * 2 + ((-last * 3) >> 5) - older + (older >> 4);
        else if (FILTER == 3)
            s += last * 2 + ((-last * 13) >> 6) - older + ((older * 3) >> 4);
        out[i] = out[i + DspVoice::kHistory] = static_cast<int16_t>(clamp16(s) * 2);
    }
}

}  // namespace dsp_brr_detail

// Decodes the next four samples of the voice's BRR block from `data`, its next two bytes
// (the first in the high half), using `header` for range and filter, and moves on to the next block after the last pair. Returns true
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
