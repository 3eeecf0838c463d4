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

template <bool Plain>
void Dsp::run_echo(const int32_t mix[4]) {
    const unsigned addr = echo_frame_address();
    if (echo_offset_ == 0) echo_length_ = (regs_[kEdl] & 0x0F) * 0x800;
    echo_offset_ += 4;
    if (echo_offset_ >= echo_length_) echo_offset_ = 0;

    // The frame's four bytes lie in one page (addr is a multiple of 4): when the CPU stored
    // nothing there, they are plain RAM.
    const bool logged = ram_log_ && ram_log_->may_hold(static_cast<uint16_t>(addr));
    uint8_t* frame = ram_ + addr;
    int16_t in[2];
    if (logged)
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
        int l = (mix[2] >> 7) + (wrap_mul(feedback_left, efb) >> 14);
        int r = (mix[3] >> 7) + (wrap_mul(feedback_right, efb) >> 14);
        l = clamp16(l);
        r = clamp16(r);
        if (logged) {
            store_echo_frame(addr, l, r);
        } else {
            frame[0] = static_cast<uint8_t>(l);
            frame[1] = static_cast<uint8_t>(l >> 8);
            frame[2] = static_cast<uint8_t>(r);
            frame[3] = static_cast<uint8_t>(r >> 8);
        }
    }

    int out_left = wrap_add(wrap_mul(mix[0], static_cast<int8_t>(regs_[kMvolL])),
                            wrap_mul(fir_left, evol_left)) >>
                   14;
    int out_right = wrap_add(wrap_mul(mix[1], static_cast<int8_t>(regs_[kMvolR])),
                             wrap_mul(fir_right, evol_right)) >>
                    14;
    out_left = clamp16(out_left);
    out_right = clamp16(out_right);
    if (flg & kFlgMute) out_left = out_right = 0;
    emit(out_left, out_right);
}

template void Dsp::run_echo<true>(const int32_t mix[4]);
template void Dsp::run_echo<false>(const int32_t mix[4]);
