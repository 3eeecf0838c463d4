// The echo stage of a sample: the echo buffer's frame read back through the eight-tap FIR
// filter, the new frame stored with feedback, and the main and echo volumes mixed into the
// output sample.
#include <algorithm>
#include <cstring>
#include <type_traits>

#include "dsp.h"
#include "dsp_arithmetic.h"
#include "dsp_fir.h"
#include "dsp_ram_timing.h"
#include "dsp_registers.h"

namespace {

using namespace dsp_reg;

// Echo feedback with crosstalk c (-32768..32768): each side feeds back (1 + c) / 2 of
// itself and (1 - c) / 2 of the other side.
inline void cross_feedback(int32_t& left, int32_t& right, int32_t c) {
    const int64_t self = 32768 + c, other = 32768 - c;
    const int64_t l = left, r = right;
    left = static_cast<int32_t>((l * self + r * other) / 65536);
    right = static_cast<int32_t>((r * self + l * other) / 65536);
}

// Both sides saturated to 16 bits, left in the low half: the layout of an echo frame in RAM
// and of an output frame.
inline uint32_t clamp16_pair(int32_t left, int32_t right) {
#ifdef DSP_SSE2
    const __m128i both = _mm_unpacklo_epi32(_mm_cvtsi32_si128(left), _mm_cvtsi32_si128(right));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packs_epi32(both, both)));
#else
    return static_cast<uint16_t>(clamp16(left)) |
           static_cast<uint32_t>(static_cast<uint16_t>(clamp16(right))) << 16;
#endif
}

inline int low_half(uint32_t pair) {
    return static_cast<int16_t>(pair);
}
inline int high_half(uint32_t pair) {
    return static_cast<int16_t>(pair >> 16);
}

// What the stage reads of the registers and options: none of it changes over a batch.
struct EchoSettings {
    int flg, efb, evol_left, evol_right, mvol_left, mvol_right;
    bool filters;  // the FIR's result can reach the output or the buffer
    bool stores;   // the new frame goes to the buffer
    bool no_fir, no_echo;
    int32_t crosstalk;
};

template <bool Plain>
EchoSettings echo_settings(const uint8_t* regs, const SynthesisOptions& options) {
    EchoSettings e;
    e.flg = regs[kFlg];
    e.efb = static_cast<int8_t>(regs[kEfb]);
    e.evol_left = static_cast<int8_t>(regs[kEvolL]);
    e.evol_right = static_cast<int8_t>(regs[kEvolR]);
    e.mvol_left = static_cast<int8_t>(regs[kMvolL]);
    e.mvol_right = static_cast<int8_t>(regs[kMvolR]);
    // The filter's result only reaches the output through EVOL and the echo buffer through
    // EFB; with both zero it cannot matter.
    e.filters = (e.evol_left | e.evol_right | ((e.flg & kFlgEchoOff) ? 0 : e.efb)) != 0;
    e.no_fir = !Plain && options.no_fir;
    e.no_echo = !Plain && options.no_echo;
    e.crosstalk = Plain ? 32768 : options.feedback_crosstalk;
    e.stores = !(e.flg & kFlgEchoOff) && !e.no_echo;
    return e;
}

// The filter's result from the histories (with the newest input `in` in them): what goes
// to the output and what is fed back.
struct EchoFiltered {
    int32_t left, right, feedback_left, feedback_right;
};

template <bool Plain>
[[gnu::always_inline]] inline EchoFiltered echo_filter(const EchoSettings& e,
                                                       const DspFirHistory& history,
                                                       const DspFirTaps& taps, uint32_t in) {
    int32_t fir_left = 0, fir_right = 0;
    if (e.filters) history.filter(taps, fir_left, fir_right);

    int32_t feedback_left = fir_left, feedback_right = fir_right;
    if (!Plain) {
        if (e.no_fir) {
            feedback_left = fir_left = low_half(in) * 128;
            feedback_right = fir_right = high_half(in) * 128;
        }
        if (e.crosstalk != 32768) cross_feedback(feedback_left, feedback_right, e.crosstalk);
        if (e.no_echo) fir_left = fir_right = 0;
    }
    return {fir_left, fir_right, feedback_left, feedback_right};
}

// The frame the buffer gets: the echo sums (`echo_left`, `echo_right`, 7 bits down) with
// the feedback.
inline uint32_t echo_store(const EchoSettings& e, const EchoFiltered& f, int32_t echo_left,
                           int32_t echo_right) {
    return clamp16_pair((echo_left >> 7) + (wrap_mul(f.feedback_left, e.efb) >> 14),
                        (echo_right >> 7) + (wrap_mul(f.feedback_right, e.efb) >> 14));
}

