// The CPU's stores to sound RAM while the DSP is behind, so that the DSP, which computes
// its samples late and a whole sample at a time, still sees RAM as it was at each of its
// own accesses (see dsp_ram_timing.h).
//
// RAM always holds the CPU's latest stores. An entry keeps the byte a store replaced; the
// entries of one address are chained, newest first, so that the value at an earlier cycle
// is found by walking back over the (almost always zero or one) stores made since.
//
// The entries form a ring in cycle order: dropping the old ones only moves its tail, and a
// link to a dropped entry is told apart by its place in the ring, so nothing is ever
// rewritten.
//
// Kept only in the hardware's behaviour: game-music-emu lets its DSP see every store made
// before it catches up.
#pragma once
#include <cstddef>
#include <cstdint>

class RamWriteLog {
public:
    // Entries between two catch-ups; when full the DSP must catch up (see SmpBus).
    static constexpr uint32_t kCapacity = 4096;

    RamWriteLog() { clear(); }

    // A log that never holds a store: reads and writes through it go straight to RAM, so
    // that a reader needs no test for having no log.
    static const RamWriteLog& none();

    void clear();
    bool full() const { return head_ == full_at_; }

    // A CPU store at DSP cycle `cycle` (never earlier than the last one) over `previous`.
    // Cycles here are the DSP's (see SmpDspClock), as are the accesses' below.
    void record(uint64_t cycle, uint16_t addr, uint8_t previous) {
        // In this order the copies inlined into the processor's loop keep `previous` in a
        // register instead of saving it around the other stores.
        const uint32_t at = head_++ & kMask;
        Link& link = links_[at];
        link.previous = previous;
        link.addr = addr;
        link.older = latest_[addr];
        latest_[addr] = static_cast<uint16_t>(at);
        cycles_[at] = cycle;
        line_last_[unsigned{addr} >> kLineBits] = static_cast<int64_t>(cycle);
    }

    // Whether `addr` may have a logged store that an access still to come does not see yet:
    // a filter by 64-byte line, so that the DSP's accesses elsewhere (nearly all of them)
    // go straight to RAM after one test. It falls as soon as the line's last such store is
    // forgotten. The address is taken modulo 64 KB.
    bool may_hold(unsigned addr) const { return line_stored_since(addr, forgotten_before_); }
    // may_hold() of `addr` or of the byte after it: both lie in one line unless the second
    // starts one, so mostly one test does.
    bool pair_may_hold(unsigned addr) const {
        const unsigned next = (addr + 1) & 0xFFFF;
        return may_hold(addr) || ((next & kLineMask) == 0 && may_hold(next));
    }

    // Whether any of the `bytes` addresses from `addr` (all in its 64-byte line) has a logged
    // store at or after `cycle`. If not, every DSP access to them from `cycle` on sees and
    // changes plain RAM; a line that holds stores is usually stored to elsewhere, or earlier.
    bool stored_since(uint16_t addr, int bytes, uint64_t cycle) const {
        if (!line_stored_since(addr, cycle)) return false;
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

    // The stores before `cycle` no longer matter: every access still to come is at or after
    // it, and sees them. `cycle` never goes back, except after clear(). Their entries stay
    // in the ring, where no look-up from `cycle` on stops at them, until it fills up.
    void forget_before(uint64_t cycle) {
        forgotten_before_ = cycle;
        if (size() >= kCapacity / 2) drop_before(cycle);
    }

private:
    static_assert((kCapacity & (kCapacity - 1)) == 0 && kCapacity <= 0x10000,
                  "ring places are 16-bit and wrap by masking");
    static constexpr uint32_t kMask = kCapacity - 1;
    static constexpr int kLineBits = 6;
    static constexpr unsigned kLineMask = (1u << kLineBits) - 1;
    static constexpr int kLines = 0x10000 >> kLineBits;

    // An entry is its cycle and its link, kept in two arrays of 8-byte items, so that both
    // are found from the place by a scaled index alone.
    struct alignas(8) Link {
        uint16_t older;  // where the previous entry of the same address was put
        uint16_t addr;
        uint8_t previous;
    };

    uint32_t size() const { return head_ - tail_; }
    // How far ring place `at` lies from the oldest entry: below size() for those in the ring.
    uint32_t age(uint32_t at) const { return (at - tail_) & kMask; }

    // Whether the line of `addr` has a logged store at or after `cycle`.
    bool line_stored_since(unsigned addr, uint64_t cycle) const {
        return line_last_[(addr & 0xFFFF) >> kLineBits] >= static_cast<int64_t>(cycle);
    }
    // The oldest logged store to `addr` at or after `cycle`, or -1.
    int first_store_since(uint16_t addr, uint64_t cycle) const {
        if (!newest_since(addr, cycle)) return -1;
        uint32_t at = latest_[addr];
        for (;;) {
            const uint32_t older = links_[at].older;
            if (!older_of(addr, older, at) || cycles_[older] < cycle) return int(at);
            at = older;
        }
    }
    // Whether the newest logged store to `addr` is at or after `cycle`: only then may any be.
    bool newest_since(uint16_t addr, uint64_t cycle) const {
        const uint32_t at = latest_[addr];
        return age(at) < size() && links_[at].addr == addr && cycles_[at] >= cycle;
    }
    // Whether the link `older` of the entry at `at` leads to an entry of `addr` still in the
    // ring. A place whose entry was dropped is either outside the ring's entries or, once
    // reused, holds a newer entry than `at`, or one of another address.
    bool older_of(uint16_t addr, uint32_t older, uint32_t at) const {
        return age(older) < age(at) && links_[older].addr == addr;
    }

    // Out of line: the DSP's loops stay small for the accesses that need no look-up.
    [[gnu::noinline]] uint8_t read_logged(const uint8_t* ram, uint16_t addr, uint64_t cycle) const;
    [[gnu::noinline]] void write_logged(uint8_t* ram, uint16_t addr, uint8_t value, uint64_t cycle);
    // Moves the tail past the entries before `cycle`.
    [[gnu::noinline]] void drop_before(uint64_t cycle);

    // Stores go in at head_ and are dropped at tail_; both count on and wrap by kMask.
    uint32_t head_ = 0, tail_ = 0;
    uint32_t full_at_ = kCapacity;  // tail_ + kCapacity
    uint64_t forgotten_before_ = 0;
    // The cycle of each 64-byte line's newest logged store, -1 for none since clear(): a
    // line holds no store at or after a cycle above this. Cycles stay far below 2^63.
    int64_t line_last_[kLines];
    uint64_t cycles_[kCapacity] = {};
    Link links_[kCapacity] = {};
    uint16_t latest_[0x10000] = {};  // where each address's newest entry was put
};
