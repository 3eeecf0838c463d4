#include "spc700.h"

#include "spc700_idle_loop.h"
#include "spc700_instructions.h"

void Spc700::set_registers(const SpcRegisters& r) {
    pc_ = r.pc;
    a_ = r.a;
    x_ = r.x;
    y_ = r.y;
    set_psw(r.psw);
    sp_ = r.sp;
}

void Spc700::step() {
    if (halted_) return;
    attach_clock();
    run_as<RunMode::checked>();
    detach_clock();
}

void Spc700::run_until(uint64_t end) {
    if (bus_->tracing()) {  // tests only: one traced instruction at a time
        while (!halted_ && bus_->cycle() + kSpc700MaxCycles[bus_->peek(pc_)] <= end) step();
        return;
    }
    run_attached(end, false);
    // A halted processor still lets bus time pass, so the timers keep their pace.
    if (halted_ && bus_->cycle() < end) bus_->set_cycle(end);
}

void Spc700::step_in_run_loop() {
    if (!bus_->tracing()) run_attached(0, true);
}

void Spc700::run_attached(uint64_t end, bool single) {
    // Each run starts the idle-loop watch afresh: all but the registers is put back after.
    const Spc700 before(*this);
    WatchLog watch_log;
    watch_log_ = &watch_log;
    attach_clock();
    run_loop(end, single);
    detach_clock();
    const Spc700 after(*this);
    *this = before;
    pc_ = after.pc_;
    a_ = after.a_;
    x_ = after.x_;
    y_ = after.y_;
    sp_ = after.sp_;
    psw_ = after.psw_;
    nz_ = after.nz_;
    c_ = after.c_;
    dp_base_ = after.dp_base_;
    halted_ = after.halted_;
    passed_over_ = after.passed_over_;
}

void Spc700::after_backward_jump_out(uint8_t op, int offset) { after_backward_jump(op, offset); }

void Spc700::note_watched_read_out(uint16_t addr, uint8_t value) { note_watched_read(addr, value); }

void Spc700::note_watched_write_out(uint16_t addr, uint8_t value) { note_watched_write(addr, value); }

void Spc700::note_stack_store_out(uint16_t addr, uint8_t value) { note_stack_store(addr, value); }

void Spc700::finish_watch_out() { finish_watch(); }

void Spc700::end_watch_out() { end_watch(false); }

SPC_HOT void Spc700::run_loop(uint64_t end, bool single) {
    // Far from the end no instruction can overrun it: those starting before `blind_before_`
    // run without a look at what they are. Halting clears it, so the loop stops on the check
    // it makes anyway.
    constexpr unsigned kLongest = 12;
    run_end_ = end;
    blind_before_ = end >= kLongest ? end - kLongest + 1 : 0;
    // A single instruction is run with an end of 0, which stops the loop after it.
    if (halted_ || (!single && !fits_before(end))) return;
    // (A single instruction runs as a plain run too when it can: with the end at 0 it stops
    // after one.)
    do {
        const bool ran = watching_ ? run_as<RunMode::watched>() : run_as<RunMode::plain>();
        if (!ran) run_as<RunMode::checked>();
    } while (clock_ < blind_before_ || fits_before(end));
}
