// The idle-loop passes of the processor: watching one round of a loop and passing over its
// repeats (see Spc700::note_loop_head), and the timer polls passed over by moving the clock
// (skip_poll_rounds). The instructions themselves know nothing of them: a taken branch or
// JMP that goes back calls in here (after_backward_jump). Inline, as part of the run loop;
// for spc700.cpp only.
#pragma once

#include <cstring>

#include "dsp_registers.h"
#include "spc700.h"

SPC_HOT void Spc700::note_loop_head() {
    for (int i = 0; i < kLoopHeads; ++i) {
        if (pc_ != loop_heads_[i]) continue;
        if (++loop_hits_[i] == kWatchAfter) begin_watch(i);
        return;
    }
    loop_heads_[next_head_] = pc_;
    loop_hits_[next_head_] = 0;
    next_head_ = next_head_ + 1 == kLoopHeads ? 0 : next_head_ + 1;
}

SPC_HOT void Spc700::begin_watch(int head) {
    // (Nor code in the stack page, which a round's stores there may change.)
    if (watching_ || !watch_log_ || !run_end_ || !skip_polls_ || bus_->flat() || (pc_ >> 8) == 1) {
        loop_hits_[head] = watching_ ? 0 : kWatchBackOff;
        return;
    }
    watching_ = true;
    watch_head_ = head;
    watch_spoiled_ = false;
    watch_counter_moved_ = false;
    watch_steps_ = 0;
    watch_log_->count = 0;
    watch_log_->stores = 0;
    watch_log_->stack_moved = false;
    std::memset(watch_log_->stacked, 0, sizeof watch_log_->stacked);
    watch_start_ = LoopState{pc_, a_, x_, y_, sp_, psw(), bus_->dsp_address(), clock_};
}


SPC_HOT void Spc700::follow_watch() {
    if (clock_ == watch_start_.clock) return;  // the jump that began the watch
    if (pc_ == watch_start_.pc)
        finish_watch();
    else if (watch_gives_up(pc_) || halted_)
        end_watch(false);
}

SPC_HOT bool Spc700::watch_gives_up(unsigned pc) {
    return ++watch_steps_ >= kMaxWatchedInstructions || watch_spoiled_ || (pc >> 8) == 1;
}

// Below the stack pointer the round began with, a store may change what is there: it is made
// again in every round passed over (see rounds_dsp_agrees), and since the round reads there
// only bytes it stored itself first, each round leaves the stack as the last one did.
SPC_HOT void Spc700::note_stack_store(uint16_t addr, uint8_t value) {
    WatchLog& log = *watch_log_;
    if (bus_->in_echo_ring(addr) || log.stores == WatchLog::kStoreCapacity) {
        watch_spoiled_ = true;
        return;
    }
    log.store_log[log.stores++] = WatchedStore{uint32_t(clock_ - watch_start_.clock), addr, value};
    if (bus_->ram()[addr] != value) log.stack_moved = true;
    log.stacked[addr >> 3 & 31] |= uint8_t(1 << (addr & 7));
}

SPC_HOT void Spc700::note_watched_read(uint16_t addr, uint8_t value) {
    if (!SmpBus::in_io_page(addr)) {
        // The ROM, or where the DSP stores echo, which changes as it runs.
        if (bus_->in_echo_ring(addr)) watch_spoiled_ = true;
        return;
    }
    // DSP registers change as the DSP runs, and a counter read as 0 stays 0 until its timer's
    // next count (anything else read there changes the loop's state); the other registers
    // read the same while the processor runs.
    const unsigned reg = addr & 0x0F;
    if (reg == 0x3) {
        note_dsp_access(bus_->dsp_address() & 0x7F, value);
        return;
    }
    if (reg < 0xD) return;
    if (value != 0) {
        // The timer counted: the loop is leaving its wait, as a polling loop does, and the
        // next wait is as idle as this one was.
        watch_spoiled_ = true;
        watch_counter_moved_ = true;
        return;
    }
    WatchLog& log = *watch_log_;
    if (log.count == WatchLog::kCapacity) {
        watch_spoiled_ = true;
        return;
    }
    log.reads[log.count++] = WatchedRead{false, uint8_t(reg - 0xD), 0, uint32_t(clock_ - watch_start_.clock)};
}