// The output frame from the main sums and the filter's part (after EVOL).
inline uint32_t echo_output(const EchoSettings& e, int32_t main_left, int32_t main_right,
                            int32_t echo_left, int32_t echo_right) {
    const uint32_t out =
        clamp16_pair(wrap_add(wrap_mul(main_left, e.mvol_left), echo_left) >> 14,
                     wrap_add(wrap_mul(main_right, e.mvol_right), echo_right) >> 14);
    return (e.flg & kFlgMute) ? 0 : out;
}

// One sample of the stage: the frame `in` read from the buffer (left in the low half) goes
// into the histories; returns the output frame and sets `stored`, the frame the buffer
// gets when e.stores.
template <bool Plain>
[[gnu::always_inline]] inline uint32_t echo_step(const EchoSettings& e, DspFirHistory& history,
                                                 const DspFirTaps& taps, uint32_t in,
                                                 const int32_t mix[4], uint32_t& stored) {
    history.push(low_half(in), high_half(in));
    const EchoFiltered f = echo_filter<Plain>(e, history, taps, in);
    if (e.stores) stored = echo_store(e, f, mix[2], mix[3]);
    return echo_output(e, mix[0], mix[1], wrap_mul(f.left, e.evol_left),
                       wrap_mul(f.right, e.evol_right));
}

#ifdef DSP_SSE2
// What the stage's vector form keeps over a run (the hardware's echo only): the taps times
// EFB and times each EVOL, and MVOL in every lane.
struct EchoVectorGains {
    DspFirScaledTaps feedback, echo_left, echo_right;
    __m128i mvol_left, mvol_right;
    bool filters, stores, mute;
    EchoVectorGains(const EchoSettings& e, const DspFirTaps& taps)
        : feedback(taps, e.efb),
          echo_left(taps, e.evol_left),
          echo_right(taps, e.evol_right),
          mvol_left(_mm_set1_epi32(e.mvol_left)),
          mvol_right(_mm_set1_epi32(e.mvol_right)),
          filters(e.filters),
          stores(e.stores),
          mute(e.flg & kFlgMute) {}
};

// The low 32 bits of each lane's product with a gain that is the same in every lane (SSE2
// has no pmulld; unsigned products keep the low bits the signed ones have).
inline __m128i wrap_mul_lanes(__m128i a, __m128i gain) {
    const __m128i even = _mm_mul_epu32(a, gain);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), gain);
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, 0x08), _mm_shuffle_epi32(odd, 0x08));
}

// Eight frames, left in the low half, from the saturated sides of every other sample
// (`even`: L0 L2 L4 L6 R0 R2 R4 R6, `odd` the same of samples 1, 3, 5, 7).
inline void frames_of(__m128i even, __m128i odd, __m128i frames[2]) {
    const __m128i lefts = _mm_unpacklo_epi16(even, odd), rights = _mm_unpackhi_epi16(even, odd);
    frames[0] = _mm_unpacklo_epi16(lefts, rights);
    frames[1] = _mm_unpackhi_epi16(lefts, rights);
}

// One side of the stage on samples p, p + 2, p + 4 and p + 6 of eight (dsp_fir_alternate's
// layout from `in`), with their main and echo sums: what the buffer and the output get.
template <int Pairs>
[[gnu::always_inline]] inline void echo_side(const EchoVectorGains& g, const int16_t* in,
                                             const DspFirScaledTaps& echo, __m128i mvol,
                                             __m128i main, __m128i sum, __m128i& stored,
                                             __m128i& out) {
    __m128i feedback, echoed;
    dsp_fir_alternate<Pairs>(in, g.feedback, echo, feedback, echoed);
    stored = _mm_add_epi32(_mm_srai_epi32(sum, 7), _mm_srai_epi32(feedback, 14));
    out = _mm_srai_epi32(_mm_add_epi32(wrap_mul_lanes(main, mvol), echoed), 14);
}

