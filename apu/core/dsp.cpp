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

void Dsp::attach_ram_log(RamWriteLog* log) {
    ram_log_ = log;
    ram_view_ = log ? log : &RamWriteLog::none();
    if (!log) {
        // Without the log every write takes effect at once.
        for (int i = 0; i < queued_; ++i) store_register(queue_[i].addr, queue_[i].value);
        clear_queue();
    }
    refresh_echo_ring();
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
    std::memset(endx_set_due_, 0, sizeof endx_set_due_);  // before every sample of the new clock
    std::memset(echo_history_, 0, sizeof echo_history_);
    echo_offset_ = 0;
    echo_length_ = 0;
    key_sample_ = true;  // the first sample after a load does not poll the keys
    key_on_ = 0;
    key_off_ = 0;
    noise_ = 0x4000;
    rates_.reset();
    next_due_ = static_cast<int64_t>(cycle) + 33;
    clear_queue();
    endx_holds_until_[0] = endx_holds_until_[1] = 0;
    endx_bound_pending_ = false;
    refresh_echo_ring();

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
    const int column = addr & 0x0F;
    if (!ram_log_) {
        catch_up(static_cast<int64_t>(cycle), dsp_timing::register_offset(addr));
        if (column == kOutx) resolve_outx(addr >> 4);
        return regs_[addr];
    }
    // Only ENVX, OUTX and ENDX change as samples run, and with the store log the samples
    // come out the same whenever they run: a read of any other register, or of ENDX while
    // the samples it waits for cannot change it, need not catch up, and the voices run
    // longer stretches at once. A queued write is newer than anything the DSP stores there
    // up to the read.
    if (reads_as_held(addr)) {
        const int queued = queued_value(addr);
        return queued >= 0 ? static_cast<uint8_t>(queued) : regs_[addr];
    }
    if (addr == kEndx && endx_holds_for(cycle)) return queued_endx_clears_ ? 0 : regs_[addr];
    catch_up(static_cast<int64_t>(cycle), dsp_timing::kLatestOffset);
    const int queued = queued_value(addr);
    if (queued >= 0) return static_cast<uint8_t>(queued);
    // The DSP stores these as it runs: the read may wait for the sample due next (at most
    // that one, which the catch-up left out because the CPU has yet to pass its last RAM
    // accesses, none of which comes before the register in its voice order).
    if (static_cast<int64_t>(cycle) - dsp_timing::register_offset(addr) >= next_due_ &&
        (addr != kEndx || !next_sample_keeps_endx()))
        return value_after_next_sample(addr);
    if (column == kOutx) resolve_outx(addr >> 4);
    return regs_[addr];
}

uint8_t Dsp::value_after_next_sample(uint8_t addr) const {
    // On a copy: the sample itself waits for the CPU to pass its accesses. The echo stage is
    // left out, as it stores to RAM and changes none of these registers.
    Dsp ahead(*this);
    ahead.run_sample_voices();
    if ((addr & 0x0F) == kOutx) ahead.resolve_outx(addr >> 4);
    return ahead.regs_[addr];
}

bool Dsp::next_sample_keeps_endx() const {
    // A key-on clears the voice's flag; a voice sets it on decoding the last group of an end
    // block, when its position asks for a group with the block's last byte pair next, or
    // at the end of its start-up.
    if (!key_sample_ && (key_on_pending_ & ~key_on_)) return false;
    for (int i = 0; i < kVoices; ++i) {
        const DspVoice& v = voices_[i];
        if (v.kon_delay > 0) return false;
        if (v.position >= 0x4000 && v.brr_offset == 7 &&
            (ram_at(v.brr_addr, dsp_ram_timing::header_tick(i)) & 1))
            return false;
    }
    return true;
}

bool Dsp::endx_holds_for(uint64_t cycle) {
    // The bound knows nothing of the queued writes: those that may move ENDX sooner (a
    // key-on, pitch or its modulation) leave it unknown; after a queued clear, a voice whose
    // flag is set may set it again.
    if (queued_endx_movers_) return false;
    const bool cleared = queued_endx_clears_ != 0;
    if (endx_bound_pending_) {
        endx_bound_pending_ = false;
        int after_clear;
        endx_holds_until_[0] = next_due_ + 32 * samples_before_endx_moves(after_clear);
        endx_holds_until_[1] = next_due_ + 32 * after_clear;
    }
    const int64_t last = static_cast<int64_t>(cycle) - dsp_timing::register_offset(kEndx);
    return last < endx_holds_until_[cleared] && endx_headers_clear((last - next_due_) / 32 + 1);
}

