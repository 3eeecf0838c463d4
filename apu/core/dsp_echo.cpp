// The echo stage of a sample: the echo buffer's frame read back through the eight-tap FIR
// filter, the new frame stored with feedback, and the main and echo volumes mixed into the
// output sample.
#include <algorithm>
#include <cstring>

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
        const int block_end = std::min(n, k + 8);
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
