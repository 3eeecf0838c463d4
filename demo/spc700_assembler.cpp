#include "spc700_assembler.h"

#include <stdexcept>

namespace spc700_asm {

void Assembler::label(const std::string& name) {
    if (!labels_.emplace(name, here()).second)
        throw std::runtime_error("label defined twice: " + name);
}

void Assembler::word(uint16_t v) {
    byte(uint8_t(v));
    byte(uint8_t(v >> 8));
}

void Assembler::word(const std::string& label) {
    abs_operand(mem(label));
}

uint16_t Assembler::address_of(const std::string& name) const {
    const auto it = labels_.find(name);
    if (it == labels_.end()) throw std::runtime_error("undefined label: " + name);
    return it->second;
}

std::vector<uint8_t> Assembler::finish() const {
    std::vector<uint8_t> out = code_;
    for (const Fixup& f : fixups_) {
        const uint16_t target = address_of(f.label);
        if (f.relative) {
            const int distance = int(target) - int(origin_ + f.next);
            if (distance < -128 || distance > 127)
                throw std::runtime_error("branch out of reach: " + f.label);
            out[f.at] = uint8_t(int8_t(distance));
        } else {
            const uint16_t v = uint16_t(target + (out[f.at] | out[f.at + 1] << 8));
            out[f.at] = uint8_t(v);
            out[f.at + 1] = uint8_t(v >> 8);
        }
    }
    return out;
}

void Assembler::abs_operand(const Abs& a) {
    // With a label the stored word is the offset; finish() adds the label's address.
    if (!a.label.empty()) fixups_.push_back({code_.size(), a.label, false, 0});
    word(a.addr);
}

void Assembler::branch(uint8_t opcode, const std::string& to) {
    op(opcode);
    fixups_.push_back({code_.size(), to, true, code_.size() + 1});
    byte(0);
}

void Assembler::bad(const char* form) {
    throw std::runtime_error(std::string("no such SPC700 instruction: ") + form);
}

// ---- moves ----

void Assembler::MOV(Reg to, Imm v) {
    switch (to) {
    case A: op(0xE8); break;
    case X: op(0xCD); break;
    case Y: op(0x8D); break;
    default: bad("MOV r,#imm");
    }
    byte(v.value);
}

void Assembler::MOV(Reg to, Reg r) {
    if (to == A && r == X) return op(0x7D);
    if (to == A && r == Y) return op(0xDD);
    if (to == X && r == A) return op(0x5D);
    if (to == Y && r == A) return op(0xFD);
    if (to == X && r == SP) return op(0x9D);
    if (to == SP && r == X) return op(0xBD);
    bad("MOV r,r");
}

void Assembler::MOV(Reg to, Dp d) {
    switch (to) {
    case A: op(0xE4); break;
    case X: op(0xF8); break;
    case Y: op(0xEB); break;
    default: bad("MOV r,dp");
    }
    byte(d.addr);
}

void Assembler::MOV(Reg to, DpX d) {
    switch (to) {
    case A: op(0xF4); break;
    case Y: op(0xFB); break;
    default: bad("MOV r,dp+X");
    }
    byte(d.addr);
}

void Assembler::MOV(Reg to, Abs a) {
    if (to != A) bad("MOV r,!abs");
    op(0xE5);
    abs_operand(a);
}

void Assembler::MOV(Reg to, AbsX a) {
    if (to != A) bad("MOV r,!abs+X");
    op(0xF5);
    abs_operand(a.base);
}

void Assembler::MOV(Reg to, AbsY a) {
    if (to != A) bad("MOV r,!abs+Y");
    op(0xF6);
    abs_operand(a.base);
}

void Assembler::MOV(Reg to, IndX i) {
    if (to != A) bad("MOV r,[dp+X]");
    op(0xE7);
    byte(i.addr);
}

void Assembler::MOV(Reg to, IndY i) {
    if (to != A) bad("MOV r,[dp]+Y");
    op(0xF7);
    byte(i.addr);
}

void Assembler::MOV(Dp d, Reg r) {
    switch (r) {
    case A: op(0xC4); break;
    case X: op(0xD8); break;
    case Y: op(0xCB); break;
    default: bad("MOV dp,r");
    }
    byte(d.addr);
}

void Assembler::MOV(DpX d, Reg r) {
    switch (r) {
    case A: op(0xD4); break;
    case Y: op(0xDB); break;
    default: bad("MOV dp+X,r");
    }
    byte(d.addr);
}

void Assembler::MOV(Abs a, Reg r) {
    if (r != A) bad("MOV !abs,r");
    op(0xC5);
    abs_operand(a);
}

void Assembler::MOV(AbsX a, Reg r) {
    if (r != A) bad("MOV !abs+X,r");
    op(0xD5);
    abs_operand(a.base);
}

void Assembler::MOV(IndY i, Reg r) {
    if (r != A) bad("MOV [dp]+Y,r");
    op(0xD7);
    byte(i.addr);
}

void Assembler::MOV(Dp d, Imm v) {
    op(0x8F);  // operands: the value, then the address
    byte(v.value);
    byte(d.addr);
}

void Assembler::MOV(Dp to, Dp from) {
    op(0xFA);  // operands: source, then destination
    byte(from.addr);
    byte(to.addr);
}

void Assembler::MOVW(Reg ya, Dp d) {
    if (ya != YA) bad("MOVW r,dp");
    op(0xBA);
    byte(d.addr);
}

void Assembler::MOVW(Dp d, Reg ya) {
    if (ya != YA) bad("MOVW dp,r");
    op(0xDA);
    byte(d.addr);
}

// ---- arithmetic and logic ----

void Assembler::OR(Reg a, Imm v) {
    if (a != A) bad("OR r,#imm");
    op(0x08);
    byte(v.value);
}

void Assembler::OR(Reg a, Dp d) {
    if (a != A) bad("OR r,dp");
    op(0x04);
    byte(d.addr);
}

void Assembler::AND(Reg a, Imm v) {
    if (a != A) bad("AND r,#imm");
    op(0x28);
    byte(v.value);
}

void Assembler::AND(Reg a, Dp d) {
    if (a != A) bad("AND r,dp");
    op(0x24);
    byte(d.addr);
}

void Assembler::EOR(Reg a, Imm v) {
    if (a != A) bad("EOR r,#imm");
    op(0x48);
    byte(v.value);
}

void Assembler::CMP(Reg r, Imm v) {
    switch (r) {
    case A: op(0x68); break;
    case X: op(0xC8); break;
    case Y: op(0xAD); break;
    default: bad("CMP r,#imm");
    }
    byte(v.value);
}

void Assembler::CMP(Reg a, Dp d) {
    if (a != A) bad("CMP r,dp");
    op(0x64);
    byte(d.addr);
}

void Assembler::ADC(Reg a, Imm v) {
    if (a != A) bad("ADC r,#imm");
    op(0x88);
    byte(v.value);
}

void Assembler::ADC(Reg a, Dp d) {
    if (a != A) bad("ADC r,dp");
    op(0x84);
    byte(d.addr);
}

void Assembler::ADC(Reg a, DpX d) {
    if (a != A) bad("ADC r,dp+X");
    op(0x94);
    byte(d.addr);
}

void Assembler::INC(Reg r) {
    switch (r) {
    case A: return op(0xBC);
    case X: return op(0x3D);
    case Y: return op(0xFC);
    default: bad("INC r");
    }
}

void Assembler::DEC(Reg r) {
    switch (r) {
    case A: return op(0x9C);
    case X: return op(0x1D);
    case Y: return op(0xDC);
    default: bad("DEC r");
    }
}

void Assembler::INC(Dp d) {
    op(0xAB);
    byte(d.addr);
}

void Assembler::DEC(Dp d) {
    op(0x8B);
    byte(d.addr);
}

void Assembler::INC(DpX d) {
    op(0xBB);
    byte(d.addr);
}

void Assembler::DEC(DpX d) {
    op(0x9B);
    byte(d.addr);
}

void Assembler::INCW(Dp d) {
    op(0x3A);
    byte(d.addr);
}

void Assembler::ASL(Reg a) {
    if (a != A) bad("ASL r");
    op(0x1C);
}

void Assembler::LSR(Reg a) {
    if (a != A) bad("LSR r");
    op(0x5C);
}

void Assembler::ASL(Dp d) {
    op(0x0B);
    byte(d.addr);
}

void Assembler::ADDW(Reg ya, Dp d) {
    if (ya != YA) bad("ADDW r,dp");
    op(0x7A);
    byte(d.addr);
}

void Assembler::CLRC() {
    op(0x60);
}
void Assembler::SETC() {
    op(0x80);
}
void Assembler::CLRP() {
    op(0x20);
}

// ---- control flow ----

void Assembler::BRA(const std::string& to) {
    branch(0x2F, to);
}
void Assembler::BEQ(const std::string& to) {
    branch(0xF0, to);
}
void Assembler::BNE(const std::string& to) {
    branch(0xD0, to);
}
void Assembler::BCS(const std::string& to) {
    branch(0xB0, to);
}
void Assembler::BCC(const std::string& to) {
    branch(0x90, to);
}
void Assembler::BMI(const std::string& to) {
    branch(0x30, to);
}
void Assembler::BPL(const std::string& to) {
    branch(0x10, to);
}

void Assembler::CBNE(DpX d, const std::string& to) {
    op(0xDE);
    byte(d.addr);
    fixups_.push_back({code_.size(), to, true, code_.size() + 1});
    byte(0);
}

void Assembler::DBNZ(Reg y, const std::string& to) {
    if (y != Y) bad("DBNZ r,rel");
    branch(0xFE, to);
}

void Assembler::JMP(Abs a) {
    op(0x5F);
    abs_operand(a);
}

void Assembler::CALL(Abs a) {
    op(0x3F);
    abs_operand(a);
}

void Assembler::RET() {
    op(0x6F);
}

void Assembler::PUSH(Reg r) {
    switch (r) {
    case A: return op(0x2D);
    case X: return op(0x4D);
    case Y: return op(0x6D);
    default: bad("PUSH r");
    }
}

void Assembler::POP(Reg r) {
    switch (r) {
    case A: return op(0xAE);
    case X: return op(0xCE);
    case Y: return op(0xEE);
    default: bad("POP r");
    }
}

void Assembler::NOP() {
    op(0x00);
}

}  // namespace spc700_asm
