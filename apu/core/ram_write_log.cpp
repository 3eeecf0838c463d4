#include "ram_write_log.h"

#include <algorithm>

void RamWriteLog::clear() {
    std::fill(latest_, latest_ + 0x10000, kNone);
    count_ = 0;
}

void RamWriteLog::forget_before(uint64_t cycle) {
    uint16_t kept_from = 0;
    while (kept_from < count_ && entries_[kept_from].cycle < cycle) ++kept_from;
    if (kept_from == 0) return;
    for (uint16_t i = 0; i < kept_from; ++i) latest_[entries_[i].addr] = kNone;
    // The stores kept move to the front; their chains now end where the dropped ones began.
    const uint16_t kept = uint16_t(count_ - kept_from);
    for (uint16_t i = 0; i < kept; ++i) {
        Entry e = entries_[kept_from + i];
        e.older = e.older == kNone || e.older < kept_from ? kNone : uint16_t(e.older - kept_from);
        entries_[i] = e;
        latest_[e.addr] = i;
    }
    count_ = kept;
}
