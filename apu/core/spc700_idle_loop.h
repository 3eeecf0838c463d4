// The idle-loop pass of the processor (see Spc700::note_loop_head): watching one round of a
// loop and passing over its repeats. Inline, as part of the run loop; for spc700.cpp only.
#pragma once

#include "spc700.h"

SPC_HOT void Spc700::note_loop_head() {
    if (pc_ == loop_head_a_) {
        if (++loop_hits_a_ == kWatchAfter)
            begin_watch(false);
    } else if (pc_ == loop_head_b_) {
        if (++loop_hits_b_ == kWatchAfter)
            begin_watch(true);
    } else if (replace_head_b_) {
        loop_head_b_ = pc_;
        loop_hits_b_ = 0;
        replace_head_b_ = false;
    } else {
        loop_head_a_ = pc_;
        loop_hits_a_ = 0;
        replace_head_b_ = true;
    }
}

SPC_HOT void Spc700::begin_watch(bool head_b) {
    if (watching_ || !run_end_ || !skip_polls_ || bus_.flat()) {
        set_loop_hits(head_b, watching_ ? 0 : kWatchBackOff);
        return;
    }
    watching_ = true;
    watch_head_b_ = head_b;
    watch_spoiled_ = false;
    watch_steps_ = 0;
    watch_reads_ = 0;
    watch_start_ = LoopState{pc_, a_, x_, y_, sp_, psw(), clock_};
    plain_code_span_ = 0;  // the watched round takes the checked dispatch
}

SPC_HOT void Spc700::set_loop_hits(bool head_b, int hits) {
    if (head_b)
        loop_hits_b_ = hits;
    else
        loop_hits_a_ = hits;
}

SPC_HOT void Spc700::follow_watch() {
    if (clock_ == watch_start_.clock)
        return;  // the jump that began the watch
    if (pc_ == watch_start_.pc)
        finish_watch();
    else if (++watch_steps_ >= kMaxWatchedInstructions || halted_)
        end_watch(false);
}

SPC_HOT void Spc700::note_watched_read(uint16_t addr, uint8_t value) {
    if (!SmpBus::in_io_page(addr))
        return;  // the ROM
    const unsigned reg = addr & 0x0F;
    if (reg == 0x3) {  // DSP registers change as the DSP runs
        watch_spoiled_ = true;
    } else if (reg >= 0xD) {
        // A counter read as 0 stays 0 until its timer's next count; anything else changes
        // the loop's state.
        const uint32_t offset = uint32_t(clock_ - watch_start_.clock);
        if (value != 0 || watch_reads_ == 2) {
            watch_spoiled_ = true;
        } else if (watch_reads_++ == 0) {
            watch_timer0_ = uint8_t(reg - 0xD);
            watch_offset0_ = offset;
        } else {
            watch_timer1_ = uint8_t(reg - 0xD);
            watch_offset1_ = offset;
        }
    }
}

SPC_HOT void Spc700::finish_watch() {
    const LoopState& s = watch_start_;
    const bool idle = !watch_spoiled_ && !halted_ && a_ == s.a && x_ == s.x && y_ == s.y &&
                      sp_ == s.sp && psw() == s.flags;
    if (idle) {
        const uint64_t round = clock_ - s.clock;
        uint64_t rounds = run_end_ > clock_ ? (run_end_ - clock_) / round : 0;
        if (watch_reads_ > 0)
            rounds = rounds_before_count(watch_timer0_, watch_offset0_, round, rounds);
        if (watch_reads_ > 1)
            rounds = rounds_before_count(watch_timer1_, watch_offset1_, round, rounds);
        clock_ += rounds * round;
    }
    end_watch(idle);
}

SPC_HOT uint64_t Spc700::rounds_before_count(uint8_t timer, uint32_t offset, uint64_t round, uint64_t limit) {
    const uint64_t count_at = bus_.next_count(timer, clock_);
    if (count_at <= clock_ + offset)
        return 0;
    const uint64_t rounds = (count_at - clock_ - offset - 1) / round + 1;
    return rounds < limit ? rounds : limit;
}

SPC_HOT void Spc700::end_watch(bool idle) {
    watching_ = false;
    set_loop_hits(watch_head_b_, idle ? 0 : kWatchBackOff);
    load_bus_limits();
}
