// DAA and DAS after ADC and SBC on every pair of BCD bytes, with either carry in: many of
// these leave the half carry set, which the single-instruction vectors never start with.
#include <gtest/gtest.h>

#include <memory>

#include "smp_bus.h"
#include "spc700.h"

namespace {
uint8_t to_bcd(int n) {
    return uint8_t((n / 10) << 4 | (n % 10));
}

struct FlatCpu {
    std::unique_ptr<SmpBus> bus = std::make_unique<SmpBus>();
    Spc700 cpu{*bus};
    FlatCpu() { bus->set_flat(true); }

    // Runs `op #operand` then the adjust instruction from $0200 and returns A and PSW.
    SpcRegisters run(uint8_t op, uint8_t operand, uint8_t adjust, uint8_t a, bool carry) {
        uint8_t* ram = bus->ram();
        ram[0x200] = op;
        ram[0x201] = operand;
        ram[0x202] = adjust;
        SpcRegisters r;
        r.pc = 0x200;
        r.a = a;
        r.psw = carry ? Spc700::C : 0;
        cpu.set_registers(r);
        cpu.step();
        cpu.step();
        return cpu.registers();
    }
};

void expect_result(const SpcRegisters& r, int value, bool carry, int x, int y, bool c_in) {
    uint8_t want = to_bcd(value);
    ASSERT_EQ(r.a, want) << x << ", " << y << ", carry in " << c_in;
    ASSERT_EQ(bool(r.psw & Spc700::C), carry) << x << ", " << y << ", carry in " << c_in;
    ASSERT_EQ(bool(r.psw & Spc700::Z), want == 0);
    ASSERT_EQ(bool(r.psw & Spc700::N), bool(want & 0x80));
}
}  // namespace

TEST(CpuDecimalAdjust, DaaAfterAdcGivesDecimalSum) {
    FlatCpu rig;
    for (int x = 0; x < 100; x++)
        for (int y = 0; y < 100; y++)
            for (int c = 0; c < 2; c++) {
                int sum = x + y + c;
                SpcRegisters r = rig.run(0x88, to_bcd(y), 0xDF, to_bcd(x), c);
                expect_result(r, sum % 100, sum >= 100, x, y, c);
            }
}

TEST(CpuDecimalAdjust, DasAfterSbcGivesDecimalDifference) {
    FlatCpu rig;
    for (int x = 0; x < 100; x++)
        for (int y = 0; y < 100; y++)
            for (int c = 0; c < 2; c++) {
                int diff = x - y - (1 - c);
                SpcRegisters r = rig.run(0xA8, to_bcd(y), 0xBE, to_bcd(x), c);
                expect_result(r, (diff + 100) % 100, diff >= 0, x, y, c);
            }
}

TEST(CpuDecimalAdjust, HalfCarryAloneCorrectsTheLowDigit) {
    // The low digit is valid in every case, so only H decides whether 6 is added or taken.
    struct Case {
        uint8_t op;
        uint8_t a;
        uint8_t psw;
        uint8_t want_a;
        uint8_t want_c;
    };
    const Case cases[] = {
        {0xDF, 0x12, Spc700::H, 0x18, 0},  // DAA, H set, low digit valid
        {0xDF, 0x12, 0, 0x12, 0},          // DAA, H clear: unchanged
        {0xDF, 0x12, Spc700::H | Spc700::C, 0x78, 1},
        {0xBE, 0x18, Spc700::C, 0x12, 1},  // DAS, H clear means a half borrow
        {0xBE, 0x18, Spc700::C | Spc700::H, 0x18, 1},
        {0xBE, 0x18, Spc700::H, 0xB8, 0},  // DAS, C clear: high digit too
    };
    FlatCpu rig;
    for (const Case& k : cases) {
        rig.bus->ram()[0x300] = k.op;
        SpcRegisters r;
        r.pc = 0x300;
        r.a = k.a;
        r.psw = k.psw;
        rig.cpu.set_registers(r);
        rig.cpu.step();
        SpcRegisters out = rig.cpu.registers();
        EXPECT_EQ(out.a, k.want_a)
            << "op " << int(k.op) << " a " << int(k.a) << " psw " << int(k.psw);
        EXPECT_EQ(out.psw & Spc700::C, k.want_c);
        EXPECT_EQ(out.psw & Spc700::H, k.psw & Spc700::H) << "H is left as it was";
        EXPECT_EQ(rig.bus->cycle(), 3u);
        rig.bus->set_cycle(0);
    }
}