int Dsp::queued_value(uint8_t addr) const {
    if (!queued_of_[addr]) return -1;
    for (int i = queued_ - 1; i >= 0; --i)
        if (queue_[i].addr == addr) return addr == kEndx ? 0 : queue_[i].value;
    return -1;
}

bool Dsp::ready_for(uint8_t addr, uint64_t cycle) {
    addr &= 0x7F;
    if (!ram_log_) return static_cast<int64_t>(cycle) - dsp_timing::register_offset(addr) < next_due_;
    // As read() goes: only these catch up, ENDX not while no sample can change it.
    if (!set_by_dsp(addr) || (addr == kEndx && endx_holds_for(cycle))) return true;
    return static_cast<int64_t>(cycle) - dsp_timing::kLatestOffset < next_due_;
}

void Dsp::write(uint8_t addr, uint8_t value, uint64_t cycle) {
    if (!ram_log_) {
        catch_up(static_cast<int64_t>(cycle), dsp_timing::register_offset(addr));
        if (addr < 0x80) store_register(addr, value);
        return;
    }
    // A queued write waits for its sample however late the DSP runs, so the DSP catches up
    // only when the queue has no room: longer runs of samples at once.
    if (queued_ == kQueueCapacity) catch_up(static_cast<int64_t>(cycle), dsp_timing::kLatestOffset);
    if (addr >= 0x80) return;
    // Drivers rewrite their copies of the registers on every tick: a write of the value the
    // register holds, or will hold once the writes queued before it are in, changes nothing.
    const int pending = queued_value(addr);
    const bool changes =
        !changes_nothing(addr, value, pending >= 0 ? static_cast<uint8_t>(pending) : regs_[addr]);
    if (changes)
        store_or_queue(addr, value, static_cast<int64_t>(cycle) - dsp_timing::register_offset(addr));
    // The ring widens with a queued write of its registers and narrows once none is queued.
    if ((changes && (addr == kFlg || addr == kEsa || addr == kEdl)) ||
        (ring_from_queue_ && !queued_ring_writes_))
        refresh_echo_ring();
}

void Dsp::store_or_queue(uint8_t addr, uint8_t value, int64_t due) {
    if (due < next_due_) {
        // Earlier writes still queued are to other registers, which this one does not touch.
        store_register(addr, value);
        return;
    }
    if (queued_ == kQueueCapacity) {
        // Only a caller writing many times at one cycle gets here: make room by running
        // on, as if those writes had come later.
        while (queued_ == kQueueCapacity) run_samples(1);
    }
    queue_[queued_] = QueuedWrite{due, addr, value};
    count_queued(queue_[queued_++], 1);
}

void Dsp::store_register(uint8_t addr, uint8_t value) {
    if ((addr & 0x0F) == kOutx) stale_outx_ &= ~(1 << (addr >> 4));
    endx_holds_until_[0] = endx_holds_until_[1] = 0;  // the write may move a voice sooner
    endx_bound_pending_ = false;
    regs_[addr] = value;
    decode_register(addr);
}

void Dsp::apply_due_writes() {
    // A write the batch just run could take in, due before its last sample, reached its
    // sample inside it.
    const int64_t inside = next_due_ - 32;
    int kept = 0;
    for (int i = 0; i < queued_; ++i) {
        const QueuedWrite& w = queue_[i];
        if (w.due >= next_due_) {
            queue_[kept++] = w;
            continue;
        }
        count_queued(w, -1);
        if (write_scope(w.addr) == WriteScope::Batch
                ? !changes_nothing(w.addr, w.value, regs_[w.addr])
                : w.due >= inside)
            store_register(w.addr, w.value);
    }
    queued_ = kept;
}

inline void Dsp::count_queued(const QueuedWrite& w, int sign) {
    queued_of_[w.addr] = static_cast<uint8_t>(queued_of_[w.addr] + sign);
    const int column = w.addr & 0x0F;
    queued_endx_movers_ +=
        sign * (w.addr == kKon || w.addr == kPmon || column == kPitchL || column == kPitchH);
    queued_endx_clears_ += sign * (w.addr == kEndx);
    queued_ring_writes_ += sign * (w.addr == kFlg || w.addr == kEsa || w.addr == kEdl);
}

