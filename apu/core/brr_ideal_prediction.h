// The "old ADPCM" choice: BRR decoding with each prediction filter's nominal coefficients
// (15/16; 61/32 and -15/16; 115/64 and -13/16) in plain integer arithmetic rounded toward
// zero, and results clamped to the 15-bit range where the hardware wraps. Same history
// layout as the exact decoder: outputs doubled, the last twelve kept twice over.
#pragma once
#include <cstdint>

#include "dsp_voice.h"

inline void decode_four_ideal(int16_t* out, int data, int range, int filter) {
    for (int i = 0; i < 4; ++i, data <<= 4) {
        const int nybble = static_cast<int16_t>(data) >> 12;
        const int last = out[i + DspVoice::kHistory - 1] >> 1;
        const int older = out[i + DspVoice::kHistory - 2] >> 1;
        int s = range <= 12 ? nybble * (1 << range) >> 1 : (nybble < 0 ? -2048 : 0);
        if (filter == 1)
            s += last * 15 / 16;
        else if (filter == 2)
            s += last * 61 / 32 - older * 15 / 16;
        else if (filter == 3)
            s += last * 115 / 64 - older * 13 / 16;
        s = (s > 16383 ? 16383 : s < -16384 ? -16384 : s) * 2;
        out[i] = out[i + DspVoice::kHistory] = static_cast<int16_t>(s);
    }
}
