// One envelope step of a voice that is not releasing: ADSR (attack, decay, sustain) or
// GAIN (direct, linear or exponential decrease, linear or bent increase).
#pragma once
#include <cstdint>

#include "dsp_rate_clock.h"
#include "dsp_voice.h"

// `env` is the level the step starts from (the stored level, or 0 after an end block or
// soft reset); `at` is the rate clock on the sample of the step.
inline void dsp_step_envelope(DspVoice& v, const DspRateClock& rates,
                              const DspRateClock::Counts& at, int env) {
    const int adsr1 = v.adsr1;
    int data = v.adsr2;
    int rate;
    if (adsr1 & 0x80) {
        if (v.mode == EnvelopeMode::Sustain) {
            env -= 1;
            env -= env >> 8;
            v.hidden_envelope = env;
            if (rates.fires(data & 0x1F, at)) v.envelope = env;
            return;
        }
        if (v.mode == EnvelopeMode::Decay) {
            env -= 1;
            env -= env >> 8;
            rate = ((adsr1 >> 3) & 0x0E) + 0x10;
        } else {
            rate = (adsr1 & 0x0F) * 2 + 1;
            env += rate < 31 ? 0x20 : 0x400;
        }
    } else {
        data = v.gain;
        const int mode = data >> 5;
        if (mode < 4) {
            env = data * 0x10;
            rate = 31;
        } else {
            rate = data & 0x1F;
            if (mode == 4) {
                env -= 0x20;
            } else if (mode == 5) {
                env -= 1;
                env -= env >> 8;
            } else {
                env += 0x20;
                // Bent line: slower above 3/4, judged on the level before the last clamp.
                if (mode == 7 && static_cast<unsigned>(v.hidden_envelope) >= 0x600)
                    env += 0x08 - 0x20;
            }
        }
    }

    // The sustain level is compared against whichever register supplied `data`.
    if ((env >> 8) == (data >> 5) && v.mode == EnvelopeMode::Decay) v.mode = EnvelopeMode::Sustain;

    v.hidden_envelope = env;
    if (static_cast<unsigned>(env) > 0x7FF) {
        env = env < 0 ? 0 : 0x7FF;
        if (v.mode == EnvelopeMode::Attack) v.mode = EnvelopeMode::Decay;
    }
    if (rates.fires(rate, at)) v.envelope = env;
}
