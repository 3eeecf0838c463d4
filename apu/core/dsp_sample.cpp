// One output sample: key polling, the rate clock and noise, the eight voices in order,
// then echo and the main mix (dsp_echo.cpp).
// The per-voice loop gains from full unrolling and vectorised mixing.
#pragma GCC optimize("O3")
#include <algorithm>

#include "dsp.h"
#include "dsp_arithmetic.h"
#include "dsp_brr.h"
#include "dsp_envelope.h"
#include "dsp_gauss.h"
#include "dsp_ram_timing.h"
#include "dsp_registers.h"
#include "dsp_tables.h"
#include "voice_interpolation.h"

using namespace dsp_reg;

void Dsp::run_sample() {
    int32_t mix[4] = {0, 0, 0, 0};  // main left/right, echo left/right
    run_sample_voices(mix);
    if (plain_echo_)
        run_echo<true>(mix);
    else
        run_echo<false>(mix);
}

void Dsp::run_sample_voices(int32_t mix[4]) {
    key_sample_ = !key_sample_;
    if (key_sample_) {
        key_on_pending_ &= ~key_on_;
        key_on_ = key_on_pending_;
        key_off_ = regs_[kKoff];
    }

    rates_.tick();
    if (rates_.fires(regs_[kFlg] & 0x1F)) {
        int feedback = (noise_ << 13) ^ (noise_ << 14);
        noise_ = (feedback & 0x4000) ^ (noise_ >> 1);
    }

    run_voices(mix);
}

void Dsp::set_options(const SynthesisOptions& options) {
    options_ = options;
    plain_echo_ = !options.no_fir && !options.no_echo && options.feedback_crosstalk == 32768;
    plain_voices_ = options.interpolation == Interpolation::Gaussian && !options.old_adpcm &&
                    !options.no_pitch_read && !options.no_pitch_mod &&
                    options.pitch_scale == 0x10000;
}

void Dsp::run_voices(int32_t mix[4]) {
    if (plain_voices_)
        run_voices_as<true>(mix);
    else
        run_voices_as<false>(mix);
}

// What every voice of one sample reads alike.
struct Dsp::VoiceShared {
    unsigned dir;
    int pmon;
    int non;
    int eon;
    int exact;  // voices taking the chip's staged interpolation
    int unheard;  // voices whose output nothing uses (see set_heard)
    int live;   // voices that are not silent, or are being keyed on
    int keys;   // voices keyed on or off on this sample
    // A voice releases at once when (header & end_mask) == end_value: on an end block
    // without loop, or on every block during a soft reset.
    int end_mask;
    int end_value;
};

template <bool Plain>
void Dsp::run_voices_as(int32_t mix[4]) {
    VoiceShared s;
    s.dir = regs_[kDir] * 0x100u;
    s.pmon = (Plain || !options_.no_pitch_mod) ? regs_[kPmon] : 0;
    s.non = regs_[kNon];
    s.eon = regs_[kEon];
    // A voice whose output feeds the next voice's pitch, or a noise voice, goes through the
    // chip's exact (clamped, staged) interpolation; others take the plain sum.
    s.exact = (s.pmon >> 1) | s.non;
    s.keys = key_sample_ ? key_on_ | key_off_ : 0;
    s.live = active_ | (key_sample_ ? key_on_ : 0);
    // Unheard, a voice's output still matters to the echo it writes, to the voice it
    // modulates and through OUTX (kept for a read); noise costs nothing to make.
    const int echo_in = (regs_[kFlg] & kFlgEchoOff) ? 0 : s.eon;
    s.unheard = Plain && !heard_ ? ~(echo_in | (s.pmon >> 1) | s.non) & 0xFF : 0;
    const bool soft_reset = (regs_[kFlg] & kFlgReset) != 0;
    s.end_mask = soft_reset ? 0 : 3;
    s.end_value = soft_reset ? 0 : 1;

    // Sums in a local, so that the voices' register stores cannot be taken to alias them.
    int32_t sums[4] = {0, 0, 0, 0};
    int previous_output = 0;
#pragma GCC unroll 8
    for (int i = 0; i < kVoices; ++i)
        previous_output = run_voice<Plain>(i, s, sums, previous_output);
    for (int k = 0; k < 4; ++k) mix[k] = sums[k];
}

