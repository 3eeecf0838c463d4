// The SPC700 processor. Every instruction performs its bus cycles in hardware order through
// SmpBus (reads, dummy reads, writes and idle cycles), so its cycle count and the cycle of
// each I/O access are exact.
#pragma once
#include <cstdint>

#include "smp_bus.h"
#include "spc700_opcodes.h"

struct SpcRegisters {
    uint16_t pc = 0;
    uint8_t a = 0, x = 0, y = 0, psw = 0, sp = 0;
};

class Spc700 {
public:
    // PSW bits.
    enum : uint8_t {
        N = 0x80,
        V = 0x40,
        P = 0x20,
        B = 0x10,
        H = 0x08,
        I = 0x04,
        Z = 0x02,
        C = 0x01
    };

    explicit Spc700(SmpBus& bus) : bus_(&bus) {}

    SpcRegisters registers() const { return SpcRegisters{uint16_t(pc_), a_, x_, y_, psw(), sp_}; }
    void set_registers(const SpcRegisters& r);

    // Runs one instruction (nothing once halted).
    void step();
    // Runs instructions while the next one is sure to end at or before `end` (in bus cycles);
    // once halted, the bus clock simply moves on to `end`.
    void run_until(uint64_t end);
    // Runs one instruction the way run_until runs them (nothing once halted), for tests of
    // that path; without a bus trace.
    void step_in_run_loop();

    bool halted() const { return halted_; }
    void set_halted(bool halted) { halted_ = halted; }

    // Passing over loops that only wait for a timer counter (on by default; the result is the
    // same either way, only faster).
    void set_skip_counter_polls(bool skip) { skip_polls_ = skip; }
    // Cycles passed over so far (for measuring how well the passes work).
    uint64_t cycles_passed_over() const { return passed_over_; }

    // MUL YA as game-music-emu computes it (off by default): Z from the whole 16-bit
    // product instead of from Y alone.
    void set_reference_quirks(bool on) { quirks_ = on; }

private:
    // The processor keeps its own copy of the bus clock while it runs and looks up the bus's
    // class of each line it accesses: an access to plain RAM then costs a test and a load,
    // and only I/O, the ROM, the echo ring and traced accesses reach the bus's slow path,
    // which gets the exact cycle passed along (see spc700_instructions.h).
    static constexpr uint16_t kDspAddressPort = 0x00F2, kDspDataPort = 0x00F3;
    SPC_HOT void load_bus_limits() { limits_seen_ = bus_->limit_changes(); }
    // Takes over the bus clock and limits before running, and hands the clock back after.
    SPC_HOT void attach_clock() {
        clock_ = bus_->cycle();
        tracing_ = bus_->tracing();
        logs_stores_ = bus_->logs_stores();
        load_bus_limits();
    }
    SPC_HOT void detach_clock() { bus_->set_cycle(clock_); }
    SPC_HOT uint16_t dp(unsigned offset) const { return uint16_t(dp_base_ | (offset & 0xFF)); }

    // N, Z and C are kept apart from the other flags, in the form the instructions produce
    // them: `nz_` is the last result (N when bit 7 or bit 11 is set, Z when its low byte is
    // zero; bit 11 lets N and Z be set together), `c_` has C in bit 8. The direct page's base
    // follows P.
    SPC_HOT uint8_t psw() const {
        return uint8_t(psw_ | (nz_ & 0x880 ? N : 0) | (uint8_t(nz_) ? 0 : Z) | (c_ >> 8 & C));
    }
    SPC_HOT void set_psw(uint8_t v) {
        psw_ = uint8_t(v & ~(N | Z | C));
        nz_ = (v & N ? 0x800 : 0) | (v & Z ? 0 : 1);
        c_ = v & C ? 0x100 : 0;
        dp_base_ = v & P ? 0x100 : 0;
    }
    SPC_HOT void set_nz(uint8_t v) { nz_ = v; }

