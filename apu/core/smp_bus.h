// The SPC700's view of its address space at 1.024 MHz: 64 KB of RAM, the I/O registers at
// $F0-$FF (test, control, DSP address/data, four ports each way, two spare bytes, timer
// targets and counters), and the boot ROM over $FFC0-$FFFF. Every read, write and idle cycle
// advances the cycle counter by one before it happens, so an access carries the exact cycle
// the DSP and the timers must be caught up to.
//
// Writes always reach RAM, including $F0-$FF and the area under the boot ROM. In the
// hardware's behaviour (no reference quirks, not flat) every CPU store to RAM is also
// logged for the DSP (see RamWriteLog).
#pragma once
#include <cstddef>
#include <cstdint>

#include "boot_rom.h"
#include "ram_write_log.h"
#include "smp_dsp_clock.h"
#include "smp_timer.h"

class Dsp;

// Bus accesses and the processor's addressing and ALU helpers are folded into the dispatch:
// a call per access costs more than the access itself.
#if defined(__GNUC__)
#define SPC_HOT __attribute__((always_inline)) inline
#else
#define SPC_HOT inline
#endif
// The slow side of an access (I/O, the ROM, a full log): marked so that the compiler keeps
// the processor's registers in machine registers across the fast side and saves them only
// around the calls these paths make.
#if defined(__GNUC__)
#define SPC_RARELY(cond) __builtin_expect(!!(cond), 0)
#else
#define SPC_RARELY(cond) (cond)
#endif

// One bus cycle as seen from outside, recorded only in flat mode with a trace attached.
struct BusEvent {
    enum Kind : uint8_t { Read, Write, Idle };
    uint16_t addr;
    uint8_t value;
    Kind kind;
};

struct BusTrace {
    static constexpr size_t kCapacity = 32;
    BusEvent events[kCapacity];
    size_t count = 0;  // may exceed kCapacity; later events are not stored
};

class SmpBus {
public:
    SmpBus();

    void attach_dsp(Dsp* dsp) { dsp_ = dsp; }

    // Flat mode: plain RAM everywhere, no I/O, timers or ROM (single-instruction vectors).
    void set_flat(bool flat, BusTrace* trace = nullptr);

    // Reproduces how game-music-emu maps the boot ROM (off by default): it keeps the ROM
    // image in the RAM the DSP reads and saves the RAM under it aside while the ROM is mapped,
    // so the DSP sees the image there (and its echo writes land on it), CPU writes to
    // $FFC0-$FFFF go to the saved RAM, and unmapping brings the saved RAM back. The CPU reads
    // the image as the reference does, unless echo writes have landed there. The image is the
    // reference's own (kReferenceBootImage) once a snapshot is loaded, and the boot ROM
    // after power-on, so that the boot program still runs there.
    void set_reference_quirks(bool on);
    bool reference_quirks() const { return quirks_; }

    // Power-on I/O state: ROM mapped, timers stopped, ports cleared, cycle 0.
    void power_on();
    // I/O state as implied by RAM $F0-$FF after a snapshot was copied into RAM, cycle 0.
    void restore_io_from_ram();

    SPC_HOT uint8_t read(uint16_t addr) {
        ++cycle_;
        if (in_io_page(addr) || addr >= read_slow_from_) return read_slow(addr);
        return ram_[addr];
    }
    SPC_HOT void write(uint16_t addr, uint8_t value) {
        ++cycle_;
        if (in_io_page(addr) || addr >= write_slow_from_) {
            write_slow(addr, value);
        } else {
            if (logs_stores_) log_store(cycle_, addr, value);
            ram_[addr] = value;
        }
    }
    SPC_HOT void idle() {
        ++cycle_;
        if (trace_) record(0, 0, BusEvent::Idle);
    }
    // What a fetch at `addr` would see, without side effects or time.
    SPC_HOT uint8_t peek(uint16_t addr) const {
        return addr >= rom_from_ ? kBootRom[addr - kBootRomBase] : ram_[addr];
    }

