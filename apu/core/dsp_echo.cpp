// The echo stage of a sample: the echo buffer's frame read back through the eight-tap FIR
// filter, the new frame stored with feedback, and the main and echo volumes mixed into the
// output sample.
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
    int16_t in[2];
    if (Logged)
        read_echo_frame(addr, in);
    else
        std::memcpy(in, frame, sizeof in);  // little-endian, as the DSP's
    const int in_left = in[0];
    const int in_right = in[1];

    int16_t* left = echo_history_[0];
    int16_t* right = echo_history_[1];
    dsp_fir_push(left, in_left);
    dsp_fir_push(right, in_right);

    const int flg = regs_[kFlg];
    const int efb = static_cast<int8_t>(regs_[kEfb]);
    const int evol_left = static_cast<int8_t>(regs_[kEvolL]);
    const int evol_right = static_cast<int8_t>(regs_[kEvolR]);

    // The filter's result only reaches the output through EVOL and the echo buffer through
    // EFB; with both zero it cannot matter.
    int32_t fir_left = 0, fir_right = 0;
    if (evol_left | evol_right | ((flg & kFlgEchoOff) ? 0 : efb))
        dsp_fir_filter(left, right, fir_taps_, fir_left, fir_right);

    int32_t feedback_left = fir_left, feedback_right = fir_right;
    if (!Plain) {
        if (options_.no_fir) {
            feedback_left = fir_left = in_left * 128;
            feedback_right = fir_right = in_right * 128;
        }
        if (options_.feedback_crosstalk != 32768)
            cross_feedback(feedback_left, feedback_right, options_.feedback_crosstalk);
        if (options_.no_echo) fir_left = fir_right = 0;
    }

    if (!(flg & kFlgEchoOff) && (Plain || !options_.no_echo)) {
        const uint32_t stored = clamp16_pair((mix[2] >> 7) + (wrap_mul(feedback_left, efb) >> 14),
                                             (mix[3] >> 7) + (wrap_mul(feedback_right, efb) >> 14));
        if (Logged)
            store_echo_frame(addr, low_half(stored), high_half(stored));
        else
            std::memcpy(frame, &stored, sizeof stored);
    }

    uint32_t out = clamp16_pair(wrap_add(wrap_mul(mix[0], static_cast<int8_t>(regs_[kMvolL])),
                                         wrap_mul(fir_left, evol_left)) >>
                                    14,
                                wrap_add(wrap_mul(mix[1], static_cast<int8_t>(regs_[kMvolR])),
                                         wrap_mul(fir_right, evol_right)) >>
                                    14);
    if (flg & kFlgMute) out = 0;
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
    if (ram_log_ && ram_log_->stored_since(static_cast<uint16_t>(addr), 4,
                                           static_cast<uint64_t>(next_due_ + kEchoReadTick[0])))
        run_echo_logged<Plain>(mix, addr);
    else
        echo_frame<Plain, false>(mix, addr);
}

template void Dsp::run_echo<true>(const int32_t mix[4]);
template void Dsp::run_echo<false>(const int32_t mix[4]);
template void Dsp::run_echo_logged<true>(const int32_t mix[4], unsigned addr);
template void Dsp::run_echo_logged<false>(const int32_t mix[4], unsigned addr);