// Both sides of samples p, p + 2, p + 4 and p + 6 of eight, one after the other so that
// few vectors are live at once: the saturated frames' sides as frames_of takes them.
template <int Pairs>
[[gnu::always_inline]] inline void echo_alternate(const EchoVectorGains& g, const int16_t* left,
                                                  const int16_t* right, const int32_t (*mix)[4],
                                                  int p, __m128i& stored, __m128i& out) {
    const auto row = [mix, p](int j) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(mix[p + 2 * j]));
    };
    const __m128i r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const __m128i mains_01 = _mm_unpacklo_epi32(r0, r1), mains_23 = _mm_unpacklo_epi32(r2, r3);
    const __m128i echoes_01 = _mm_unpackhi_epi32(r0, r1), echoes_23 = _mm_unpackhi_epi32(r2, r3);
    __m128i store_left, store_right, out_left, out_right;
    echo_side<Pairs>(g, left + p, g.echo_left, g.mvol_left, _mm_unpacklo_epi64(mains_01, mains_23),
                     _mm_unpacklo_epi64(echoes_01, echoes_23), store_left, out_left);
    echo_side<Pairs>(g, right + p, g.echo_right, g.mvol_right,
                     _mm_unpackhi_epi64(mains_01, mains_23),
                     _mm_unpackhi_epi64(echoes_01, echoes_23), store_right, out_right);
    stored = _mm_packs_epi32(store_left, store_right);
    out = _mm_packs_epi32(out_left, out_right);
}

// The stage on eight samples from the inputs (dsp_fir_alternate's layout, both channels)
// and their sums: the frames the buffer gets and the output frames.
template <int Pairs>
[[gnu::always_inline]] inline void echo_block(const EchoVectorGains& g, const int16_t* left,
                                              const int16_t* right, const int32_t (*mix)[4],
                                              __m128i stored[2], __m128i out[2]) {
    __m128i stored_even, stored_odd, out_even, out_odd;
    echo_alternate<Pairs>(g, left, right, mix, 0, stored_even, out_even);
    echo_alternate<Pairs>(g, left, right, mix, 1, stored_odd, out_odd);
    frames_of(stored_even, stored_odd, stored);
    frames_of(out_even, out_odd, out);
    if (g.mute) out[0] = out[1] = _mm_setzero_si128();
}

// The frames eight samples store with no feedback: their echo sums alone, saturated.
inline void unfed_frames(const int32_t (*mix)[4], __m128i& first, __m128i& second) {
    const auto sums = [mix](int j) {  // the echo sums of samples j and j + 1, 7 bits down
        return _mm_unpackhi_epi64(
            _mm_srai_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(mix[j])), 7),
            _mm_srai_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(mix[j + 1])), 7));
    };
    first = _mm_packs_epi32(sums(0), sums(2));
    second = _mm_packs_epi32(sums(4), sums(6));
}

// The output frames of eight samples from their sums (`rows`) when the echo part is the
// same for all (`echo`: left, right, left, right), with MVOL in every lane of each side's.
inline void output_frames(const __m128i rows[8], __m128i mvol_left, __m128i mvol_right,
                          __m128i echo, bool mute, __m128i frames[2]) {
    // Two samples' main sums side by side (left, right, left, right), through MVOL.
    const auto sides = [&](int j) {
        const __m128i mains = _mm_unpacklo_epi64(rows[j], rows[j + 1]);
        const __m128i left = _mm_mul_epu32(mains, mvol_left);
        const __m128i right = _mm_mul_epu32(_mm_srli_epi64(mains, 32), mvol_right);
        const __m128i scaled =
            _mm_unpacklo_epi32(_mm_shuffle_epi32(left, 0x08), _mm_shuffle_epi32(right, 0x08));
        return _mm_srai_epi32(_mm_add_epi32(scaled, echo), 14);
    };
    frames[0] = _mm_packs_epi32(sides(0), sides(2));
    frames[1] = _mm_packs_epi32(sides(4), sides(6));
    if (mute) frames[0] = frames[1] = _mm_setzero_si128();
}

// The stage on eight samples when the filter's result reaches neither the output nor the
// buffer (EVOL 0, and EFB 0 or no stores): what the buffer gets is the echo sums alone.
inline void unfiltered_block(const EchoVectorGains& g, const int32_t (*mix)[4], __m128i stored[2],
                             __m128i out[2]) {
    __m128i rows[8];
    for (int j = 0; j < 8; ++j) rows[j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mix[j]));
    output_frames(rows, g.mvol_left, g.mvol_right, _mm_setzero_si128(), g.mute, out);
    if (g.stores) unfed_frames(mix, stored[0], stored[1]);
}

// What a quiet stretch mixes: its echo part (left, right, left, right) and MVOL.
struct QuietMix {
    __m128i echo, mvol_left, mvol_right;
    bool mute;
};

