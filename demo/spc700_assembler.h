// A small SPC700 assembler embedded in C++: each call emits one instruction, written the way
// the instruction reads in assembly, for example
//
//     a.MOV(A, dp(0xFD));       // MOV A,$FD
//     a.BEQ("wait");            // BEQ wait
//     a.MOV(A, ind_x(0x10));    // MOV A,[$10+X]
//
// Only the instructions the sound driver needs are here. Labels may be used before they are
// defined; branches and absolute operands are patched when the program is finished, and a
// branch out of reach or a label never defined is an error then.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace spc700_asm {

// Registers as operands.
enum Reg { A, X, Y, YA, SP };

// Addressing modes: direct page, its X-indexed form, absolute (`!abs`), absolute indexed,
// [dp+X] and [dp]+Y. An absolute operand (mem) may name a label, with an offset.
struct Imm {
    uint8_t value;
};
struct Dp {
    uint8_t addr;
};
struct DpX {
    uint8_t addr;
};
struct Abs {
    uint16_t addr;      // the address, or the offset from the label when there is one
    std::string label;  // empty for a plain address
};
struct AbsX {
    Abs base;
};
struct AbsY {
    Abs base;
};
struct IndX {
    uint8_t addr;
};
struct IndY {
    uint8_t addr;
};

inline Imm imm(uint8_t v) {
    return {v};
}
inline Dp dp(uint8_t a) {
    return {a};
}
inline DpX dp_x(uint8_t a) {
    return {a};
}
inline Abs mem(uint16_t a) {
    return {a, {}};
}
inline Abs mem(const std::string& label, uint16_t offset = 0) {
    return {offset, label};
}
inline AbsX mem_x(Abs a) {
    return {std::move(a)};
}
inline AbsY mem_y(Abs a) {
    return {std::move(a)};
}
inline AbsX mem_x(const std::string& label, uint16_t offset = 0) {
    return {mem(label, offset)};
}
inline AbsY mem_y(const std::string& label, uint16_t offset = 0) {
    return {mem(label, offset)};
}
inline IndX ind_x(uint8_t a) {
    return {a};
}
inline IndY ind_y(uint8_t a) {
    return {a};
}

class Assembler {
public:
    // The program starts at `origin` in SPC700 memory.
    explicit Assembler(uint16_t origin) : origin_(origin) {}

    void label(const std::string& name);
    uint16_t here() const { return uint16_t(origin_ + code_.size()); }
    // Raw data in the program (tables).
    void byte(uint8_t v) { code_.push_back(v); }
    void word(uint16_t v);
    void word(const std::string& label);

    // Patches every label reference; throws std::runtime_error naming what is wrong.
    std::vector<uint8_t> finish() const;
    // Address of a defined label, after finish() or as soon as it is defined.
    uint16_t address_of(const std::string& name) const;
    uint16_t origin() const { return origin_; }

    // Moves.
    void MOV(Reg to, Imm v);   // MOV A/X/Y,#imm
    void MOV(Reg to, Reg r);   // MOV A,X  A,Y  X,A  Y,A  X,SP  SP,X
    void MOV(Reg to, Dp d);    // MOV A/X/Y,dp
    void MOV(Reg to, DpX d);   // MOV A,dp+X  Y,dp+X
    void MOV(Reg to, Abs a);   // MOV A,!abs
    void MOV(Reg to, AbsX a);  // MOV A,!abs+X
    void MOV(Reg to, AbsY a);  // MOV A,!abs+Y
    void MOV(Reg to, IndX i);  // MOV A,[dp+X]
    void MOV(Reg to, IndY i);  // MOV A,[dp]+Y
    void MOV(Dp d, Reg r);     // MOV dp,A/X/Y
    void MOV(DpX d, Reg r);    // MOV dp+X,A/Y
    void MOV(Abs a, Reg r);    // MOV !abs,A
    void MOV(AbsX a, Reg r);   // MOV !abs+X,A
    void MOV(IndY i, Reg r);   // MOV [dp]+Y,A
    void MOV(Dp d, Imm v);     // MOV dp,#imm
    void MOV(Dp to, Dp from);  // MOV dp,dp
    void MOVW(Reg ya, Dp d);   // MOVW YA,dp
    void MOVW(Dp d, Reg ya);   // MOVW dp,YA

    // Arithmetic and logic.
    void OR(Reg a, Imm v);
    void OR(Reg a, Dp d);
    void AND(Reg a, Imm v);
    void AND(Reg a, Dp d);
    void EOR(Reg a, Imm v);
    void CMP(Reg r, Imm v);  // CMP A/X/Y,#imm
    void CMP(Reg a, Dp d);
    void ADC(Reg a, Imm v);
    void ADC(Reg a, Dp d);
    void ADC(Reg a, DpX d);
    void INC(Reg r);
    void DEC(Reg r);
    void INC(Dp d);
    void DEC(Dp d);
    void INC(DpX d);
    void DEC(DpX d);
    void INCW(Dp d);
    void ASL(Reg a);
    void LSR(Reg a);
    void ASL(Dp d);
    void ADDW(Reg ya, Dp d);
    void CLRC();
    void SETC();
    void CLRP();

    // Control flow.
    void BRA(const std::string& to);
    void BEQ(const std::string& to);
    void BNE(const std::string& to);
    void BCS(const std::string& to);
    void BCC(const std::string& to);
    void BMI(const std::string& to);
    void BPL(const std::string& to);
    void CBNE(DpX d, const std::string& to);  // CBNE dp+X,rel
    void DBNZ(Reg y, const std::string& to);  // DBNZ Y,rel
    void JMP(Abs a);
    void CALL(Abs a);
    void RET();
    void PUSH(Reg r);
    void POP(Reg r);
    void NOP();

private:
    struct Fixup {
        size_t at;          // where the operand goes in code_
        std::string label;  // what it refers to
        bool relative;      // 8-bit branch offset, else 16-bit address
        size_t next;        // for a branch: offset of the byte after the instruction
    };
    void op(uint8_t opcode) { code_.push_back(opcode); }
    void abs_operand(const Abs& a);
    void branch(uint8_t opcode, const std::string& to);
    [[noreturn]] static void bad(const char* form);

    uint16_t origin_;
    std::vector<uint8_t> code_;
    std::map<std::string, uint16_t> labels_;
    std::vector<Fixup> fixups_;
};

}  // namespace spc700_asm
