// The CPU's stores to sound RAM since the DSP last caught up, so that the DSP, which
// computes its samples late and a whole sample at a time, still sees RAM as it was at each
// of its own accesses (see dsp_ram_timing.h).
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
    bool empty() const { return count_ == 0; }
    bool full() const { return count_ == kCapacity; }

    // A CPU store at `cycle` (never earlier than the last one) over `previous`.
    void record(uint64_t cycle, uint16_t addr, uint8_t previous) {
        entries_[count_] = Entry{cycle, latest_[addr], addr, previous};
        latest_[addr] = count_++;
    }

    // Whether a store at or after `cycle` is logged.
    bool stores_since(uint64_t cycle) const {
        return count_ != 0 && entries_[count_ - 1].cycle >= cycle;
    }

    // What a DSP read of `addr` at `cycle` sees.
    uint8_t read(const uint8_t* ram, uint16_t addr, uint64_t cycle) const {
        const int first = first_store_since(addr, cycle);
        return first < 0 ? ram[addr] : entries_[first].previous;
    }
    // A DSP store at `cycle`: it lands in RAM unless the CPU stored there later, in which
    // case it becomes what that later store replaced.
    void write(uint8_t* ram, uint16_t addr, uint8_t value, uint64_t cycle) {
        const int first = first_store_since(addr, cycle);
        if (first < 0)
            ram[addr] = value;
        else
            entries_[first].previous = value;
    }

    // Drops the stores before `cycle`: every access still to come sees them.
    void forget_before(uint64_t cycle);

private:
    static constexpr uint16_t kNone = 0xFFFF;

    struct Entry {
        uint64_t cycle;
        uint16_t older;  // the previous entry of the same address, or kNone
        uint16_t addr;
        uint8_t previous;
    };

    // The oldest logged store to `addr` at or after `cycle`, or -1.
    int first_store_since(uint16_t addr, uint64_t cycle) const {
        uint16_t i = latest_[addr];
        if (i == kNone || entries_[i].cycle < cycle) return -1;
        while (entries_[i].older != kNone && entries_[entries_[i].older].cycle >= cycle)
            i = entries_[i].older;
        return i;
    }

    uint16_t count_ = 0;
    Entry entries_[kCapacity];
    uint16_t latest_[0x10000];  // newest entry of each address, or kNone
};