    // Idle loops: drivers spend most of their time in loops that poll the ports, a timer
    // counter or a DSP register and change nothing else. A backward jump's target hit twice in
    // a row is taken for the head of such a loop, and the next round from there runs under
    // watch (noting its reads and stores). If it comes back to the head with the
    // same registers and DSP address, wrote no new value anywhere but below the stack it began
    // with (an output port its latch, a DSP register what it holds, ENDX while it reads 0),
    // touched no other I/O register but
    // by reading the ports, a counter that was 0 or the DSP, or by setting the DSP address,
    // then every further round would do the same in as many cycles until a counter it reads
    // counts or a DSP register it reads (or ENDX where it is written) changes: those rounds
    // are passed over by moving the clock. Three heads are tracked, so that inner loops (one
    // over the voices, say) do not hide the outer one; a head whose round was not idle is left
    // alone for a while.
    static constexpr int kWatchAfter = 2;       // hits of a head before its round is watched
    static constexpr int kWatchBackOff = -256;  // hits to start from after a busy round
    static constexpr int kMaxWatchedInstructions = 256;
    static constexpr int kLoopHeads = 3;
    void note_loop_head();
    // A taken branch of instruction `op` by `offset`, or JMP !abs, went back to PC: it may
    // close a loop worth watching or a poll worth skipping.
    void after_backward_jump(uint8_t op, int offset);
    // The jumps back after which a poll may be passed over: BEQ back over a 2- or 3-byte
    // load and itself, BBC counter.0 waiting on itself.
    static constexpr bool may_poll(uint8_t op, int offset) {
        return (op == 0xF0 && (offset == -4 || offset == -5)) || (op == 0x13 && offset == -3);
    }
    // The common case of a jump back that may_poll leaves out: a tracked head reached again,
    // short of being watched, where after_backward_jump would only count the hit. Counts it,
    // or is false and leaves it to after_backward_jump.
    bool counted_loop_head(unsigned pc);
    // What a watched round starts from.
    struct LoopState {
        unsigned pc;
        uint8_t a, x, y, sp, flags, dsp_addr;
        uint64_t clock;
    };
    // The accesses of a watched round that can come out otherwise in a later round: reads of
    // timer counters and DSP registers, and DSP writes (see note_watched_write). Kept outside
    // the processor, so that the run loop's copy of it stays free of arrays.
    struct WatchedRead {
        bool dsp;       // a DSP register, else a timer counter
        uint8_t index;  // the register, or the timer 0..2
        uint8_t value;
        uint32_t offset;  // cycle of the read from the start of the round
    };
    // A store of the round to the stack below where the round began (return addresses and
    // saved registers), which may change what is there: every round makes it again.
    struct WatchedStore {
        uint32_t offset;
        uint16_t addr;
        uint8_t value;
    };
    struct WatchLog {
        static constexpr int kCapacity = 40;
        static constexpr int kStoreCapacity = 32;
        int count = 0;
        int stores = 0;
        bool stack_moved = false;  // a store changed what was there: the rounds must make them
        WatchedRead reads[kCapacity];
        WatchedStore store_log[kStoreCapacity];
        uint8_t stacked[32];  // the stack bytes stored to so far in the round, by bit
        bool has_stacked(unsigned addr) const { return stacked[addr >> 3 & 31] >> (addr & 7) & 1; }
    };
    void begin_watch(int head);
    // After each instruction of a watched round.
    void follow_watch();
    // After an instruction of a watched round that did not close it: whether the round has
    // gone on too long, or has already done something that keeps it from being idle. (The
    // rest of such a round runs unwatched.)
    bool watch_gives_up(unsigned pc);
    void note_watched_read(uint16_t addr, uint8_t value);
    void note_watched_write(uint16_t addr, uint8_t value);
    // A store to the free part of the stack in a watched round; a read there, which must see a
    // byte the round itself stored.
    void note_stack_store(uint16_t addr, uint8_t value);
    SPC_HOT bool in_free_stack(unsigned addr) const {
        return uint16_t(addr - 0x100) <= watch_start_.sp;
    }
    // An access to DSP register `reg` that must give `value` in every round passed over.
    void note_dsp_access(uint8_t reg, uint8_t value);
    void finish_watch();
    // At most `limit`: the rounds from now whose read of the counter at `offset` comes before
    // the timer counts.
    uint64_t rounds_before_count(uint8_t timer, uint32_t offset, uint64_t round, uint64_t limit);
    // At most `limit`: the rounds from now whose DSP accesses give what the watched round's
    // did. Makes those rounds' stack stores meanwhile, in time order with the accesses.
    uint64_t rounds_dsp_agrees(uint64_t round, uint64_t limit);
    void replay_store(uint64_t round_start, const WatchedStore& store);
    void end_watch(bool idle);
    // Runs instructions (see spc700_instructions.h), from and back to the members. A
    // checked run runs one, not halted; a plain or watched run runs from plain RAM and is
    // false when the next instruction is not there, else true once it stopped after one (the
    // end is near, the code left plain RAM, a watch began or ended, the processor halted).
    enum class RunMode { plain, watched, checked };
    // (Without packing its locals into vector registers, which every dispatch would then
    // unpack.)
    template <RunMode Mode>
    [[gnu::noinline, gnu::optimize("no-tree-slp-vectorize")]] bool run_as();
    [[gnu::noinline]] void after_backward_jump_out(uint8_t op, int offset);
    // Out of line also so that the threaded dispatch has no scoped objects of its own, whose
    // stack guards (with the address sanitizer) a computed jump would leave behind.
    [[gnu::noinline]] void note_watched_read_out(uint16_t addr, uint8_t value);
    [[gnu::noinline]] void note_watched_write_out(uint16_t addr, uint8_t value);
    [[gnu::noinline]] void note_stack_store_out(uint16_t addr, uint8_t value);
    [[gnu::noinline]] void finish_watch_out();
    [[gnu::noinline]] void end_watch_out();  // a busy round
    void run_loop(uint64_t end, bool single);
    // Whether the next instruction runs and is sure to end at or before `end`.
    SPC_HOT bool fits_before(uint64_t end) const {
        return !halted_ && clock_ + kSpc700MaxCycles[bus_->peek(pc_)] <= end;
    }
    void run_attached(uint64_t end, bool single);
    uint64_t skip_poll_rounds(uint16_t loop_start, unsigned loop_bytes, uint16_t counter_addr,
                              unsigned round, unsigned read_offset);
    void skip_move_poll();

