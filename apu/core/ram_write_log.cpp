#include "ram_write_log.h"

#include <algorithm>

void RamWriteLog::clear() {
    std::fill(latest_, latest_ + 0x10000, kNone);
    empty_out();
}

uint8_t RamWriteLog::read_logged(const uint8_t* ram, uint16_t addr, uint64_t cycle) const {
    const int first = first_store_since(addr, cycle);
    return first < 0 ? ram[addr] : entries_[first].previous;
}

void RamWriteLog::write_logged(uint8_t* ram, uint16_t addr, uint8_t value, uint64_t cycle) {
    const int first = first_store_since(addr, cycle);
    if (first < 0)
        ram[addr] = value;
    else
        entries_[first].previous = value;
}

void RamWriteLog::empty_out() {
    unmark_lines();
    count_ = 0;
}

void RamWriteLog::unmark_lines() {
    for (uint16_t i = 0; i < marked_count_; ++i) stored_lines_[marked_lines_[i]] = 0;
    marked_count_ = 0;
}

void RamWriteLog::compact(uint64_t cycle) {
    uint16_t dropped = 0;
    while (dropped < count_ && entries_[dropped].cycle < cycle) ++dropped;
    if (dropped == 0) return;
    // The stores kept move to the front; their chains now end where the dropped ones began.
    const uint16_t kept = uint16_t(count_ - dropped);
    unmark_lines();
    for (uint16_t i = 0; i < kept; ++i) {
        Entry e = entries_[dropped + i];
        e.older = links(e.addr, e.older, dropped + i) && e.older >= dropped
                      ? uint16_t(e.older - dropped)
                      : kNone;
        entries_[i] = e;
        latest_[e.addr] = i;
        mark_line(e.addr);
    }
    count_ = kept;
}
