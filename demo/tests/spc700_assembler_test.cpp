// The assembler's output run by the emulator's SPC700: a program that uses every form the
// driver relies on and leaves its results in RAM, and the mistakes the assembler refuses.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "spc700_assembler.h"
#include "spc_file_writer.h"
#include "spc_machine.h"

namespace {

using namespace spc700_asm;

// Runs the program at $0200 until it has surely reached its final endless loop.
std::unique_ptr<SpcMachine> run(const Assembler& a) {
    spc_file::Machine m;
    const std::vector<uint8_t> code = a.finish();
    std::copy(code.begin(), code.end(), m.ram.begin() + a.origin());
    m.pc = a.origin();
    const std::vector<uint8_t> file = spc_file::write(m, {});
    auto machine = std::make_unique<SpcMachine>();
    EXPECT_TRUE(machine->load_snapshot(file.data(), file.size()));
    machine->run_cycles(20000);
    return machine;
}

TEST(Spc700Assembler, ProgramComputesWhatItsSourceSays) {
    Assembler a(0x0200);
    a.MOV(X, imm(0xEF));
    a.MOV(SP, X);
    // A table walked with abs+X, summed with ADC into $40; a pointer read through [dp+X]
    // and [dp]+Y.
    a.MOV(X, imm(0));
    a.MOV(dp(0x40), imm(0));
    a.label("sum");
    a.MOV(A, mem_x("table"));
    a.CLRC();
    a.ADC(A, dp(0x40));
    a.MOV(dp(0x40), A);
    a.INC(X);
    a.CMP(X, imm(4));
    a.BNE("sum");
    a.CALL(mem("point_at_table"));  // pointer at $12
    a.MOV(X, imm(2));
    a.MOV(A, ind_x(0x10));  // [$10+2] = [$12] -> table[0]
    a.MOV(dp(0x41), A);
    a.MOV(Y, imm(3));
    a.MOV(A, ind_y(0x12));  // [$12]+3 -> table[3]
    a.MOV(dp(0x42), A);
    a.MOV(A, mem_y("table"));  // table[3]
    a.EOR(A, imm(0xFF));
    a.MOV(dp(0x43), A);
    // Stack, shifts, logic.
    a.MOV(A, imm(0x81));
    a.PUSH(A);
    a.ASL(A);  // 0x02, carry set
    a.POP(A);
    a.LSR(A);  // 0x40
    a.OR(A, imm(0x05));
    a.AND(A, imm(0x0F));  // 0x05
    a.MOV(dp(0x44), A);
    a.MOV(dp(0x45), imm(3));
    a.ASL(dp(0x45));  // 6
    // Counting loops: DBNZ, CBNE, DEC/INC on dp+X, INCW.
    a.MOV(Y, imm(5));
    a.MOV(dp(0x46), imm(0));
    a.label("count");
    a.INC(dp(0x46));
    a.DBNZ(Y, "count");
    a.MOV(X, imm(1));
    a.MOV(dp(0x47), imm(0));
    a.MOV(A, imm(3));
    a.label("until_three");
    a.INC(dp_x(0x46));
    a.CBNE(dp_x(0x46), "until_three");
    a.MOV(dp(0x48), imm(0xFF));
    a.MOV(dp(0x49), imm(0x00));
    a.INCW(dp(0x48));  // $0100
    a.MOV(A, imm(0x10));
    a.MOV(Y, imm(0x00));
    a.ADDW(YA, dp(0x48));  // $0110
    a.MOVW(dp(0x4A), YA);
    a.MOV(A, imm(7));
    a.MOV(Y, A);
    a.DEC(Y);
    a.MOV(A, Y);
    a.MOV(mem(0x4C), A);  // 6
    a.MOV(A, imm(0x80));
    a.BMI("negative");
    a.MOV(dp(0x4D), imm(0xEE));
    a.label("negative");
    a.CMP(A, imm(0x80));
    a.BCS("done");
    a.MOV(dp(0x4D), imm(0xDD));
    a.label("done");
    a.BRA("done");

    a.label("point_at_table");
    a.MOV(A, mem("table_address", 1));
    a.MOV(dp(0x13), A);
    a.MOV(A, mem("table_address"));
    a.MOV(dp(0x12), A);
    a.RET();
    a.label("table_address");
    a.word("table");
    a.label("table");
    for (uint8_t v : {0x11, 0x22, 0x33, 0x44}) a.byte(v);

    const auto m = run(a);
    const uint8_t* ram = m->ram();
    EXPECT_EQ(ram[0x40], 0xAA);
    EXPECT_EQ(ram[0x41], 0x11);
    EXPECT_EQ(ram[0x42], 0x44);
    EXPECT_EQ(ram[0x43], 0xBB);
    EXPECT_EQ(ram[0x44], 0x05);
    EXPECT_EQ(ram[0x45], 6);
    EXPECT_EQ(ram[0x46], 5);
    EXPECT_EQ(ram[0x47], 3);
    EXPECT_EQ(ram[0x4A] | ram[0x4B] << 8, 0x0110);
    EXPECT_EQ(ram[0x4C], 6);
    EXPECT_EQ(ram[0x4D], 0);  // both branches taken
    EXPECT_EQ(m->registers().pc, a.address_of("done"));
}

TEST(Spc700Assembler, EveryMoveAndStepReachesItsPlace) {
    Assembler a(0x0200);
    a.MOV(X, imm(0xEF));
    a.MOV(SP, X);
    a.MOV(dp(0x20), imm(0x5A));
    a.MOV(X, dp(0x20));
    a.MOV(dp(0x40), X);         // 5A
    a.MOV(dp(0x41), dp(0x20));  // 5A
    a.MOV(X, imm(1));
    a.MOV(Y, imm(0x33));
    a.MOV(dp_x(0x41), Y);  // $42 = 33
    a.MOV(Y, dp_x(0x41));
    a.MOV(dp(0x43), Y);  // 33
    a.MOV(Y, dp(0x20));
    a.PUSH(Y);
    a.POP(A);
    a.INC(A);
    a.INC(A);
    a.DEC(A);
    a.MOV(mem_x("results"), A);        // results[1] = 5B
    a.MOV(A, mem("results_address"));  // pointer at $10
    a.MOV(dp(0x10), A);
    a.MOV(A, mem("results_address", 1));
    a.MOV(dp(0x11), A);
    a.MOV(Y, imm(2));
    a.MOV(A, imm(0x77));
    a.MOV(ind_y(0x10), A);  // results[2] = 77
    a.MOVW(YA, dp(0x41));   // A = [$41], Y = [$42]
    a.MOV(dp(0x49), A);     // 5A
    a.MOV(dp(0x4A), Y);     // 33
    a.MOV(A, imm(0x5A));
    a.MOV(Y, A);
    a.MOV(A, imm(0));
    a.MOV(A, Y);
    a.MOV(dp(0x48), A);  // 5A
    a.DEC(X);
    a.MOV(dp(0x44), X);  // 0
    a.MOV(dp(0x45), imm(1));
    a.DEC(dp(0x45));  // 0
    a.SETC();
    a.MOV(A, imm(0x10));
    a.ADC(A, imm(0x01));  // 12 with the carry
    a.MOV(dp(0x46), A);
    a.CMP(A, dp(0x46));
    a.BNE("wrong");
    a.BPL("done");
    a.label("wrong");
    a.MOV(dp(0x47), imm(0xEE));
    a.label("done");
    a.JMP(mem("done"));
    a.label("results_address");
    a.word("results");
    a.label("results");
    for (int i = 0; i < 4; ++i) a.byte(0);

    const auto m = run(a);
    const uint8_t* ram = m->ram();
    const uint16_t results = a.address_of("results");
    EXPECT_EQ(ram[0x40], 0x5A);
    EXPECT_EQ(ram[0x41], 0x5A);
    EXPECT_EQ(ram[0x42], 0x33);
    EXPECT_EQ(ram[0x43], 0x33);
    EXPECT_EQ(ram[results + 1], 0x5B);
    EXPECT_EQ(ram[results + 2], 0x77);
    EXPECT_EQ(m->registers().a, 0x12);
    EXPECT_EQ(ram[0x44], 0);
    EXPECT_EQ(ram[0x45], 0);
    EXPECT_EQ(ram[0x46], 0x12);
    EXPECT_EQ(ram[0x47], 0);
    EXPECT_EQ(ram[0x48], 0x5A);
    EXPECT_EQ(ram[0x49], 0x5A);
    EXPECT_EQ(ram[0x4A], 0x33);
    EXPECT_EQ(m->registers().pc, a.address_of("done"));
}

TEST(Spc700Assembler, RefusesWhatItCannotEncode) {
    {
        Assembler a(0x0200);
        a.BRA("far");
        for (int i = 0; i < 200; ++i) a.NOP();
        a.label("far");
        EXPECT_THROW(a.finish(), std::runtime_error) << "branch beyond 127 bytes";
    }
    {
        Assembler a(0x0200);
        a.JMP(mem("nowhere"));
        EXPECT_THROW(a.finish(), std::runtime_error) << "undefined label";
    }
    Assembler a(0x0200);
    a.label("twice");
    EXPECT_THROW(a.label("twice"), std::runtime_error);
    EXPECT_THROW(a.MOV(X, ind_x(0x10)), std::runtime_error) << "MOV X,[dp+X] does not exist";
    EXPECT_THROW(a.MOV(SP, Y), std::runtime_error);
    EXPECT_THROW(a.INC(YA), std::runtime_error);
}

TEST(Spc700Assembler, BranchesReachBothWays) {
    Assembler a(0x0300);
    a.label("back");
    a.NOP();
    a.BNE("back");     // -3
    a.BEQ("forward");  // +1
    a.NOP();
    a.label("forward");
    const std::vector<uint8_t> code = a.finish();
    EXPECT_EQ(code, (std::vector<uint8_t>{0x00, 0xD0, 0xFD, 0xF0, 0x01, 0x00}));
}

}  // namespace
