// One envelope step against a plain model of the chip's envelope: ADSR's attack, decay and
// sustain, and GAIN's direct level, linear and exponential decrease, linear and bent
// increase, with the clamp, the mode changes and the levels where they turn.
#include <gtest/gtest.h>

#include <vector>

#include "dsp_envelope.h"
#include "dsp_rate_clock.h"

namespace {

struct Expected {
    int level;  // the step's result before the rate decides whether it is stored
    int hidden;
    EnvelopeMode mode;
    int rate;
};

int exponential_decrease(int env) { return env - 1 - ((env - 1) >> 8); }

Expected model_step(int adsr1, int adsr2, int gain, EnvelopeMode mode, int env, int hidden) {
    Expected r{0, 0, mode, 0};
    int level;
    int sustain_reference;  // the register whose top bits the sustain level is read from
    if (adsr1 & 0x80) {
        sustain_reference = adsr2;
        if (mode == EnvelopeMode::Sustain) {
            r.rate = adsr2 & 0x1F;
            r.level = r.hidden = exponential_decrease(env);
            return r;  // never out of range, and sustain is the last mode
        }
        if (mode == EnvelopeMode::Decay) {
            r.rate = 16 + ((adsr1 >> 4) & 7) * 2;
            level = exponential_decrease(env);
        } else {
            r.rate = (adsr1 & 0x0F) * 2 + 1;
            level = env + (r.rate == 31 ? 0x400 : 0x20);
        }
    } else {
        sustain_reference = gain;
        if (!(gain & 0x80)) {
            r.rate = 31;
            level = (gain & 0x7F) * 16;
        } else {
            r.rate = gain & 0x1F;
            switch ((gain >> 5) & 3) {
            case 0: level = env - 0x20; break;
            case 1: level = exponential_decrease(env); break;
            case 2: level = env + 0x20; break;
            default:
                // Slower from three quarters up, judged on the previous unclamped level
                // (a negative one counts as high).
                level = env + (hidden < 0 || hidden >= 0x600 ? 0x08 : 0x20);
                break;
            }
        }
    }
    if (r.mode == EnvelopeMode::Decay && (level >> 8) == (sustain_reference >> 5))
        r.mode = EnvelopeMode::Sustain;
    r.hidden = level;
    if (level < 0 || level > 0x7FF) {
        level = level < 0 ? 0 : 0x7FF;
        if (r.mode == EnvelopeMode::Attack) r.mode = EnvelopeMode::Decay;
    }
    r.level = level;
    return r;
}

struct Registers {
    int adsr1, adsr2, gain;
};

TEST(DspEnvelopeStep, MatchesTheChipInEveryModeAndAtTheTurningLevels) {
    const std::vector<Registers> registers = {
        {0x8F, 0xE0, 0x00},  // ADSR: fastest attack (rate 31), sustain level 7, rate 0
        {0x8A, 0x4C, 0x00},  // ADSR: attack rate 21, decay rate 16, sustain level 2, rate 12
        {0xF3, 0x3F, 0x00},  // ADSR: attack rate 7, decay rate 30, sustain level 1, rate 31
        {0x8E, 0xA5, 0x00},  // ADSR: attack rate 29, the fastest but one
        {0xDD, 0x61, 0x00},  // ADSR: attack rate 27, decay rate 26, sustain level 3
        {0x00, 0x00, 0x7F},  // GAIN direct, the highest level
        {0x00, 0x00, 0x25},  // GAIN direct
        {0x00, 0xE0, 0x9F},  // linear decrease, rate 31
        {0x00, 0x00, 0xAC},  // exponential decrease, rate 12
        {0x00, 0x00, 0xDF},  // linear increase, rate 31
        {0x00, 0x00, 0xF5},  // bent increase, rate 21
        {0x00, 0xFF, 0xE0},  // bent increase, rate 0: never stored
        {0x0F, 0x20, 0xC3},  // ADSR1's own bits do not matter in GAIN mode
    };
    const EnvelopeMode modes[] = {EnvelopeMode::Attack, EnvelopeMode::Decay,
                                  EnvelopeMode::Sustain};
    const int levels[] = {0, 1, 0x1F, 0x20, 0xFF, 0x100, 0x101, 0x1FF, 0x200, 0x5F8,
                          0x5FF, 0x600, 0x700, 0x7DF, 0x7E0, 0x7F8, 0x7FF};
    const int hiddens[] = {0, 0x5FF, 0x600, 0x7FF, 0x807, -1, -0x20};

    DspRateClock clock;
    for (const Registers& regs : registers)
        for (EnvelopeMode mode : modes)
            for (int env : levels)
                for (int hidden : hiddens) {
                    DspVoice v{};
                    v.adsr1 = static_cast<uint8_t>(regs.adsr1);
                    v.adsr2 = static_cast<uint8_t>(regs.adsr2);
                    v.gain = static_cast<uint8_t>(regs.gain);
                    clock.tick();  // so that each rate both fires and does not somewhere
                    const DspRateClock::Counts at = clock.counts();
                    const int stored_before = 0x123;
                    DspEnvelope e{mode, stored_before, hidden};
                    int rate_used = -1;
                    const int level = dsp_step_envelope(
                        e, v, [&](unsigned rate) { return clock.fires(rate, at); }, env, rate_used);

                    const Expected x = model_step(regs.adsr1, regs.adsr2, regs.gain, mode, env, hidden);
                    SCOPED_TRACE(testing::Message()
                                 << "ADSR " << regs.adsr1 << "/" << regs.adsr2 << ", GAIN " << regs.gain
                                 << ", mode " << int(mode) << ", level " << env << ", hidden " << hidden);
                    ASSERT_EQ(level, x.level);
                    ASSERT_EQ(e.hidden, x.hidden);
                    ASSERT_EQ(e.mode, x.mode);
                    ASSERT_EQ(rate_used, x.rate);
                    ASSERT_EQ(e.level, clock.fires(x.rate, at) ? x.level : stored_before);
                }
}

}  // namespace
