#include "ram_write_log.h"

#include <algorithm>

const RamWriteLog& RamWriteLog::none() {
    static const RamWriteLog empty;
    return empty;
}

void RamWriteLog::clear() {
    // The ring's places stay where they are: latest_ and the links need no reset.
    tail_ = head_;
    full_at_ = tail_ + kCapacity;
    forgotten_before_ = 0;
    std::fill(line_last_, line_last_ + kLines, int64_t{-1});
}

uint8_t RamWriteLog::read_logged(const uint8_t* ram, uint16_t addr, uint64_t cycle) const {
    const int first = first_store_since(addr, cycle);
    return first < 0 ? ram[addr] : links_[first].previous;
}

void RamWriteLog::write_logged(uint8_t* ram, uint16_t addr, uint8_t value, uint64_t cycle) {
    const int first = first_store_since(addr, cycle);
    if (first < 0)
        ram[addr] = value;
    else
        links_[first].previous = value;
}

void RamWriteLog::drop_before(uint64_t cycle) {
    // The entries are in cycle order: the first one to keep is found by halving.
    uint32_t low = tail_, high = head_;
    while (low != high) {
        const uint32_t mid = low + (high - low) / 2;
        if (cycles_[mid & kMask] < cycle)
            low = mid + 1;
        else
            high = mid;
    }
    tail_ = low;
    full_at_ = tail_ + kCapacity;
}
