// What the DSP's accesses see through the log of CPU stores, and whether the log's quick
// test (the one that lets an access go straight to RAM) ever misses a store that matters.
#include <gtest/gtest.h>

#include <deque>
#include <iterator>
#include <memory>
#include <random>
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
    // forget_before() drops the old stores and keeps the rest, whether they are a few or half
    // the log: the kept ones, and stores logged afterwards to lines that were emptied, must
    // still be found.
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

TEST(RamWriteLog, ForgettingALinesLastStoreClearsItsMark) {
    Rig rig;
    rig.cpu_store(10, 0x4000, 0x01);
    rig.cpu_store(20, 0x403F, 0x02);  // the same line's last byte
    rig.cpu_store(30, 0x4040, 0x03);  // the next line
    const struct {
        uint64_t forget_before;
        bool first_line, second_line;
    } steps[] = {
        {0, true, true},
        {11, true, true},    // one of the first line's two stores is left
        {21, false, true},   // none is
        {30, false, true},   // a store at the cycle itself still counts
        {31, false, false},
    };
    for (const auto& s : steps) {
        rig.log->forget_before(s.forget_before);
        EXPECT_EQ(rig.log->may_hold(0x4000), s.first_line) << s.forget_before;
        EXPECT_EQ(rig.log->may_hold(0x403F), s.first_line) << s.forget_before;
        EXPECT_EQ(rig.log->may_hold(0x4040), s.second_line) << s.forget_before;
    }
    rig.cpu_store(40, 0x4000, 0x04);
    EXPECT_TRUE(rig.log->may_hold(0x4000));
    rig.log->clear();
    EXPECT_FALSE(rig.log->may_hold(0x4000));
    EXPECT_EQ(rig.log->read(rig.ram.data(), 0x4000, 0), 0x04) << "cleared: RAM as it is";
}

TEST(RamWriteLog, HoldsAsManyStoresAsItsCapacity) {
    Rig rig;
    for (uint32_t i = 0; i < RamWriteLog::kCapacity; ++i) {
        EXPECT_FALSE(rig.log->full()) << i;
        rig.cpu_store(i, uint16_t(0x2000 + (i & 0xFF)), uint8_t(i >> 8));
    }
    EXPECT_TRUE(rig.log->full());
    // Every address was stored to 16 times: the read at cycle 0 sees the first one's byte.
    EXPECT_EQ(rig.log->read(rig.ram.data(), 0x2005, 0), 0x00);
    EXPECT_EQ(rig.log->read(rig.ram.data(), 0x2005, 0x105), 0x00);
    EXPECT_EQ(rig.log->read(rig.ram.data(), 0x2005, 0x106), 0x01);
    rig.log->forget_before(1);
    EXPECT_FALSE(rig.log->full());
    rig.cpu_store(RamWriteLog::kCapacity, 0x2000, 0x77);  // into the place just forgotten
    EXPECT_TRUE(rig.log->full());
    EXPECT_EQ(rig.log->read(rig.ram.data(), 0x2000, RamWriteLog::kCapacity), 0x0F);
    // The chain of 0x2000 reaches the place of its forgotten store at 0, which now holds its
    // newest one: it ends there.
    EXPECT_EQ(rig.log->read(rig.ram.data(), 0x2000, 0), 0x00);
    EXPECT_EQ(rig.log->read(rig.ram.data(), 0x2000, 0x101), 0x01);
}

// Every store kept in a list, looked up by scanning it: what the log must answer.
class PlainLog {
public:
    void record(uint64_t cycle, uint16_t addr, uint8_t previous) {
        stores_.push_back({cycle, addr, previous});
    }
    void forget_before(uint64_t cycle) {
        floor_ = cycle;
        while (!stores_.empty() && stores_.front().cycle < cycle) stores_.pop_front();
    }
    void clear() {
        stores_.clear();
        floor_ = 0;
    }
    size_t size() const { return stores_.size(); }
    uint8_t read(const std::vector<uint8_t>& ram, uint16_t addr, uint64_t cycle) const {
        const Store* first = first_since(addr, cycle);
        return first ? first->previous : ram[addr];
    }
    void write(std::vector<uint8_t>& ram, uint16_t addr, uint8_t value, uint64_t cycle) {
        if (Store* first = first_since(addr, cycle))
            first->previous = value;
        else
            ram[addr] = value;
    }
    bool stored_since(uint16_t addr, int bytes, uint64_t cycle) const {
        for (const Store& s : stores_)
            if (s.cycle >= cycle && uint16_t(s.addr - addr) < bytes) return true;
        return false;
    }
    bool line_held(uint16_t addr) const {
        for (const Store& s : stores_)
            if (s.cycle >= floor_ && (s.addr >> 6) == (addr >> 6)) return true;
        return false;
    }

private:
    struct Store {
        uint64_t cycle;
        uint16_t addr;
        uint8_t previous;
    };
    Store* first_since(uint16_t addr, uint64_t cycle) const {
        Store* first = nullptr;
        for (auto it = stores_.rbegin(); it != stores_.rend() && it->cycle >= cycle; ++it)
            if (it->addr == addr) first = const_cast<Store*>(&*it);
        return first;
    }
    std::deque<Store> stores_;
    uint64_t floor_ = 0;
};