    uint64_t cycle() const { return cycle_; }

    // The log of CPU stores the DSP reads through, or null when stores are not logged.
    RamWriteLog* ram_write_log() { return logs_stores_ ? &ram_log_ : nullptr; }
    bool logs_stores() const { return logs_stores_; }
    // Logs a CPU store of `value` to `addr` at SMP cycle `cycle`, made right after this call,
    // by the DSP cycle it falls on; when the log is full the DSP first catches up to just
    // before it, which makes room. A store that leaves the byte as it is needs no entry unless
    // the DSP may yet store echo there before it (in a line of the ring): the DSP reads the
    // same either side of it.
    SPC_HOT void log_store(uint64_t cycle, uint16_t addr, uint8_t value) {
        if (ram_[addr] == value && !(line_classes()[addr >> kLineShift] & kRingLine)) return;
        const uint64_t dsp_cycle = dsp_clock_.to_dsp(cycle);
        if (SPC_RARELY(ram_log_.full())) make_room_in_log(dsp_cycle);
        ram_log_.record(dsp_cycle, addr, ram_[addr]);
    }
    void set_cycle(uint64_t cycle) { cycle_ = cycle; }
    // How the DSP's cycles relate to the cycles counted here; every DSP access goes through it.
    SmpDspClock& dsp_clock() { return dsp_clock_; }
    const SmpDspClock& dsp_clock() const { return dsp_clock_; }

    uint8_t* ram() { return ram_; }
    const uint8_t* ram() const { return ram_; }
    uint8_t* input_ports() { return in_ports_; }
    const uint8_t* output_ports() const { return out_ports_; }
    bool rom_mapped() const { return rom_mapped_; }
    const SmpTimer& timer(int i) const { return timers_[i]; }
    bool flat() const { return flat_; }
    // See SmpTimer::next_count; `i` is 0..2.
    uint64_t next_count(int i, uint64_t now) { return timers_[i].next_count(now); }