bool Dsp::changes_nothing(int addr, uint8_t value, uint8_t before) {
    // A KON write keys on whatever it holds, an ENDX write clears the flags; ENVX and OUTX
    // hold the voice's output rather than the value written.
    return value == before && addr != kKon && !set_by_dsp(addr);
}

void Dsp::clear_queue() {
    queued_ = 0;
    queued_endx_movers_ = queued_endx_clears_ = queued_ring_writes_ = 0;
    std::memset(queued_of_, 0, sizeof queued_of_);
}

constexpr Dsp::WriteScope Dsp::scope_of(int addr) {
    const int column = addr & 0x0F;
    // VOLL..GAIN: read by their voice alone. ENVX and OUTX are the voice's own output.
    if (column < kEnvx) return WriteScope::Voice;
    switch (addr) {
    case kMvolL:
    case kMvolR:
    case kEvolL:
    case kEvolR:
    case kEfb: return WriteScope::Output;
    default: break;
    }
    if (column == kFir) return WriteScope::Output;
    if (addr == kEndx) return WriteScope::Flags;
    if (addr == kKon || addr == kKoff) return WriteScope::Keys;
    // Registers nothing reads.
    if (column == 0x0A || column == 0x0B || column == 0x0E || addr == 0x1D)
        return WriteScope::Output;
    return WriteScope::Batch;
}

const Dsp::WriteScopes Dsp::kWriteScopes = [] {
    WriteScopes scopes = {};
    for (int addr = 0; addr < 128; ++addr) scopes.of[addr] = scope_of(addr);
    return scopes;
}();

const uint8_t* Dsp::registers() const {
    if (queued_ == 0) return regs_;
    std::memcpy(view_, regs_, sizeof view_);
    for (int i = 0; i < queued_; ++i)
        view_[queue_[i].addr] = queue_[i].addr == kEndx ? 0 : queue_[i].value;
    return view_;
}

void Dsp::refresh_echo_ring() {
    ring_start_ = 0;
    ring_size_ = 0;
    ring_from_queue_ = false;
    if (!ram_log_) return;
    // Every value ESA, EDL and FLG hold now or will on the samples the queue reaches.
    bool stores = !(regs_[kFlg] & kFlgEchoOff);
    unsigned low = regs_[kEsa], high = regs_[kEsa];
    uint32_t length = static_cast<uint32_t>(echo_length_);
    uint32_t next_length = (regs_[kEdl] & 0x0F) * 0x800u;
    if (next_length > length) length = next_length;
    for (int i = 0; i < queued_; ++i) {
        const QueuedWrite& w = queue_[i];
        if (w.addr == kFlg || w.addr == kEsa || w.addr == kEdl) ring_from_queue_ = true;
        if (w.addr == kFlg && !(w.value & kFlgEchoOff)) stores = true;
        if (w.addr == kEsa) {
            if (w.value < low) low = w.value;
            if (w.value > high) high = w.value;
        }
        if (w.addr == kEdl && (w.value & 0x0F) * 0x800u > length)
            length = (w.value & 0x0F) * 0x800u;
    }
    if (!stores) return;
    if (length < 4) length = 4;  // EDL 0: one frame
    const uint32_t size = (high - low) * 0x100u + length;
    ring_start_ = static_cast<uint16_t>(low * 0x100u);
    ring_size_ = size < 0x10000 ? size : 0x10000;
}

uint8_t Dsp::read_echo_ring(uint16_t addr, uint64_t cycle) {
    using dsp_ram_timing::kEchoWriteTick;
    const int64_t now = static_cast<int64_t>(cycle);
    // Samples whose stores are all made by now; no CPU store or register write reaching
    // them is still to come.
    catch_up(now, kEchoWriteTick[1]);
    if (next_due_ + kEchoWriteTick[0] <= now) {
        // The next sample's left store is made, its right one not yet.
        const unsigned right = echo_frame_address() + 2;
        const uint8_t before[2] = {ram_[right], ram_[right + 1]};
        catch_up(now, kEchoWriteTick[0]);
        if (static_cast<unsigned>(addr) - right < 2) return before[addr - right];
    }
    return ram_[addr];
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