// Eight output frames, to `out`, of samples whose frames read equal `held` (in order from
// `frame`, or all of it when `step` is 0) and whose echo sums reach no store (unless they
// are not `stored`); false, writing nothing, when any breaks this.
inline bool quiet_block(const QuietMix& m, const uint8_t* frame, int step, uint32_t held,
                        bool stored, const int32_t (*mix)[4], int16_t* out) {
    if (step) {
        const __m128i h = _mm_set1_epi32(static_cast<int32_t>(held));
        const __m128i same = _mm_and_si128(
            _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(frame)), h),
            _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(frame + 16)), h));
        if (_mm_movemask_epi8(same) != 0xFFFF) return false;
    } else {
        uint32_t in;
        std::memcpy(&in, frame, sizeof in);
        if (in != held) return false;
    }
    __m128i rows[8];
    for (int j = 0; j < 8; ++j) rows[j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mix[j]));
    if (stored) {
        // All echo sums in 0..127 (7 bits down to 0) only if their OR is.
        const __m128i any = _mm_or_si128(
            _mm_or_si128(_mm_or_si128(rows[0], rows[1]), _mm_or_si128(rows[2], rows[3])),
            _mm_or_si128(_mm_or_si128(rows[4], rows[5]), _mm_or_si128(rows[6], rows[7])));
        const __m128i reach = _mm_srai_epi32(any, 7);
        if (_mm_movemask_epi8(
                _mm_cmpeq_epi32(_mm_unpackhi_epi64(reach, reach), _mm_setzero_si128())) != 0xFFFF)
            return false;
    }
    __m128i frames[2];
    output_frames(rows, m.mvol_left, m.mvol_right, m.echo, m.mute, frames);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), frames[0]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), frames[1]);
    return true;
}

// The stage over `count` samples on a ring of one frame (EDL 0) that feeds back: each
// sample reads what the one before stored, so they go one after the other, but in vectors.
// The CPU stores to the frame at none of them; `out` gets the output frames.
[[gnu::noinline]] void echo_fed_frame_run(const EchoSettings& e, const DspFirTaps& taps,
                                          DspFirHistory& history, uint8_t* frame, int count,
                                          const int32_t (*mix)[4], int16_t* out) {
    alignas(16) int16_t sides[2][8];
    history.save(sides[0], sides[1]);
    DspFirFrames frames;
    frames.load(sides[0], sides[1]);
    const DspFirFrameTaps echo(taps, e.evol_left, e.evol_right), feedback(taps, e.efb, e.efb);
    const __m128i mvol_left = _mm_set1_epi32(e.mvol_left),
                  mvol_right = _mm_set1_epi32(e.mvol_right);
    const __m128i top = _mm_setr_epi32(0, 0, 0, -1);
    const uint32_t heard_mask = (e.flg & kFlgMute) ? 0 : ~0u;
    uint32_t in;
    std::memcpy(&in, frame, sizeof in);
    __m128i next = _mm_slli_si128(_mm_cvtsi32_si128(static_cast<int>(in)), 12);
    for (int k = 0; k < count; ++k) {
        frames.push_top(next);
        const __m128i fir = frames.filter(echo, feedback);  // EVOL's left, right; EFB's
        const __m128i sums = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mix[k]));
        // Lanes 2 and 3: the frame stored; lanes 0 and 1: the output.
        const __m128i stored = _mm_add_epi32(_mm_srai_epi32(sums, 7), _mm_srai_epi32(fir, 14));
        const __m128i mains = _mm_unpacklo_epi32(
            _mm_mul_epu32(sums, mvol_left), _mm_mul_epu32(_mm_srli_epi64(sums, 32), mvol_right));
        const __m128i heard = _mm_srai_epi32(_mm_add_epi32(mains, fir), 14);
        const __m128i both = _mm_packs_epi32(heard, stored);  // output frame low, stored top
        const uint32_t frame_out = static_cast<uint32_t>(_mm_cvtsi128_si32(both)) & heard_mask;
        std::memcpy(out + 2 * k, &frame_out, sizeof frame_out);
        next = _mm_and_si128(both, top);
    }
    in = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(next, 12)));
    std::memcpy(frame, &in, sizeof in);
    frames.save(sides[0], sides[1]);
    history.load(sides[0], sides[1]);
}

// Copies `count` (0..7) items of Size bytes in at most three moves of fixed size, which
// GCC makes inline.
template <size_t Size>
inline void copy_few(void* to, const void* from, int count) {
    auto* d = static_cast<uint8_t*>(to);
    const auto* s = static_cast<const uint8_t*>(from);
    if (count & 4) {
        std::memcpy(d, s, 4 * Size);
        d += 4 * Size;
        s += 4 * Size;
    }
    if (count & 2) {
        std::memcpy(d, s, 2 * Size);
        d += 2 * Size;
        s += 2 * Size;
    }
    if (count & 1) std::memcpy(d, s, Size);
}

