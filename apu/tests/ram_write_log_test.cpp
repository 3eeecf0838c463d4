// What the DSP's accesses see through the log of CPU stores, and whether the log's quick
// test (the one that lets an access go straight to RAM) ever misses a store that matters.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ram_write_log.h"

namespace {

struct Rig {
    std::vector<uint8_t> ram = std::vector<uint8_t>(0x10000, 0);
    std::unique_ptr<RamWriteLog> log = std::make_unique<RamWriteLog>();

    void cpu_store(uint64_t cycle, uint16_t addr, uint8_t value) {
        log->record(cycle, addr, ram[addr]);
        ram[addr] = value;
    }
};

TEST(RamWriteLog, StoredSinceLooksAtEachByteAndCycle) {
    Rig rig;
    rig.cpu_store(90, 0x1230, 0x11);   // same line, outside the frame below
    rig.cpu_store(100, 0x1203, 0x22);  // the frame's last byte
    rig.cpu_store(120, 0x1230, 0x33);
    const struct {
        uint16_t addr;
        int bytes;
        uint64_t cycle;
        bool stored;
        const char* why;
    } cases[] = {
        {0x1200, 4, 100, true, "a store at the access's cycle comes after the access"},
        {0x1200, 4, 99, true, "a store after the access"},
        {0x1200, 4, 101, false, "in RAM already for every access from then on"},
        {0x1200, 3, 0, false, "the stored byte is not among them"},
        {0x1203, 1, 100, true, "the stored byte alone"},
        {0x1204, 4, 0, false, "the same line, other bytes"},
        {0x1230, 1, 120, true, "the newer of two stores"},
        {0x1230, 1, 121, false, "after both stores"},
        {0x5600, 4, 0, false, "a line never stored to"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rig.log->stored_since(c.addr, c.bytes, c.cycle), c.stored) << c.why;
    // Reads see each byte as it was at their cycle.
    EXPECT_EQ(rig.log->read(rig.ram.data(), 0x1203, 100), 0x00);
    EXPECT_EQ(rig.log->read(rig.ram.data(), 0x1203, 101), 0x22);
    EXPECT_EQ(rig.log->read(rig.ram.data(), 0x1230, 100), 0x11);
    EXPECT_EQ(rig.log->read(rig.ram.data(), 0x1230, 121), 0x33);
}

TEST(RamWriteLog, StoresKeptOverACatchUpAreStillSeen) {
    // forget_before() either empties the log or, once it is half full, drops the old stores
    // and keeps the rest: the kept ones, and stores logged afterwards to lines that were
    // emptied, must still be found.
    for (bool compacting : {false, true}) {
        Rig rig;
        uint64_t cycle = 0;
        const int old_stores = compacting ? RamWriteLog::kCapacity / 2 : 3;
        for (int i = 0; i < old_stores; ++i) rig.cpu_store(cycle++, uint16_t(0x4000 + i), 0x01);
        const uint64_t kept_from = cycle;
        if (compacting) rig.cpu_store(cycle++, 0x4001, 0x02);  // same line as dropped ones
        rig.log->forget_before(kept_from);
        if (compacting) {
            EXPECT_TRUE(rig.log->stored_since(0x4000, 4, kept_from)) << "kept store";
            EXPECT_EQ(rig.log->read(rig.ram.data(), 0x4001, kept_from), 0x01) << "kept store";
        }
        EXPECT_FALSE(rig.log->stored_since(0x4000, 1, kept_from)) << compacting;
        rig.cpu_store(cycle, 0x4002, 0x03);
        EXPECT_TRUE(rig.log->stored_since(0x4000, 4, cycle)) << compacting;
        EXPECT_EQ(rig.log->read(rig.ram.data(), 0x4002, cycle), 0x01) << compacting;
        // A DSP store before the CPU's becomes what the CPU's replaced.
        rig.log->write(rig.ram.data(), 0x4002, 0x7E, cycle);
        EXPECT_EQ(rig.ram[0x4002], 0x03) << compacting;
        EXPECT_EQ(rig.log->read(rig.ram.data(), 0x4002, cycle), 0x7E) << compacting;
    }
}

}  // namespace