// A store to an I/O register of a watched round: idle only where every later round's would
// change nothing either. Its byte of RAM must already hold the value (outside the echo
// ring); an output port its latch; a DSP register the value, counting the writes queued
// before it, unless writing it acts of itself. An ENDX write clears the flags, which changes
// nothing exactly when ENDX reads 0 at its cycle: it is noted as a read that must give 0.
// The other DSP writes are noted too, as reads of what they store: without the store log
// every access catches the DSP up, and the rounds passed over must do so as far.
SPC_HOT void Spc700::note_watched_write(uint16_t addr, uint8_t value) {
    const unsigned reg = addr & 0x0F;
    if (!SmpBus::in_io_page(addr) || bus_->ram()[addr] != value || bus_->in_echo_ring(addr) ||
        (reg != 0x3 && (reg < 0x4 || reg > 0x7))) {
        watch_spoiled_ = true;
        return;
    }
    if (reg != 0x3) {
        if (bus_->output_ports()[reg - 0x4] != value) watch_spoiled_ = true;
        return;
    }
    const uint8_t dsp = bus_->dsp_address();
    // Dropped, but without the store log it still catches the DSP up, which the rounds passed
    // over would not do.
    if (dsp >= 0x80) {
        if (!logs_stores_) watch_spoiled_ = true;
        return;
    }
    if (dsp != dsp_reg::kEndx && !bus_->dsp_write_changes_nothing(dsp, value)) {
        watch_spoiled_ = true;
        return;
    }
    note_dsp_access(dsp, dsp == dsp_reg::kEndx ? 0 : value);
}

SPC_HOT void Spc700::note_dsp_access(uint8_t reg, uint8_t value) {
    WatchLog& log = *watch_log_;
    if (log.count == WatchLog::kCapacity) {
        watch_spoiled_ = true;
        return;
    }
    log.reads[log.count++] = WatchedRead{true, reg, value, uint32_t(clock_ - watch_start_.clock)};
}

SPC_HOT void Spc700::finish_watch() {
    const LoopState& s = watch_start_;
    const bool idle = !watch_spoiled_ && !halted_ && a_ == s.a && x_ == s.x && y_ == s.y &&
                      sp_ == s.sp && psw() == s.flags && bus_->dsp_address() == s.dsp_addr;
    if (idle) {
        const uint64_t round = clock_ - s.clock;
        uint64_t rounds = run_end_ > clock_ ? (run_end_ - clock_) / round : 0;
        const WatchLog& log = *watch_log_;
        for (int i = 0; i < log.count; ++i) {
            const WatchedRead& r = log.reads[i];
            if (!r.dsp) rounds = rounds_before_count(r.index, r.offset, round, rounds);
        }
        rounds = rounds_dsp_agrees(round, rounds);
        clock_ += rounds * round;
        passed_over_ += rounds * round;
    }
    end_watch(idle);
}

// The DSP is run ahead access by access, in time order, as the rounds would reach it; it
// would run through that time anyway, and nothing else reaches it meanwhile. The rounds that
// follow run for real and read again what this has read, and a read cannot look back past a
// sample made for good: so once a round has read a register the DSP stores itself, a later
// access that waits for a sample ends the skip before that round, which then runs it itself.
// With the store log the other registers hold what was last written whenever they are read,
// and reads of them run no sample: those need no look.
SPC_HOT uint64_t Spc700::rounds_dsp_agrees(uint64_t round, uint64_t limit) {
    const WatchLog& log = *watch_log_;
    int looks[WatchLog::kCapacity];
    int count = 0;
    for (int i = 0; i < log.count; ++i) {
        const WatchedRead& r = log.reads[i];
        if (r.dsp && (!logs_stores_ || dsp_reg::set_by_dsp(r.index))) looks[count++] = i;
    }
    // Stores that all left the stack as it was do so in every round.
    const int stores = log.stack_moved ? log.stores : 0;
    if (count == 0 && stores == 0) return limit;
    for (uint64_t n = 0; n < limit; ++n) {
        const uint64_t start = clock_ + n * round;
        bool settled = false;  // a register the DSP stores has been read
        int s = 0;
        for (int k = 0; k < count; ++k) {
            const WatchedRead& r = log.reads[looks[k]];
            for (; s < stores && log.store_log[s].offset < r.offset; ++s)
                replay_store(start, log.store_log[s]);
            const uint64_t at = start + r.offset;
            if (settled && !bus_->dsp_ready_for(r.index, at)) return n;
            if (bus_->dsp_value_at(r.index, at) != r.value) return n;
            if (dsp_reg::set_by_dsp(r.index)) settled = true;
        }
        for (; s < stores; ++s) replay_store(start, log.store_log[s]);
    }
    return limit;
}

// (A round cut short by a DSP access makes its stores up to there again when it runs: the same
// values over themselves, which change nothing.)
SPC_HOT void Spc700::replay_store(uint64_t round_start, const WatchedStore& store) {
    if (logs_stores_) bus_->log_store(round_start + store.offset, store.addr, store.value);
    bus_->ram()[store.addr] = store.value;
}