// Eight frames' sides apart: all left sides in `left`, all right sides in `right`.
inline void split_sides(__m128i first, __m128i second, int16_t* left, int16_t* right) {
    const __m128i lefts = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(first, 16), 16),
                                          _mm_srai_epi32(_mm_slli_epi32(second, 16), 16));
    const __m128i rights = _mm_packs_epi32(_mm_srai_epi32(first, 16), _mm_srai_epi32(second, 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(left), lefts);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(right), rights);
}

// Runs shorter than this take the step a sample at a time: a vector block costs more.
constexpr int kFewestVectorFrames = 3;
// The most samples one run takes; a longer stretch takes several.
constexpr int kMaxEchoRun = 64;

// The stage over `count` (kFewestVectorFrames..kMaxEchoRun) samples, none of whose frames
// the CPU stores to while the unit is at them; `out` gets the output frames. Either the
// frames lie in order in RAM from `frames`, the ring being longer than the run so that the
// unit stores to none before reading it, and all are read first; or (`one_frame`, EDL 0)
// each sample reads the frame at `frames` as the sample before left it, which then only
// needs the unit not to feed the filter back (EFB 0, or no stores). Out of line: the
// span's own loop keeps its registers.
[[gnu::noinline]] void echo_run(const EchoSettings& e, const DspFirTaps& taps,
                                DspFirHistory& history, uint8_t* frames, int count, bool one_frame,
                                const int32_t (*mix)[4], int16_t* out) {
    const EchoVectorGains g(e, taps);
    alignas(16) int16_t in[2][8 + kMaxEchoRun + 8];  // per channel: the history, then the run
    history.save(in[0], in[1]);
    // The last block's sums, copied so that none past the run is read.
    const int whole = count & ~7;
    alignas(16) int32_t last_sums[8][4] = {};
    copy_few<sizeof mix[0]>(last_sums, mix + whole, count - whole);
    const auto sums_at = [&](int b) { return b < whole ? mix + b : last_sums; };
    if (!one_frame) {
        for (int b = 0; b < count; b += 8) {
            alignas(16) uint8_t last[32] = {};
            const uint8_t* from = frames + 4 * b;
            if (b == whole) {
                copy_few<4>(last, from, count - whole);
                from = last;
            }
            split_sides(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)),
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16)), in[0] + 8 + b,
                        in[1] + 8 + b);
        }
    } else if (g.stores) {
        // What each sample stores is the next one's input.
        for (int b = 0; b < count; b += 8) {
            __m128i first, second;
            unfed_frames(sums_at(b), first, second);
            split_sides(first, second, in[0] + 9 + b, in[1] + 9 + b);
        }
        in[0][8] = static_cast<int16_t>(frames[0] | frames[1] << 8);
        in[1][8] = static_cast<int16_t>(frames[2] | frames[3] << 8);
    } else {
        const __m128i left = _mm_set1_epi16(static_cast<int16_t>(frames[0] | frames[1] << 8));
        const __m128i right = _mm_set1_epi16(static_cast<int16_t>(frames[2] | frames[3] << 8));
        for (int b = 0; b < count + 8; b += 8) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(in[0] + 8 + b), left);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(in[1] + 8 + b), right);
        }
    }
    // Each block's frames to the buffer (unless the ring is of one frame) and the output.
    const auto put = [&](int b, const __m128i stored[2], const __m128i heard[2])
        __attribute__((always_inline)) {
        if (b < whole) {
            if (g.stores && !one_frame) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(frames + 4 * b), stored[0]);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(frames + 4 * b + 16), stored[1]);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * b), heard[0]);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * b + 8), heard[1]);
        } else {
            if (g.stores && !one_frame) copy_few<4>(frames + 4 * b, stored, count - b);
            copy_few<4>(out + 2 * b, heard, count - b);
        }
    };
    __m128i stored[2] = {}, heard[2];
    const auto filtered = [&](auto pairs) __attribute__((always_inline)) {
        for (int b = 0; b < count; b += 8) {
            echo_block<decltype(pairs)::value>(g, in[0] + b, in[1] + b, sums_at(b), stored, heard);
            put(b, stored, heard);
        }
    };
    if (g.filters) {
        switch (dsp_fir_pairs(taps)) {  // many songs weigh the oldest input alone
        case 1: filtered(std::integral_constant<int, 1>{}); break;
        case 2: filtered(std::integral_constant<int, 2>{}); break;
        case 3: filtered(std::integral_constant<int, 3>{}); break;
        default: filtered(std::integral_constant<int, 4>{}); break;
        }
    } else {
        for (int b = 0; b < count; b += 8) {
            unfiltered_block(g, sums_at(b), stored, heard);
            put(b, stored, heard);
        }
    }
    if (one_frame && g.stores) {  // the last sample's store, the next one's input
        const uint16_t left = static_cast<uint16_t>(in[0][8 + count]);
        const uint16_t right = static_cast<uint16_t>(in[1][8 + count]);
        frames[0] = static_cast<uint8_t>(left);
        frames[1] = static_cast<uint8_t>(left >> 8);
        frames[2] = static_cast<uint8_t>(right);
        frames[3] = static_cast<uint8_t>(right >> 8);
    }
    history.load(in[0] + count, in[1] + count);
}
#endif

}  // namespace

