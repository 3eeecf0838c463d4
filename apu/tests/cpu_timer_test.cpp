// The three timers as the CPU sees them through $FA-$FF and the enable bits of $F1.
#include <gtest/gtest.h>

#include <memory>

#include "cpu_test_support.h"

namespace {
constexpr uint16_t kControl = 0xF1;
constexpr uint16_t kTarget0 = 0xFA;
constexpr uint16_t kCounter0 = 0xFD;

// After power-on the prescalers tick at cycles 1, 1 + step, 1 + 2 step, ...
uint64_t ticks_up_to(uint64_t cycle, uint64_t step) {
    return cycle == 0 ? 0 : (cycle - 1) / step + 1;
}

struct TimerRig {
    std::unique_ptr<SpcMachine> machine = std::make_unique<SpcMachine>();
    SmpBus& bus = machine->bus();
};
}  // namespace

TEST(CpuTimers, CounterCountsTargetPeriodsAndClearsWhenRead) {
    struct Case {
        int timer;
        uint8_t target;
        uint64_t first_read;
        uint64_t second_read;
    };
    const Case cases[] = {
        {2, 1, 100, 101},        // 64 kHz, every tick
        {2, 3, 1000, 1500},      // counter wraps at 16
        {0, 2, 5000, 5200},      // 8 kHz
        {1, 0, 100000, 140000},  // target 0 means 256
    };
    for (const Case& k : cases) {
        TimerRig rig;
        uint64_t step = k.timer == 2 ? 16 : 128;
        unsigned period = k.target ? k.target : 256;
        write_at(rig.bus, uint16_t(kTarget0 + k.timer), k.target, 1);
        write_at(rig.bus, kControl, uint8_t(1 << k.timer), 2);
        uint64_t before = ticks_up_to(2, step);

        uint64_t t1 = ticks_up_to(k.first_read, step) - before;
        uint8_t first = read_at(rig.bus, uint16_t(kCounter0 + k.timer), k.first_read);
        EXPECT_EQ(first, (t1 / period) & 0x0F)
            << "timer " << k.timer << " target " << int(k.target);

        uint64_t t2 = ticks_up_to(k.second_read, step) - before;
        uint8_t second = read_at(rig.bus, uint16_t(kCounter0 + k.timer), k.second_read);
        EXPECT_EQ(second, (t2 / period - t1 / period) & 0x0F) << "timer " << k.timer;
    }
}

TEST(CpuTimers, LoweringTheTargetBelowTheDividerWaitsForItToWrap) {
    TimerRig rig;
    write_at(rig.bus, 0xFC, 16, 1);
    write_at(rig.bus, kControl, 0x04, 2);
    // Ticks at 17, 33, ... : twelve of them by cycle 193, so the divider stands at 12.
    write_at(rig.bus, 0xFC, 8, 200);
    // The 8-bit divider must run through 256 before it meets 8 again: 252 more ticks.
    uint64_t match = 1 + 16 * (12 + 252);
    EXPECT_EQ(read_at(rig.bus, 0xFF, match - 1), 0);
    EXPECT_EQ(read_at(rig.bus, 0xFF, match), 1);
}

TEST(CpuTimers, StoppingFreezesAndRestartingClears) {
    TimerRig rig;
    write_at(rig.bus, 0xFC, 1, 1);
    write_at(rig.bus, kControl, 0x04, 2);
    write_at(rig.bus, kControl, 0x00, 90);  // ticks at 17, 33, 49, 65, 81 counted
    EXPECT_EQ(read_at(rig.bus, 0xFF, 1000), 5);

    TimerRig again;
    write_at(again.bus, 0xFC, 1, 1);
    write_at(again.bus, kControl, 0x04, 2);
    write_at(again.bus, kControl, 0x00, 90);
    write_at(again.bus, kControl, 0x04, 200);  // restart: counter and divider back to 0
    EXPECT_EQ(read_at(again.bus, 0xFF, 201), 0);
    EXPECT_EQ(read_at(again.bus, 0xFF, 1 + 16 * 13), 1);
}

TEST(CpuTimers, StoreInstructionsClearACounterThroughTheirDummyRead) {
    // MOV dp,A reads its target before writing it; MOV dp,dp does not.
    struct Case {
        uint8_t op[3];
        uint8_t expected_after;
    };
    const Case cases[] = {
        {{0xC4, 0xFF, 0x00}, 0},  // MOV $FF,A
        {{0xFA, 0x00, 0xFF}, 4},  // MOV $FF,$00: the counter keeps its value
    };
    for (const Case& k : cases) {
        TimerRig rig;
        SpcMachine& m = *rig.machine;
        uint8_t* ram = m.ram();
        put_bytes(ram, 0x0200, {k.op[0], k.op[1], k.op[2], 0xEF});
        write_at(rig.bus, 0xFC, 1, 1);
        write_at(rig.bus, kControl, 0x04, 2);
        idle_until(rig.bus, 1 + 16 * 4);  // four ticks
        SpcRegisters r;
        r.pc = 0x0200;
        m.set_registers(r);
        m.cpu().step();
        uint8_t counter = read_at(rig.bus, 0xFF, rig.bus.cycle() + 1);
        EXPECT_EQ(counter, k.expected_after) << "opcode " << int(k.op[0]);
    }
}