SPC_HOT uint64_t Spc700::rounds_before_count(uint8_t timer, uint32_t offset, uint64_t round,
                                             uint64_t limit) {
    const uint64_t count_at = bus_->next_count(timer, clock_);
    if (count_at <= clock_ + offset) return 0;
    const uint64_t rounds = (count_at - clock_ - offset - 1) / round + 1;
    return rounds < limit ? rounds : limit;
}

SPC_HOT void Spc700::end_watch(bool idle) {
    watching_ = false;
    loop_hits_[watch_head_] = idle || watch_counter_moved_ ? 0 : kWatchBackOff;
    load_bus_limits();
}

// Drivers wait for a timer with "MOV reg,counter ; BEQ back" or "BBC counter.0,self". While
// the counter stays 0 a round changes nothing but the clock (and reloads 0), so the rounds whose
// read falls before the timer's next count are passed over by moving the clock. Rounds are only
// skipped while they would all end within the current run, so where the run stops is unchanged.
SPC_HOT uint64_t Spc700::skip_poll_rounds(uint16_t loop_start, unsigned loop_bytes,
                                          uint16_t counter_addr, unsigned round,
                                          unsigned read_offset) {
    // (Not inside a watched round, which must run as any other round would.)
    if (!run_end_ || !skip_polls_ || watching_ || bus_->flat() || counter_addr < 0xFD ||
        counter_addr > 0xFF)
        return 0;
    // Code fetched from the I/O page reads registers, which need not repeat.
    if (loop_start < 0x100 && loop_start + loop_bytes > 0xF0) return 0;
    // Nor from where the DSP stores echo.
    for (unsigned i = 0; i < loop_bytes; ++i)
        if (bus_->in_echo_ring(uint16_t(loop_start + i))) return 0;
    uint64_t now = clock_;
    uint64_t count_at = bus_->next_count(counter_addr - 0xFD, now);
    if (count_at <= now + read_offset) return 0;
    // Rounds whose read comes before the count (at least one), as far as the run reaches.
    uint64_t rounds = (count_at - now - read_offset - 1) / round + 1;
    uint64_t fit = run_end_ > now ? (run_end_ - now) / round : 0;
    if (rounds > fit) rounds = fit;
    clock_ = now + rounds * round;
    passed_over_ += rounds * round;
    return rounds;
}

// Called after a taken BEQ, with PC at its target.
SPC_HOT void Spc700::skip_move_poll() {
    uint8_t op = bus_->peek(pc_);
    unsigned length;
    uint16_t addr;
    if ((op == 0xE4 || op == 0xF8 || op == 0xEB) && !dp_base_) {
        length = 2;
        addr = bus_->peek(uint16_t(pc_ + 1));
    } else if (op == 0xE5 || op == 0xE9 || op == 0xEC) {
        length = 3;
        addr = uint16_t(bus_->peek(uint16_t(pc_ + 1)) | bus_->peek(uint16_t(pc_ + 2)) << 8);
    } else {
        return;
    }
    if (bus_->peek(uint16_t(pc_ + length)) != 0xF0 ||
        bus_->peek(uint16_t(pc_ + length + 1)) != uint8_t(-int(length + 2)))
        return;
    // The load takes one cycle per byte plus its read; the taken branch four.
    if (!skip_poll_rounds(pc_, length + 2, addr, length + 1 + 4, length + 1)) return;
    // As the last skipped round leaves them: the register loaded with 0.
    // (Assigned by name: a reference to a register would keep them all out of machine
    // registers in the run loop.)
    if (op == 0xE4 || op == 0xE5)
        a_ = 0;
    else if (op == 0xF8 || op == 0xE9)
        x_ = 0;
    else
        y_ = 0;
    set_nz(0);
}

SPC_HOT bool Spc700::counted_loop_head(unsigned pc) {
    for (int i = 0; i < kLoopHeads; ++i) {
        if (pc != loop_heads_[i]) continue;
        if (loop_hits_[i] + 1 == kWatchAfter) return false;
        ++loop_hits_[i];
        return true;
    }
    return false;
}

SPC_HOT void Spc700::after_backward_jump(uint8_t op, int offset) {
    note_loop_head();
    if (op == 0xF0 && may_poll(op, offset)) {
        skip_move_poll();  // BEQ back over a 2- or 3-byte load and itself
    } else if (may_poll(op, offset)) {
        // BBC counter.0 waiting on itself.
        skip_poll_rounds(uint16_t(pc_), 3, dp(bus_->peek(uint16_t(pc_ + 1))), 7, 3);
    }
}