void Dsp::read_echo_frame(unsigned addr, int16_t in[2]) const {
    using dsp_ram_timing::kEchoReadTick;
    in[0] = static_cast<int16_t>(ram16_at(addr, kEchoReadTick[0]));
    in[1] = static_cast<int16_t>(ram16_at(addr + 2, kEchoReadTick[1]));
}

void Dsp::store_echo_frame(unsigned addr, int left, int right) {
    using dsp_ram_timing::kEchoWriteTick;
    const uint8_t bytes[4] = {static_cast<uint8_t>(left), static_cast<uint8_t>(left >> 8),
                              static_cast<uint8_t>(right), static_cast<uint8_t>(right >> 8)};
    for (int k = 0; k < 4; ++k) {
        const uint64_t cycle = static_cast<uint64_t>(next_due_ + kEchoWriteTick[k / 2]);
        ram_log_->write(ram_, static_cast<uint16_t>(addr + k), bytes[k], cycle);
    }
}

template <bool Plain, bool Logged>
void Dsp::echo_frame(const int32_t mix[4], unsigned addr) {
    uint8_t* frame = ram_ + addr;
    uint32_t in;
    if (Logged) {
        int16_t both[2];
        read_echo_frame(addr, both);
        in = static_cast<uint16_t>(both[0]) | static_cast<uint32_t>(static_cast<uint16_t>(both[1]))
                                                  << 16;
    } else {
        std::memcpy(&in, frame, sizeof in);  // little-endian, as the DSP's
    }
    const EchoSettings e = echo_settings<Plain>(regs_, options_);
    uint32_t stored = 0;
    DspFirHistory history;
    history.load(echo_history_[0], echo_history_[1]);
    DspFirTaps taps;
    taps.load(fir_taps_);
    const uint32_t out = echo_step<Plain>(e, history, taps, in, mix, stored);
    history.save(echo_history_[0], echo_history_[1]);
    if (e.stores) {
        if (Logged)
            store_echo_frame(addr, low_half(stored), high_half(stored));
        else
            std::memcpy(frame, &stored, sizeof stored);
    }
    emit(low_half(out), high_half(out));
}

template <bool Plain>
void Dsp::run_echo_logged(const int32_t mix[4], unsigned addr) {
    echo_frame<Plain, true>(mix, addr);
}

template <bool Plain>
void Dsp::run_echo(const int32_t mix[4]) {
    const unsigned addr = echo_frame_address();
    if (echo_offset_ == 0) echo_length_ = (regs_[kEdl] & 0x0F) * 0x800;
    echo_offset_ += 4;
    if (echo_offset_ >= echo_length_) echo_offset_ = 0;

    // The frame's four bytes lie in one line (addr is a multiple of 4): unless the CPU
    // stored to them at or after the unit's first access, they are plain RAM to it. The
    // other case goes out of line, so that this one makes no call and saves no registers.
    using dsp_ram_timing::kEchoReadTick;
    static_assert(kEchoReadTick[0] <= kEchoReadTick[1] &&
                      kEchoReadTick[1] <= dsp_ram_timing::kEchoWriteTick[0] &&
                      dsp_ram_timing::kEchoWriteTick[0] <= dsp_ram_timing::kEchoWriteTick[1],
                  "the frame's first access is its left read");
    if (ram_stored_since(addr, 4, next_due_ + kEchoReadTick[0]))
        run_echo_logged<Plain>(mix, addr);
    else
        echo_frame<Plain, false>(mix, addr);
}

