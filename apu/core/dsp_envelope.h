// One envelope step of a voice that is not releasing: ADSR (attack, decay, sustain) or
// GAIN (direct, linear or exponential decrease, linear or bent increase).
#pragma once
#include <cstdint>

#include "dsp_voice.h"

// The envelope's state, apart from the voice so that a loop can keep it in registers.
struct DspEnvelope {
    EnvelopeMode mode;
    int level;   // the voice's envelope, 0..0x7FF
    int hidden;  // level before clamping and before the rate allowed the step
};

// `env` is the level the step starts from (the stored level, or 0 after an end block or
// soft reset); `fires(rate)` tells whether a rate steps on the sample of the step. Returns
// the level the step stores when its rate fires: a step that leaves mode and hidden level as
// they were and would store the level it started from changes nothing on any later sample
// either. `rate_used` is the rate the step waited for.
template <class Fires>
[[gnu::always_inline]] inline int dsp_step_envelope(DspEnvelope& e, const DspVoice& v,
                                                     const Fires& fires, int env,
                                                     int& rate_used) {
    const int adsr1 = v.adsr1;
    int data = v.adsr2;
    int rate;
    if (adsr1 & 0x80) {
        if (e.mode == EnvelopeMode::Sustain) {
            env -= 1;
            env -= env >> 8;
            e.hidden = env;
            rate_used = data & 0x1F;
            if (fires(rate_used)) e.level = env;
            return env;
        }
        if (e.mode == EnvelopeMode::Decay) {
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
                if (mode == 7 && static_cast<unsigned>(e.hidden) >= 0x600) env += 0x08 - 0x20;
            }
        }
    }

    // The sustain level is compared against whichever register supplied `data`.
    if ((env >> 8) == (data >> 5) && e.mode == EnvelopeMode::Decay) e.mode = EnvelopeMode::Sustain;

    e.hidden = env;
    if (static_cast<unsigned>(env) > 0x7FF) {
        env = env < 0 ? 0 : 0x7FF;
        if (e.mode == EnvelopeMode::Attack) e.mode = EnvelopeMode::Decay;
    }
    rate_used = rate;
    if (fires(rate)) e.level = env;
    return env;
}