template <bool Plain>
[[gnu::always_inline]] inline int Dsp::run_voice(int i, const VoiceShared& s, int32_t mix[4],
                                                 int previous_output) {
    DspVoice& v = voices_[i];
    uint8_t* vr = &regs_[i * kVoiceStride];
    const int bit = 1 << i;

    // A released voice at zero level makes no sound and does not move; unless it is
    // being keyed on, only its read-back registers change.
    if (!(s.live & bit)) {
        vr[kEnvx] = 0;
        vr[kOutx] = 0;
        stale_outx_ &= ~bit;
        return 0;
    }
    int header = ram_at(v.brr_addr, dsp_ram_timing::header_tick(i));
    int pitch = voice_pitch<Plain>(v, (s.pmon & bit) ? previous_output : 0);
    if (v.kon_delay > 0) {
        start_up_step(i, s.dir);
        if (v.kon_delay == 4) header = 0;
        pitch = 0;
    }

    int env = v.envelope;
    int output = 0;
    vr[kEnvx] = static_cast<uint8_t>(env >> 4);
    const int16_t* taps_in = &v.decoded[v.write_pos + (v.position >> 12)];
    const int frac = (v.position >> 4) & 0xFF;
    if (env && (s.unheard & bit)) {
        UnheardOutput& u = unheard_[i];
        for (int k = 0; k < 4; ++k) u.in[k] = taps_in[k];
        u.frac = frac;
        u.env = env;
        u.exact = (s.exact & bit) != 0;
        stale_outx_ |= bit;
    } else if (env) {
        output = interpolate<Plain>(taps_in, frac, bit, s, env);
        const int left = output * v.volume_left;
        const int right = output * v.volume_right;
        mix[0] += left;
        mix[1] += right;
        if (s.eon & bit) {
            mix[2] += left;
            mix[3] += right;
        }
        const uint32_t level = static_cast<uint32_t>(output < 0 ? -output : output);
        v.meter.output_peak = std::max(v.meter.output_peak, level);
    }
    if (!(s.unheard & bit) || !env) {
        vr[kOutx] = static_cast<uint8_t>(output >> 8);
        stale_outx_ &= ~bit;
    }

    if ((header & s.end_mask) == s.end_value) {
        v.mode = EnvelopeMode::Release;
        env = 0;
    }
    if (s.keys & bit) apply_keys(i);

    if (v.kon_delay == 0) {
        if (v.mode == EnvelopeMode::Release) {
            env -= 8;
            if (env <= 0) {
                v.envelope = 0;
                active_ &= ~bit;
                return output;  // a silent released voice stops moving through its sample
            }
            v.envelope = env;
        } else {
            dsp_step_envelope(v, rates_, env);
        }
    }

    const int old_position = v.position;
    const int position = (old_position & 0x3FFF) + pitch;
    v.position = position > 0x7FFF ? 0x7FFF : position;
    if (old_position >= 0x4000) {
        const bool ideal = !Plain && options_.old_adpcm;
        const unsigned at = v.brr_addr + v.brr_offset;
        const int data = ram_at(at, dsp_ram_timing::header_tick(i)) << 8 |
                         ram_at((at + 1) & 0xFFFF, dsp_ram_timing::second_byte_tick(i));
        if (ideal ? dsp_decode_brr_group<true>(v, data, header)
                  : dsp_decode_brr_group<false>(v, data, header))
            left_end_block(i, s.dir);
    }
    return output;
}

template <bool Plain>
[[gnu::always_inline]] inline int Dsp::interpolate(const int16_t* in, int frac, int bit,
                                                   const VoiceShared& s, int env) const {
    const dsp_tables::GaussTaps& taps = dsp_tables::kGaussTaps[frac];
    if (!Plain && options_.interpolation != Interpolation::Gaussian && !(s.non & bit)) {
        const int32_t wide[4] = {in[0], in[1], in[2], in[3]};
        return (interpolate_voice(options_.interpolation, wide, frac) * env) >> 11;
    }
    if (!(s.exact & bit)) return ((dsp_gauss_sum(in, taps) >> 11) * env) >> 11;

    int output;
    if (s.non & bit) {
        output = static_cast<int16_t>(noise_ * 2);
    } else {
        const int16_t* g = taps.w;
        output = (g[0] * in[0]) >> 11;
        output += (g[1] * in[1]) >> 11;
        output += (g[2] * in[2]) >> 11;
        output = static_cast<int16_t>(output);
        output += (g[3] * in[3]) >> 11;
        output = clamp16(output) & ~1;
    }
    return ((output * env) >> 11) & ~1;
}

void Dsp::set_heard(bool heard) {
    heard_ = heard;
    if (heard)
        for (int i = 0; i < kVoices; ++i) resolve_outx(i);
}

void Dsp::resolve_outx(int i) {
    const int bit = 1 << i;
    if (!(stale_outx_ & bit)) return;
    const UnheardOutput& u = unheard_[i];
    VoiceShared s{};
    s.exact = u.exact ? bit : 0;
    const int output = interpolate<true>(u.in, u.frac, bit, s, u.env);
    regs_[i * kVoiceStride + kOutx] = static_cast<uint8_t>(output >> 8);
    stale_outx_ &= ~bit;
}

// Key-on start-up: fetch the start address, then decode three groups of four samples with
// the envelope held at zero and no pitch movement.
void Dsp::start_up_step(int i, unsigned dir) {
    DspVoice& v = voices_[i];
    const int delay = --v.kon_delay;
    if (delay == 4) {
        v.brr_addr = ram16_at((dir + v.source * 4u) & 0xFFFF, dsp_ram_timing::directory_tick(i));
        v.brr_offset = 1;
        v.write_pos = 0;
    }
    v.envelope = 0;
    v.hidden_envelope = 0;
    v.position = (delay & 3) ? 0x4000 : 0;
}

void Dsp::apply_keys(int i) {
    DspVoice& v = voices_[i];
    const int bit = 1 << i;
    if (key_off_ & bit) v.mode = EnvelopeMode::Release;
    if (key_on_ & bit) {
        v.key_on();
        active_ |= bit;
        regs_[kEndx] &= static_cast<uint8_t>(~bit);
    }
}

// The voice decoded the last group of an end block: on to the loop block.
void Dsp::left_end_block(int i, unsigned dir) {
    DspVoice& v = voices_[i];
    v.brr_addr =
        ram16_at((dir + v.source * 4u + 2) & 0xFFFF, dsp_ram_timing::directory_tick(i));
    if (v.kon_delay == 0) regs_[kEndx] |= static_cast<uint8_t>(1 << i);
}

template <bool Plain>
int Dsp::voice_pitch(const DspVoice& v, int modulator) const {
    int pitch = v.pitch;
    if (!Plain && options_.no_pitch_read) pitch = v.latched_pitch;
    if (modulator != 0)  // mostly 0: no PMON
        pitch += ((modulator >> 5) * pitch) >> 10;
    if (!Plain && options_.pitch_scale != 0x10000) {
        const int64_t scaled = (static_cast<int64_t>(pitch) * options_.pitch_scale) >> 16;
        pitch = scaled > 0x3FFF ? 0x3FFF : static_cast<int>(scaled);
    }
    return pitch;
}