template <bool Plain>
void Dsp::run_echo_span(const int32_t (*mix)[4], int n) {
    // run_echo() on each sample, with what it reads and keeps held in locals: the registers
    // do not change over a batch, and the histories stay in registers between samples.
    using dsp_ram_timing::kEchoReadTick;
    const EchoSettings e = echo_settings<Plain>(regs_, options_);
    const unsigned start = regs_[kEsa] * 0x100u;
    const int edl_length = (regs_[kEdl] & 0x0F) * 0x800;
    DspFirHistory history;
    history.load(echo_history_[0], echo_history_[1]);
    DspFirTaps taps;
    taps.load(fir_taps_);
    int offset = echo_offset_, length = echo_length_;
    int64_t due = next_due_;
    // The echo sums that cannot reach the buffer: all of them unless it is stored.
    const int32_t stored_sums = e.stores ? -1 : 0;
    // emit() of an output frame, stored whole.
    auto put = [this](uint32_t frame) {
        if (out_written_ < direct_capacity_)
            std::memcpy(out_ + out_written_++ * 2, &frame, sizeof frame);  // left first, as RAM's
        else
            emit_to_carry(low_half(frame), high_half(frame));
    };
    for (int k = 0; k < n;) {
        // Whether the histories hold one frame only is looked at every few samples: a
        // stretch that could be skipped starts at most that late.
        const uint32_t held = history.newest();
        if (history.holds_one_frame()) {
            // With one frame all through the histories, reading it again with echo sums too
            // small to store leaves the filter's result as it is; when the unit then stores
            // that same frame back (a ring of silence, or of what feedback leaves of it),
            // the stage only moves on and mixes the main sums. The full step takes the
            // first sample that breaks this.
            const EchoFiltered f = echo_filter<Plain>(e, history, taps, held);
            const int32_t echo_left = wrap_mul(f.left, e.evol_left);
            const int32_t echo_right = wrap_mul(f.right, e.evol_right);
            if (!e.stores || echo_store(e, f, 0, 0) == held) {
                const uint32_t silent = echo_output(e, 0, 0, echo_left, echo_right);
#ifdef DSP_SSE2
                const QuietMix quiet{_mm_setr_epi32(echo_left, echo_right, echo_left, echo_right),
                                     _mm_set1_epi32(e.mvol_left), _mm_set1_epi32(e.mvol_right),
                                     (e.flg & kFlgMute) != 0};
#endif
                while (k < n) {
                    // A stretch of the ring that lies in order in RAM, or one frame over
                    // and over when EDL is 0.
                    const int stretch_length = offset == 0 ? edl_length : length;
                    const unsigned addr = (start + offset) & 0xFFFF;
                    const bool one_frame = offset == 0 && edl_length == 0;
                    const int step = one_frame ? 0 : 4;
                    const int frames =
                        one_frame
                            ? n - k
                            : std::min({n - k,
                                        stretch_length > offset ? (stretch_length - offset) / 4 : 1,
                                        static_cast<int>((0x10000 - addr) / 4)});
                    const uint8_t* frame = ram_ + addr;
                    // Frames go straight to the output while it has room (as emit()).
                    int16_t* const out = out_;
                    size_t written = out_written_;
                    int done = 0;
                    while (done < frames) {
                        // The frames of the stretch in this 64-byte line: no store they hold
                        // for the first one's read means none for the later reads either.
                        const unsigned at = addr + step * done;
                        const int line_end =
                            one_frame
                                ? frames
                                : std::min(frames, done + static_cast<int>((64 - (at & 63)) / 4));
                        if (ram_stored_since(at, one_frame ? 4 : 4 * (line_end - done),
                                             due + 32 * done + kEchoReadTick[0]))
                            break;
                        int j = done;
#ifdef DSP_SSE2
                        // Eight at a time while all pass, then one at a time to the first
                        // that does not.
                        for (; line_end - j >= 8 && written + 8 <= direct_capacity_;
                             j += 8, written += 8)
                            if (!quiet_block(quiet, frame + step * j, step, held, e.stores,
                                             mix + k + j, out + written * 2))
                                break;
#endif
                        for (; j < line_end; ++j) {
                            uint32_t in;
                            std::memcpy(&in, frame + step * j, sizeof in);
                            const int32_t* sums = mix[k + j];
                            if ((in ^ held) | (((sums[2] >> 7) | (sums[3] >> 7)) & stored_sums))
                                break;
                            const uint32_t heard =
                                (sums[0] | sums[1])
                                    ? echo_output(e, sums[0], sums[1], echo_left, echo_right)
                                    : silent;
                            if (written < direct_capacity_) {
                                std::memcpy(out + written++ * 2, &heard, sizeof heard);
                            } else {
                                out_written_ = written;
                                emit_to_carry(low_half(heard), high_half(heard));
                            }
                        }
                        done = j;
                        if (j < line_end) break;
                    }
                    out_written_ = written;
                    if (done > 0) {
                        length = stretch_length;
                        offset += step * done;
                        if (offset >= length) offset = 0;
                        k += done;
                        due += 32 * done;
                    }
                    if (done < frames) break;
                }
                if (k == n) break;
            }
        }
        int scalar = 8;  // samples the full step takes next, one at a time
#ifdef DSP_SSE2
        if (Plain) {
            // The samples from here on whose frames the vector form can take at once: those
            // in order in RAM, or all of a ring of one frame that feeds nothing back; none
            // may hold a store of the CPU the unit's reads would not see yet.
            const bool one_frame = offset == 0 && edl_length == 0;
            const int stretch_length = offset == 0 ? edl_length : length;
            const unsigned addr = (start + offset) & 0xFFFF;
            int frames;
            if (one_frame) {
                frames = std::min(n - k, kMaxEchoRun);
                if (ram_log_ &&
                    ram_log_->stored_since(static_cast<uint16_t>(addr), 4,
                                           static_cast<uint64_t>(due + kEchoReadTick[0])))
                    frames = 0;
            } else {
                frames = std::min({n - k, kMaxEchoRun,
                                   stretch_length > offset ? (stretch_length - offset) / 4 : 1,
                                   static_cast<int>((0x10000 - addr) / 4)});
                if (ram_log_) {
                    int clear = 0;
                    while (clear < frames) {
                        const unsigned at = addr + 4 * clear;
                        const int line_end =
                            std::min(frames, clear + static_cast<int>((64 - (at & 63)) / 4));
                        if (ram_log_->stored_since(
                                static_cast<uint16_t>(at), 4 * (line_end - clear),
                                static_cast<uint64_t>(due + 32 * clear + kEchoReadTick[0])))
                            break;
                        clear = line_end;
                    }
                    frames = clear;
                }
            }
            if (frames >= kFewestVectorFrames) {
                const bool direct = out_written_ + static_cast<size_t>(frames) <= direct_capacity_;
                alignas(16) int16_t carried[2 * kMaxEchoRun];
                int16_t* const heard = direct ? out_ + 2 * out_written_ : carried;
                if (one_frame && e.stores && e.efb != 0)
                    echo_fed_frame_run(e, taps, history, ram_ + addr, frames, mix + k, heard);
                else
                    echo_run(e, taps, history, ram_ + addr, frames, one_frame, mix + k, heard);
                if (direct)
                    out_written_ += static_cast<size_t>(frames);
                else
                    for (int j = 0; j < frames; ++j) emit(carried[2 * j], carried[2 * j + 1]);
                length = stretch_length;
                offset += one_frame ? 0 : 4 * frames;
                if (offset >= length) offset = 0;
                k += frames;
                due += 32 * frames;
                continue;
            }
            if (frames > 0) scalar = frames;
        }
#endif
        const int block_end = std::min(n, k + scalar);
        for (; k < block_end; ++k, due += 32) {
            const unsigned addr = (start + offset) & 0xFFFF;
            if (offset == 0) length = edl_length;
            offset += 4;
            if (offset >= length) offset = 0;
            if (ram_stored_since(addr, 4, due + kEchoReadTick[0])) {
                history.save(echo_history_[0], echo_history_[1]);
                next_due_ = due;
                run_echo_logged<Plain>(mix[k], addr);
                history.load(echo_history_[0], echo_history_[1]);
                continue;
            }
            uint8_t* frame = ram_ + addr;
            uint32_t in;
            std::memcpy(&in, frame, sizeof in);
            uint32_t stored = 0;
            const uint32_t out = echo_step<Plain>(e, history, taps, in, mix[k], stored);
            if (e.stores) std::memcpy(frame, &stored, sizeof stored);
            put(out);
        }
    }
    history.save(echo_history_[0], echo_history_[1]);
    echo_offset_ = offset;
    echo_length_ = length;
    next_due_ = due;
}

template void Dsp::run_echo_span<true>(const int32_t (*mix)[4], int n);
template void Dsp::run_echo_span<false>(const int32_t (*mix)[4], int n);
template void Dsp::run_echo<true>(const int32_t mix[4]);
template void Dsp::run_echo<false>(const int32_t mix[4]);
template void Dsp::run_echo_logged<true>(const int32_t mix[4], unsigned addr);
template void Dsp::run_echo_logged<false>(const int32_t mix[4], unsigned addr);
