// The CPU's stores to sound RAM while the DSP is behind, so that the DSP, which computes
// its samples late and a whole sample at a time, still sees RAM as it was at each of its
// own accesses (see dsp_ram_timing.h).
//
// RAM always holds the CPU's latest stores. An entry keeps the byte a store replaced; the
// entries of one address are chained, newest first, so that the value at an earlier cycle
// is found by walking back over the (almost always zero or one) stores made since.
//
// Kept only in the hardware's behaviour: game-music-emu lets its DSP see every store made
// before it catches up.
#pragma once
#include <cstddef>
#include <cstdint>

class RamWriteLog {
public:
    // Entries between two catch-ups; when full the DSP must catch up (see SmpBus).
    static constexpr uint16_t kCapacity = 4096;

    RamWriteLog() { clear(); }

    void clear();
    bool full() const { return count_ == kCapacity; }

    // A CPU store at DSP cycle `cycle` (never earlier than the last one) over `previous`.
    // Cycles here are the DSP's (see SmpDspClock), as are the accesses' below.
    void record(uint64_t cycle, uint16_t addr, uint8_t previous) {
        entries_[count_] = Entry{cycle, latest_[addr], addr, previous};
        latest_[addr] = count_++;
        mark_line(addr);
    }

    // Whether `addr` may have a logged store: a filter by 64-byte line, so that the DSP's
    // accesses elsewhere (nearly all of them) go straight to RAM after one byte's test.
    bool may_hold(uint16_t addr) const { return stored_lines_[addr >> kLineBits]; }

    // Whether any of the `bytes` addresses from `addr` (all in its 64-byte line) has a logged
    // store at or after `cycle`. If not, every DSP access to them from `cycle` on sees and
    // changes plain RAM; a line that holds stores is usually stored to elsewhere, or earlier.
    bool stored_since(uint16_t addr, int bytes, uint64_t cycle) const {
        if (!may_hold(addr)) return false;
        for (int k = 0; k < bytes; ++k)
            if (newest_since(uint16_t(addr + k), cycle)) return true;
        return false;
    }

    // What a DSP read of `addr` at `cycle` sees.
    uint8_t read(const uint8_t* ram, uint16_t addr, uint64_t cycle) const {
        return stored_since(addr, 1, cycle) ? read_logged(ram, addr, cycle) : ram[addr];
    }
    // A DSP store at `cycle`: it lands in RAM unless the CPU stored there later, in which
    // case it becomes what that later store replaced.
    void write(uint8_t* ram, uint16_t addr, uint8_t value, uint64_t cycle) {
        if (stored_since(addr, 1, cycle))
            write_logged(ram, addr, value, cycle);
        else
            ram[addr] = value;
    }

    // The stores before `cycle` no longer matter: every access still to come sees them.
    // Cheap when all are that old (the log just empties); otherwise they are only dropped
    // once the log is half full.
    void forget_before(uint64_t cycle) {
        if (count_ == 0) return;
        if (entries_[count_ - 1].cycle < cycle)
            empty_out();
        else if (count_ >= kCapacity / 2)
            compact(cycle);
    }

private:
    static constexpr uint16_t kNone = 0xFFFF;  // above every index, so links() needs no test
    static_assert(kCapacity < kNone, "kNone is never an entry's index");
    static constexpr int kLineBits = 6;

    struct Entry {
        uint64_t cycle;
        uint16_t older;  // the previous entry of the same address, or kNone
        uint16_t addr;
        uint8_t previous;
    };

    // The oldest logged store to `addr` at or after `cycle`, or -1. Links left over from
    // before the log last emptied point at another address or forward, and end the chain.
    int first_store_since(uint16_t addr, uint64_t cycle) const {
        if (!newest_since(addr, cycle)) return -1;
        int i = latest_[addr];
        for (;;) {
            const int older = entries_[i].older;
            if (!links(addr, older, i) || entries_[older].cycle < cycle) return i;
            i = older;
        }
    }
    // Whether the newest logged store to `addr` is at or after `cycle`: only then may any be.
    bool newest_since(uint16_t addr, uint64_t cycle) const {
        const int i = latest_[addr];
        return links(addr, i, count_) && entries_[i].cycle >= cycle;
    }
    bool links(uint16_t addr, int i, int below) const {
        return i < below && entries_[i].addr == addr;
    }

    // Out of line: the DSP's loops stay small for the accesses that need no look-up.
    [[gnu::noinline]] uint8_t read_logged(const uint8_t* ram, uint16_t addr, uint64_t cycle) const;
    [[gnu::noinline]] void write_logged(uint8_t* ram, uint16_t addr, uint8_t value, uint64_t cycle);
    void empty_out();
    void mark_line(uint16_t addr) {
        uint8_t& marked = stored_lines_[addr >> kLineBits];
        if (marked) return;
        marked = 1;
        marked_lines_[marked_count_++] = uint16_t(addr >> kLineBits);
    }
    void unmark_lines();
    void compact(uint64_t cycle);

    uint16_t count_ = 0;
    // Non-zero for each 64-byte line with logged stores: exactly the lines of entries_, which
    // marked_lines_ lists (stores go to few lines, so the marks are undone one by one).
    static constexpr int kLines = 0x10000 >> kLineBits;
    uint8_t stored_lines_[kLines] = {};
    uint16_t marked_lines_[kLines];
    uint16_t marked_count_ = 0;
    Entry entries_[kCapacity];
    uint16_t latest_[0x10000];  // newest entry of each address (see first_store_since)
};