TEST(RamWriteLog, AnswersAsAListOfEveryStoreOverManyLapsOfTheRing) {
    // Few addresses in few lines, so that chains are long and places are reused by the same
    // address and by others; catch-ups now frequent, now rare, so that the log runs from
    // nearly empty to full.
    constexpr uint16_t kAddrs[] = {0x1000, 0x1001, 0x1002, 0x1003, 0x1004, 0x103F,
                                   0x1040, 0x1041, 0x1044, 0x10C0, 0x10C3, 0xFFFF};
    std::mt19937 rng(7);
    auto below = [&](uint64_t n) { return n ? rng() % n : 0; };
    Rig rig;
    std::vector<uint8_t> plain_ram = rig.ram;
    PlainLog plain;
    uint64_t now = 100, floor = 0;
    for (int op = 0; op < 300000; ++op) {
        const bool rare_catch_ups = (op / 20000) % 2 == 1;
        const uint16_t addr = kAddrs[below(std::size(kAddrs))];
        const uint64_t at = floor + below(now - floor + 8);  // an access still to come
        const int choice = int(below(1000));
        SCOPED_TRACE(testing::Message() << "op " << op << " addr " << addr << " at " << at);
        if (choice < 500) {
            if (rig.log->full()) {
                // As the bus does: the DSP catches up to just before the store.
                floor = now;
                rig.log->forget_before(floor);
                plain.forget_before(floor);
                if (rig.log->full()) {
                    rig.log->clear();
                    plain.clear();
                    floor = 0;
                }
            }
            now += below(3);
            const uint8_t value = uint8_t(rng());
            rig.cpu_store(now, addr, value);
            plain.record(now, addr, plain_ram[addr]);
            plain_ram[addr] = value;
        } else if (choice < 650) {
            ASSERT_EQ(rig.log->read(rig.ram.data(), addr, at), plain.read(plain_ram, addr, at));
        } else if (choice < 750) {
            const uint8_t value = uint8_t(rng());
            rig.log->write(rig.ram.data(), addr, value, at);
            plain.write(plain_ram, addr, value, at);
            ASSERT_EQ(rig.ram[addr], plain_ram[addr]);
        } else if (choice < 850) {
            const uint16_t frame = addr & 0xFFFC;
            ASSERT_EQ(rig.log->stored_since(frame, 4, at), plain.stored_since(frame, 4, at));
        } else if (choice < 950) {
            ASSERT_EQ(rig.log->may_hold(addr), plain.line_held(addr));
            // At a line's last byte (0x103F, 0xFFFF) the pair reaches into the next line.
            ASSERT_EQ(rig.log->pair_may_hold(addr),
                      plain.line_held(addr) || plain.line_held(uint16_t(addr + 1)));
        } else if (choice < (rare_catch_ups ? 951 : 990)) {
            floor += below(now - floor + 1);
            rig.log->forget_before(floor);
            plain.forget_before(floor);
            ASSERT_EQ(rig.log->full(), plain.size() == RamWriteLog::kCapacity);
        } else if (choice == 999 && below(200) == 0) {
            rig.log->clear();
            plain.clear();
            floor = 0;
        }
        // Forgotten stores may stay until a catch-up finds the log half full; they never
        // take more than that half.
        if (rig.log->full()) {
            ASSERT_GT(plain.size(), RamWriteLog::kCapacity / 2);
        }
    }
    EXPECT_EQ(rig.ram, plain_ram);
}

}  // namespace