    SmpBus* bus_;
    unsigned pc_ = 0;  // 0..0xFFFF; a plain-RAM instruction cannot carry it past that
    uint8_t a_ = 0, x_ = 0, y_ = 0, sp_ = 0;
    uint8_t psw_ = 0;  // V P B H I; see psw()
    unsigned nz_ = 1;
    unsigned c_ = 0;
    unsigned dp_base_ = 0;
    bool halted_ = false;
    bool skip_polls_ = true;
    uint64_t passed_over_ = 0;
    bool quirks_ = false;
    uint64_t run_end_ = 0;       // end of the current run_until, 0 outside one
    uint64_t blind_before_ = 0;  // see run_loop

    uint64_t clock_ = 0;  // the bus clock while attached
    bool logs_stores_ = false;
    uint32_t limits_seen_ = 0;  // the bus's limit_changes() when they were loaded
    bool tracing_ = false;

    // The idle-loop watch.
    unsigned loop_heads_[kLoopHeads] = {0x10000, 0x10000, 0x10000};  // none yet
    int loop_hits_[kLoopHeads] = {};
    int next_head_ = 0;  // the slot a new head takes, in turn
    bool watching_ = false;
    int watch_head_ = 0;
    bool watch_spoiled_ = false;
    bool watch_counter_moved_ = false;  // the round read a counter that had counted
    int watch_steps_ = 0;
    LoopState watch_start_ = {};
    WatchLog* watch_log_ = nullptr;  // only while a run loop goes on
};