    // The processor's own fast path (see Spc700): what its accesses to each 16-byte line of
    // RAM must do, one byte a line right after the RAM, so that the processor finds it at a
    // fixed distance from the RAM. Reads of a line with kReadSlow (the I/O page, the mapped
    // ROM, the echo ring while stores are logged) and writes to one with kWriteSlow (the I/O
    // page, the RAM under the ROM with the reference's quirks) go through the slow
    // accessors at the given cycle; kRingLine marks the lines of the ring (see log_store).
    static constexpr int kLineShift = 4;
    static constexpr uint32_t kLines = 0x10000 >> kLineShift;
    enum LineClass : uint8_t { kReadSlow = 1, kWriteSlow = 2, kRingLine = 4 };
    const uint8_t* line_classes() const { return ram_ + 0x10000; }
    static bool in_io_page(uint16_t addr) { return (addr & 0xFFF0) == 0x00F0; }
    bool tracing() const { return trace_ != nullptr; }
    uint8_t read_slow(uint16_t addr, uint64_t cycle) {
        cycle_ = cycle;
        return read_slow(addr);
    }
    void write_slow(uint16_t addr, uint8_t value, uint64_t cycle) {
        cycle_ = cycle;
        write_slow(addr, value);
    }
    void record_idle() { record(0, 0, BusEvent::Idle); }
    // Where the DSP may store echo while stores are logged: a read there sees its stores up
    // to the read's cycle (see Dsp::read_echo_ring).
    bool in_echo_ring(uint16_t addr) const {
        return static_cast<uint16_t>(addr - ring_start_) < ring_size_;
    }
    // Where the processor may fetch whole instructions (up to three bytes) straight from RAM:
    // those starting in [from, + size), from $0100 up, below read_slow_from and clear of the
    // ring, in the stretch around `pc` (which need not lie in it). Fetches anywhere else read
    // as data reads do, so code in the ring sees the echo stores up to its cycle.
    struct CodeSpan {
        uint32_t from, size;
    };
    CodeSpan plain_code_around(unsigned pc) const {
        uint32_t from = 0x100, to = read_slow_from_;  // bytes below `to`
        if (ring_size_) {
            // The ring as one or two pieces, when it wraps past $FFFF.
            const uint32_t end = ring_start_ + ring_size_;
            const uint32_t pieces[2][2] = {{ring_start_, end < 0x10000 ? end : 0x10000},
                                           {0, end > 0x10000 ? end - 0x10000 : 0}};
            for (const auto& piece : pieces) {
                if (piece[0] >= piece[1]) continue;
                if (piece[1] <= pc) {
                    if (piece[1] > from) from = piece[1];
                } else if (piece[0] < to) {
                    to = piece[0] > pc ? piece[0] : from;  // no stretch when pc is inside
                }
            }
        }
        return to > from + 2 ? CodeSpan{from, to - from - 2} : CodeSpan{0x100, 0};
    }
    // To be called whenever the DSP's ring may have moved (a register write, a load).
    void sync_echo_ring();
    // Counts the changes of the code span and the line classes: the processor works its
    // span out again only when this count has moved.
    uint32_t limit_changes() const { return limit_changes_; }
    // The DSP address register ($F2), and what a read of DSP register `reg` (0..0x7F) at
    // `cycle` gives, as a read of $F3 would; whether that read would run the DSP on first.
    uint8_t dsp_address() const { return dsp_addr_; }
    // The processor's store to $F2, once it is logged and in RAM (see Spc700).
    void write_dsp_address(uint8_t value) { dsp_addr_ = value; }
    uint8_t dsp_value_at(uint8_t reg, uint64_t cycle);
    // Whether a read of $F3 now would only hand out a value, leaving the DSP as it is.
    bool dsp_data_read_changes_nothing() const;
    bool dsp_ready_for(uint8_t reg, uint64_t cycle);
    // Whether a write of `value` through $F3 with the DSP address at `addr` (0..0xFF) would
    // change no register, given the writes still queued before it.
    bool dsp_write_changes_nothing(uint8_t addr, uint8_t value) const;

private:
    uint8_t read_slow(uint16_t addr);
    void write_slow(uint16_t addr, uint8_t value);
    uint8_t read_io(unsigned reg);
    void write_io(unsigned reg, uint8_t value);
    void write_control(uint8_t value);
    void map_rom(bool mapped);
    void swap_under_rom(bool mapped);
    void update_ranges();
    void record(uint16_t addr, uint8_t value, BusEvent::Kind kind);
    [[gnu::noinline]] void make_room_in_log(uint64_t dsp_cycle);
    void update_line_classes();

    uint64_t cycle_ = 0;
    SmpDspClock dsp_clock_;

    // The bus's own accesses in the I/O page and at or above these take the slow path: the
    // ROM while it is mapped, everything while a flat-mode trace records. The slow path of
    // flat mode is RAM.
    uint32_t read_slow_from_ = 0x10000;
    uint32_t write_slow_from_ = 0x10000;
    uint32_t rom_from_ = 0x10000;              // where reads see the ROM rather than the RAM
    uint32_t ring_start_ = 0, ring_size_ = 0;  // the DSP's, while stores are logged
    uint32_t limit_changes_ = 0;
    bool flat_ = false;
    bool rom_mapped_ = false;
    bool quirks_ = false;
    bool logs_stores_ = true;  // neither quirks nor flat mode
    RamWriteLog ram_log_;
    uint8_t under_rom_[0x10000 - kBootRomBase] = {};  // RAM under the ROM, with quirks on
    const uint8_t* quirk_image_ = kBootRom;           // what stands in RAM for it then
    BusTrace* trace_ = nullptr;
    Dsp* dsp_ = nullptr;

    uint8_t dsp_addr_ = 0;
    uint8_t in_ports_[4] = {};
    uint8_t out_ports_[4] = {};
    SmpTimer timers_[3];
    alignas(64) uint8_t ram_[0x10000 + kLines];  // then the line classes
};
