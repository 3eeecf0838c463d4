#include "dsp.h"

#include <cstring>

#include "dsp_ram_timing.h"
#include "dsp_register_timing.h"
#include "dsp_registers.h"

namespace {

using namespace dsp_reg;

}  // namespace

void Dsp::attach_ram(uint8_t* ram) {
    ram_ = ram;
}

void Dsp::power_on() {
    uint8_t regs[128] = {};
    regs[kFlg] = 0xE0;  // soft reset, muted, echo writes off
    load_registers(regs, 0);
    carry_frames_ = 0;
    refresh_direct_capacity();
}

void Dsp::load_registers(const uint8_t regs[128], uint64_t cycle) {
    std::memcpy(regs_, regs, sizeof regs_);
    for (int i = 0; i < kVoices; ++i) {
        DspVoice& v = voices_[i];
        fold_voice_peak(i);
        const DspVoice::Meter meter = v.meter;  // peaks last until reset_voice_peaks()
        v = DspVoice{};
        v.meter = meter;
        v.brr_offset = 1;
    }
    // As if every register had just been written, but for ENDX, which a write would clear.
    for (int addr = 0; addr < 128; ++addr)
        if (addr != kEndx) decode_register(addr);
    for (DspVoice& v : voices_) v.latched_pitch = v.pitch;
    refresh_active();
    stale_outx_ = 0;
    std::memset(echo_history_, 0, sizeof echo_history_);
    echo_offset_ = 0;
    echo_length_ = 0;
    key_sample_ = true;  // the first sample after a load does not poll the keys
    key_on_ = 0;
    key_off_ = 0;
    noise_ = 0x4000;
    rates_.reset();
    next_due_ = static_cast<int64_t>(cycle) + 33;
    endx_holds_until_ = 0;

    carry_frames_ = 0;
    refresh_direct_capacity();
    for (size_t i = 0; i < kLeadInFrames; ++i) emit(0, 0);
    if (!out_) {
        // Nowhere to put them yet: keep them for the first buffer.
        std::memset(carry_, 0, kLeadInFrames * 2 * sizeof carry_[0]);
        carry_frames_ = kLeadInFrames;
    }
}

uint8_t Dsp::read(uint8_t addr, uint64_t cycle) {
    addr &= 0x7F;
    // Only ENVX, OUTX and ENDX change as samples run. With the store log the samples come
    // out the same whenever they run, so a read of any other register, or of ENDX while the
    // samples it waits for cannot change it, need not catch up and the voices run longer
    // stretches at once; without the log, as in game-music-emu, every access catches up.
    if (ram_log_ && (addr & 0x0F) != kEnvx && (addr & 0x0F) != kOutx &&
        (addr != kEndx ||
         static_cast<int64_t>(cycle) - dsp_timing::register_offset(addr) < endx_holds_until_))
        return regs_[addr];
    catch_up(static_cast<int64_t>(cycle), dsp_timing::register_offset(addr));
    if ((addr & 0x0F) == kOutx) resolve_outx(addr >> 4);
    return regs_[addr];
}

bool Dsp::ready_for(uint8_t addr, uint64_t cycle) const {
    return static_cast<int64_t>(cycle) - dsp_timing::register_offset(addr & 0x7F) < next_due_;
}

void Dsp::write(uint8_t addr, uint8_t value, uint64_t cycle) {
    catch_up(static_cast<int64_t>(cycle), dsp_timing::register_offset(addr));
    if (addr >= 0x80) return;
    if ((addr & 0x0F) == kOutx) stale_outx_ &= ~(1 << (addr >> 4));
    endx_holds_until_ = 0;  // the write may move a voice sooner
    regs_[addr] = value;
    decode_register(addr);
}

void Dsp::decode_register(int addr) {
    const uint8_t value = regs_[addr];
    const int row = addr >> 4;
    const int column = addr & 0x0F;
    if (column < kVoiceRegisters) {
        DspVoice& v = voices_[row];
        switch (column) {
        case kVolL:
        case kVolR: update_volume(row); break;
        case kPitchL:
        case kPitchH: v.pitch = dsp_reg::pitch(&regs_[row * kVoiceStride]); break;
        case kSrcn: v.source = value; break;
        case kAdsr1: v.adsr1 = value; break;
        case kAdsr2: v.adsr2 = value; break;
        case kGain: v.gain = value; break;
        default: break;  // ENVX and OUTX: the voice overwrites them on its next sample
        }
        return;
    }
    if (column == kFir) {
        fir_taps_[row] = static_cast<int8_t>(value);
        return;
    }
    // The other global registers are read where they are used.
    switch (addr) {
    case kKon: key_on_pending_ = value; break;
    case kEndx: regs_[kEndx] = 0; break;  // any write clears every flag
    default: break;
    }
}

void Dsp::run_until(uint64_t cycle) {
    catch_up(static_cast<int64_t>(cycle), dsp_timing::kLatestOffset);
}

void Dsp::run_next_sample() {
    run_samples(1);
}

void Dsp::catch_up(int64_t cycle, int offset) {
    if (cycle - offset >= next_due_) run_samples((cycle - offset - next_due_) / 32 + 1);
    if (ram_log_)
        ram_log_->forget_before(static_cast<uint64_t>(next_due_ + dsp_ram_timing::kEarliestTick));
}

void Dsp::set_output(int16_t* stereo, size_t frames) {
    out_ = stereo;
    out_capacity_ = stereo ? frames : 0;
    out_written_ = 0;
    if (!stereo) {
        carry_frames_ = 0;
        refresh_direct_capacity();
        return;
    }
    size_t n = carry_frames_ < frames ? carry_frames_ : frames;
    std::memcpy(out_, carry_, n * 2 * sizeof carry_[0]);
    out_written_ = n;
    std::memmove(carry_, carry_ + n * 2, (carry_frames_ - n) * 2 * sizeof carry_[0]);
    carry_frames_ -= n;
    refresh_direct_capacity();
}

void Dsp::refresh_direct_capacity() {
    direct_capacity_ = out_ && carry_frames_ == 0 ? out_capacity_ : 0;
}

void Dsp::emit_to_carry(int left, int right) {
    if (!out_ || carry_frames_ >= kCarryFrames) return;
    carry_[carry_frames_ * 2] = static_cast<int16_t>(left);
    carry_[carry_frames_ * 2 + 1] = static_cast<int16_t>(right);
    ++carry_frames_;
    direct_capacity_ = 0;
}

void Dsp::set_muted_voices(uint8_t mask) {
    muted_ = mask;
    for (int i = 0; i < kVoices; ++i) update_volume(i);
}

void Dsp::refresh_active() {
    active_ = 0;
    for (int i = 0; i < kVoices; ++i) {
        const DspVoice& v = voices_[i];
        if (v.envelope != 0 || v.mode != EnvelopeMode::Release || v.kon_delay != 0)
            active_ |= 1 << i;
    }
}

void Dsp::update_volume(int voice) {
    fold_voice_peak(voice);
    DspVoice& v = voices_[voice];
    const bool muted = (muted_ >> voice) & 1;
    v.volume_left = muted ? 0 : static_cast<int8_t>(regs_[voice * kVoiceStride + kVolL]);
    v.volume_right = muted ? 0 : static_cast<int8_t>(regs_[voice * kVoiceStride + kVolR]);
}
