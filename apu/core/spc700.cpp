#include "spc700.h"

#include "spc700_idle_loop.h"
#include "spc700_plain_run.h"

namespace {

// ALU row numbers (opcode >> 5).
enum { kOr, kAnd, kEor, kCmp, kAdc, kSbc };
// Read-modify-write row numbers (opcode >> 5).
enum { kAsl, kRol, kLsr, kRor, kDec, kInc };
}  // namespace

void Spc700::set_registers(const SpcRegisters& r) {
    pc_ = r.pc;
    a_ = r.a;
    x_ = r.x;
    y_ = r.y;
    set_psw(r.psw);
    sp_ = r.sp;
}

SPC_HOT uint16_t Spc700::read_word_dp(uint8_t d) {
    uint8_t lo = read_dp(dp(d));
    uint8_t hi = read_dp(dp(d + 1));
    return uint16_t(lo | hi << 8);
}

SPC_HOT uint16_t Spc700::addr_indexed_indirect() {
    uint8_t d = fetch();
    idle();
    return read_word_dp(uint8_t(d + x_));
}

SPC_HOT uint16_t Spc700::addr_indirect_indexed() {
    uint8_t d = fetch();
    idle();
    return uint16_t(read_word_dp(d) + y_);
}

SPC_HOT uint8_t Spc700::read_operand(uint8_t opcode) {
    switch (opcode & 0x1F) {
    case 0x04: return read_dp(dp(fetch()));
    case 0x05: return read(fetch16());
    case 0x06: dummy_fetch(); return read_dp(dp(x_));
    case 0x07: return read(addr_indexed_indirect());
    case 0x08: return fetch();
    case 0x14: return read_dp(addr_dp_indexed(x_));
    case 0x15: return read(addr_abs_indexed(x_));
    case 0x16: return read(addr_abs_indexed(y_));
    default: return read(addr_indirect_indexed());
    }
}

SPC_HOT void Spc700::store_a(uint8_t opcode) {
    uint16_t addr;
    switch (opcode) {
    case 0xC4: addr = dp(fetch()); break;
    case 0xC5: addr = fetch16(); break;
    case 0xC6:
        dummy_fetch();
        addr = dp(x_);
        break;
    case 0xC7: {
        uint8_t d = fetch();
        idle();
        addr = read_word_dp(uint8_t(d + x_));
        break;
    }
    case 0xD4: addr = addr_dp_indexed(x_); break;
    case 0xD5: addr = addr_abs_indexed(x_); break;
    case 0xD6: addr = addr_abs_indexed(y_); break;
    default: {  // 0xD7: the pointer is read before the index cycle here
        uint16_t base = read_word_dp(fetch());
        idle();
        addr = uint16_t(base + y_);
        break;
    }
    }
    read_before_write(addr);
    write(addr, a_);
}

SPC_HOT uint8_t Spc700::adc(uint8_t a, uint8_t b) {
    unsigned r = a + b + carry();
    c_ = r;
    set_flag(H, (a ^ b ^ r) & 0x10);
    set_flag(V, ~(a ^ b) & (a ^ r) & 0x80);
    set_nz(uint8_t(r));
    return uint8_t(r);
}

SPC_HOT void Spc700::compare(uint8_t a, uint8_t b) {
    set_c(a >= b);
    set_nz(uint8_t(a - b));
}

SPC_HOT uint8_t Spc700::alu(unsigned kind, uint8_t a, uint8_t b) {
    uint8_t r;
    switch (kind) {
    case kOr: r = a | b; break;
    case kAnd: r = a & b; break;
    case kEor: r = a ^ b; break;
    case kCmp: compare(a, b); return a;
    case kAdc: return adc(a, b);
    default: return adc(a, uint8_t(~b));
    }
    set_nz(r);
    return r;
}

SPC_HOT void Spc700::alu_memory(uint8_t opcode) {
    unsigned kind = opcode >> 5;
    uint8_t src;
    uint16_t addr;
    switch (opcode & 0x1F) {
    case 0x09:  // dp,dp
        src = read_dp(dp(fetch()));
        addr = dp(fetch());
        break;
    case 0x18:  // dp,#imm
        src = fetch();
        addr = dp(fetch());
        break;
    default:  // (X),(Y)
        dummy_fetch();
        src = read_dp(dp(y_));
        addr = dp(x_);
        break;
    }
    uint8_t result = alu(kind, read_dp(addr), src);
    if (kind == kCmp)
        idle();
    else
        write_dp(addr, result);
}

SPC_HOT uint8_t Spc700::shift(unsigned kind, uint8_t v) {
    uint8_t r;
    switch (kind) {
    case kAsl:
        c_ = unsigned(v) << 1;
        r = uint8_t(v << 1);
        break;
    case kRol:
        r = uint8_t(v << 1 | carry());
        c_ = unsigned(v) << 1;
        break;
    case kLsr:
        c_ = unsigned(v) << 8;
        r = v >> 1;
        break;
    case kRor:
        r = uint8_t(v >> 1 | carry() << 7);
        c_ = unsigned(v) << 8;
        break;
    case kDec: r = uint8_t(v - 1); break;
    default: r = uint8_t(v + 1); break;
    }
    set_nz(r);
    return r;
}

SPC_HOT void Spc700::shift_memory(uint8_t opcode) {
    uint16_t addr;
    switch (opcode & 0x1F) {
    case 0x0B: addr = dp(fetch()); break;
    case 0x0C: addr = fetch16(); break;
    default: addr = addr_dp_indexed(x_); break;
    }
    write(addr, shift(opcode >> 5, read(addr)));
}

SPC_HOT void Spc700::word_arith(uint8_t opcode) {
    uint8_t d = fetch();
    uint8_t lo = read_dp(dp(d));
    if (opcode != 0x5A) idle();
    uint16_t m = uint16_t(lo | read_dp(dp(d + 1)) << 8);
    uint16_t ya = uint16_t(y_ << 8 | a_);
    if (opcode == 0x5A) {  // CMPW
        set_c(ya >= m);
        set_nz16(uint16_t(ya - m));
        return;
    }
    // SUBW adds the complement with the carry in set; H and V come from the high byte.
    unsigned addend = opcode == 0x9A ? uint16_t(~m) : m;
    unsigned r = ya + addend + (opcode == 0x9A ? 1 : 0);
    set_c(r > 0xFFFF);
    set_flag(H, (ya ^ addend ^ r) & 0x1000);
    set_flag(V, ~(ya ^ addend) & (ya ^ r) & 0x8000);
    set_nz16(uint16_t(r));
    a_ = uint8_t(r);
    y_ = uint8_t(r >> 8);
}

SPC_HOT void Spc700::bit_op(uint8_t opcode) {
    uint16_t operand = fetch16();
    uint16_t addr = operand & 0x1FFF;
    unsigned bit = operand >> 13;
    uint8_t v = read(addr);
    bool b = (v >> bit) & 1;
    bool c = carry();
    switch (opcode) {
    case 0x0A:
        idle();
        set_c(c | b);
        break;  // OR1 C,m.b
    case 0x2A:
        idle();
        set_c(c | !b);
        break;                        // OR1 C,/m.b
    case 0x4A: set_c(c & b); break;   // AND1 C,m.b
    case 0x6A: set_c(c & !b); break;  // AND1 C,/m.b
    case 0x8A:
        idle();
        set_c(c ^ b);
        break;                   // EOR1 C,m.b
    case 0xAA: set_c(b); break;  // MOV1 C,m.b
    case 0xCA:                   // MOV1 m.b,C
        idle();
        write(addr, uint8_t((v & ~(1u << bit)) | unsigned(c) << bit));
        break;
    default:  // NOT1 m.b
        write(addr, uint8_t(v ^ (1u << bit)));
        break;
    }
}

SPC_HOT void Spc700::branch(uint8_t op, bool taken) {
    int8_t offset = int8_t(fetch());
    if (!taken) return;
    idle();
    idle();
    pc_ = uint16_t(pc_ + offset);
    if (offset < 0) after_backward_jump(op, offset);
}

SPC_HOT void Spc700::jump(uint16_t target) {
    const unsigned from = (pc_ - 2) & 0xFFFF;  // just past the opcode
    pc_ = target;
    if (pc_ < from) after_backward_jump(0x5F, 0);
}

SPC_HOT void Spc700::push_pc() {
    push(uint8_t(pc_ >> 8));
    push(uint8_t(pc_));
}

SPC_HOT void Spc700::divide() {
    // The hardware divider does 9-bit steps; a quotient that does not fit in 8 bits comes
    // out as this formula, and X = 0 needs no special case.
    unsigned ya = unsigned(y_) << 8 | a_;
    unsigned x = x_;
    set_flag(V, y_ >= x);
    set_flag(H, (y_ & 0x0F) >= (x & 0x0F));
    if (y_ < 2 * x) {
        a_ = uint8_t(ya / x);
        y_ = uint8_t(ya % x);
    } else {
        unsigned rest = ya - (x << 9);
        a_ = uint8_t(255 - rest / (256 - x));
        y_ = uint8_t(x + rest % (256 - x));
    }
    set_nz(a_);
}

SPC_HOT void Spc700::decimal_adjust(bool subtract) {
    if (!subtract) {
        if (carry() || a_ > 0x99) {
            a_ = uint8_t(a_ + 0x60);
            set_c(true);
        }
        if ((psw_ & H) || (a_ & 0x0F) > 9) a_ = uint8_t(a_ + 6);
    } else {
        if (!carry() || a_ > 0x99) {
            a_ = uint8_t(a_ - 0x60);
            set_c(false);
        }
        if (!(psw_ & H) || (a_ & 0x0F) > 9) a_ = uint8_t(a_ - 6);
    }
    set_nz(a_);
}

// Each opcode of a family gets its own case with its opcode as a constant, so the mode and
// operation switches inside the (inlined) helpers fold away instead of dispatching again.
#define EACH_ALU_READ_MODE(base, CASE)                                                        \
    CASE(base + 0x04)                                                                         \
    CASE(base + 0x05) CASE(base + 0x06) CASE(base + 0x07) CASE(base + 0x08) CASE(base + 0x14) \
        CASE(base + 0x15) CASE(base + 0x16) CASE(base + 0x17)
#define EACH_ALU_MEMORY_MODE(base, CASE) CASE(base + 0x09) CASE(base + 0x18) CASE(base + 0x19)
#define EACH_ALU_ROW(EACH, CASE) \
    EACH(0x00, CASE)             \
    EACH(0x20, CASE) EACH(0x40, CASE) EACH(0x60, CASE) EACH(0x80, CASE) EACH(0xA0, CASE)
#define ALU_A_CASE(code)                               \
    case code:                                         \
        a_ = alu((code) >> 5, a_, read_operand(code)); \
        break;
#define MOV_A_CASE(code)         \
    case code:                   \
        a_ = read_operand(code); \
        set_nz(a_);              \
        break;
#define ALU_MEMORY_CASE(code) \
    case code:                \
        alu_memory(code);     \
        break;
#define STORE_A_CASE(code) \
    case code:             \
        store_a(code);     \
        break;
#define SHIFT_MEMORY_CASE(code) \
    case code:                  \
        shift_memory(code);     \
        break;
#define ROW_CASES(low) \
    case 0x00 + low:   \
    case 0x20 + low:   \
    case 0x40 + low:   \
    case 0x60 + low:   \
    case 0x80 + low:   \
    case 0xA0 + low:   \
    case 0xC0 + low:   \
    case 0xE0 + low
#define ODD_ROW_CASES(low) ROW_CASES(0x10 + low)

void Spc700::step() {
    if (halted_) return;
    attach_clock();
    plain_code_ = false;
    execute();
    detach_clock();
}

// Inlined into the run loop: the dispatch is the hot path of the whole processor.
SPC_HOT void Spc700::execute() {
    uint8_t op = fetch();
    switch (op) {
        EACH_ALU_ROW(EACH_ALU_READ_MODE, ALU_A_CASE)
        EACH_ALU_ROW(EACH_ALU_MEMORY_MODE, ALU_MEMORY_CASE)
        EACH_ALU_READ_MODE(0xE0, MOV_A_CASE)
        STORE_A_CASE(0xC4)
        STORE_A_CASE(0xC5) STORE_A_CASE(0xC6) STORE_A_CASE(0xC7) STORE_A_CASE(0xD4)
            STORE_A_CASE(0xD5) STORE_A_CASE(0xD6) STORE_A_CASE(0xD7)

            // Read-modify-write on memory and on A, X, Y.
            SHIFT_MEMORY_CASE(0x0B) SHIFT_MEMORY_CASE(0x0C) SHIFT_MEMORY_CASE(0x1B)
                SHIFT_MEMORY_CASE(0x2B) SHIFT_MEMORY_CASE(0x2C) SHIFT_MEMORY_CASE(0x3B)
                    SHIFT_MEMORY_CASE(0x4B) SHIFT_MEMORY_CASE(0x4C) SHIFT_MEMORY_CASE(0x5B)
                        SHIFT_MEMORY_CASE(0x6B) SHIFT_MEMORY_CASE(0x6C) SHIFT_MEMORY_CASE(0x7B)
                            SHIFT_MEMORY_CASE(0x8B) SHIFT_MEMORY_CASE(0x8C) SHIFT_MEMORY_CASE(0x9B)
                                SHIFT_MEMORY_CASE(0xAB) SHIFT_MEMORY_CASE(0xAC)
                                    SHIFT_MEMORY_CASE(0xBB) case 0x1C : case 0x3C : case 0x5C
            : case 0x7C : case 0x9C : case 0xBC : dummy_fetch();
        a_ = shift(op >> 5, a_);
        break;
    case 0x1D:
        dummy_fetch();
        x_ = shift(kDec, x_);
        break;
    case 0x3D:
        dummy_fetch();
        x_ = shift(kInc, x_);
        break;
    case 0xDC:
        dummy_fetch();
        y_ = shift(kDec, y_);
        break;
    case 0xFC:
        dummy_fetch();
        y_ = shift(kInc, y_);
        break;

    // Loads and compares of X and Y.
    case 0xCD:
        x_ = fetch();
        set_nz(x_);
        break;
    case 0xF8:
        x_ = read_dp(dp(fetch()));
        set_nz(x_);
        break;
    case 0xF9:
        x_ = read_dp(addr_dp_indexed(y_));
        set_nz(x_);
        break;
    case 0xE9:
        x_ = read(fetch16());
        set_nz(x_);
        break;
    case 0x8D:
        y_ = fetch();
        set_nz(y_);
        break;
    case 0xEB:
        y_ = read_dp(dp(fetch()));
        set_nz(y_);
        break;
    case 0xFB:
        y_ = read_dp(addr_dp_indexed(x_));
        set_nz(y_);
        break;
    case 0xEC:
        y_ = read(fetch16());
        set_nz(y_);
        break;
    case 0xC8: compare(x_, fetch()); break;
    case 0x3E: compare(x_, read_dp(dp(fetch()))); break;
    case 0x1E: compare(x_, read(fetch16())); break;
    case 0xAD: compare(y_, fetch()); break;
    case 0x7E: compare(y_, read_dp(dp(fetch()))); break;
    case 0x5E: compare(y_, read(fetch16())); break;

    // Stores of X and Y, each preceded by a read of the target.
    case 0xD8:
    case 0xD9:
    case 0xC9:
    case 0xCB:
    case 0xDB:
    case 0xCC: {
        uint16_t addr;
        if (op == 0xD8 || op == 0xCB)
            addr = dp(fetch());
        else if (op == 0xD9)
            addr = addr_dp_indexed(y_);
        else if (op == 0xDB)
            addr = addr_dp_indexed(x_);
        else
            addr = fetch16();
        read_before_write(addr);
        write(addr, (op == 0xD8 || op == 0xD9 || op == 0xC9) ? x_ : y_);
        break;
    }
    case 0x8F: {  // MOV dp,#imm
        uint8_t v = fetch();
        uint16_t addr = dp(fetch());
        read_before_write_dp(addr);
        write_dp(addr, v);
        break;
    }
    case 0xFA: {  // MOV dp,dp: no read of the target
        uint8_t v = read_dp(dp(fetch()));
        write_dp(dp(fetch()), v);
        break;
    }
    case 0xAF:  // MOV (X)+,A
        dummy_fetch();
        idle();
        write_dp(dp(x_), a_);
        x_++;
        break;
    case 0xBF:  // MOV A,(X)+
        dummy_fetch();
        a_ = read_dp(dp(x_));
        idle();
        x_++;
        set_nz(a_);
        break;

    // Register transfers.
    case 0x7D:
        dummy_fetch();
        a_ = x_;
        set_nz(a_);
        break;
    case 0xDD:
        dummy_fetch();
        a_ = y_;
        set_nz(a_);
        break;
    case 0x5D:
        dummy_fetch();
        x_ = a_;
        set_nz(x_);
        break;
    case 0xFD:
        dummy_fetch();
        y_ = a_;
        set_nz(y_);
        break;
    case 0x9D:
        dummy_fetch();
        x_ = sp_;
        set_nz(x_);
        break;
    case 0xBD:
        dummy_fetch();
        sp_ = x_;
        break;

    // 16-bit operations on a direct-page word (the high byte wraps inside the page).
    case 0xBA: {  // MOVW YA,dp
        uint8_t d = fetch();
        a_ = read_dp(dp(d));
        idle();
        y_ = read_dp(dp(d + 1));
        set_nz16(uint16_t(y_ << 8 | a_));
        break;
    }
    case 0xDA: {  // MOVW dp,YA
        uint8_t d = fetch();
        read_before_write_dp(dp(d));
        write_dp(dp(d), a_);
        write_dp(dp(d + 1), y_);
        break;
    }
    case 0x1A:
    case 0x3A: {  // DECW, INCW
        uint8_t d = fetch();
        int delta = op == 0x3A ? 1 : -1;
        uint8_t lo = read_dp(dp(d));
        write_dp(dp(d), uint8_t(lo + delta));
        uint8_t hi = read_dp(dp(d + 1));
        uint16_t w = uint16_t((hi << 8 | lo) + delta);
        write_dp(dp(d + 1), uint8_t(w >> 8));
        set_nz16(w);
        break;
    }
    case 0x5A:
    case 0x7A:
    case 0x9A: word_arith(op); break;
    case 0xCF: {  // MUL YA
        dummy_fetch();
        for (int i = 0; i < 7; i++) idle();
        unsigned product = unsigned(y_) * a_;
        a_ = uint8_t(product);
        y_ = uint8_t(product >> 8);
        set_nz(y_);
        if (quirks_) nz_ = (y_ & N ? 0x800 : 0) | (product ? 1 : 0);
        break;
    }
    case 0x9E:  // DIV YA,X
        dummy_fetch();
        for (int i = 0; i < 10; i++) idle();
        divide();
        break;
    case 0x9F:  // XCN
        dummy_fetch();
        idle();
        idle();
        idle();
        a_ = uint8_t(a_ >> 4 | a_ << 4);
        set_nz(a_);
        break;
    case 0xDF:
    case 0xBE:  // DAA, DAS
        dummy_fetch();
        idle();
        decimal_adjust(op == 0xBE);
        break;

        // Bits.
        ROW_CASES(0x02) : ODD_ROW_CASES(0x02) : {  // SET1 / CLR1 dp.bit
            uint16_t addr = dp(fetch());
            uint8_t mask = uint8_t(1u << (op >> 5));
            uint8_t v = read_dp(addr);
            write_dp(addr, (op & 0x10) ? uint8_t(v & ~mask) : uint8_t(v | mask));
            break;
        }
        ROW_CASES(0x03) : ODD_ROW_CASES(0x03) : {  // BBS / BBC dp.bit,rel
            uint8_t v = read_dp(dp(fetch()));
            idle();
            bool set = (v >> (op >> 5)) & 1;
            branch(op, (op & 0x10) ? !set : set);
            break;
        }
    case 0x0A:
    case 0x2A:
    case 0x4A:
    case 0x6A:
    case 0x8A:
    case 0xAA:
    case 0xCA:
    case 0xEA: bit_op(op); break;
    case 0x0E:
    case 0x4E: {  // TSET1 / TCLR1 abs
        uint16_t addr = fetch16();
        uint8_t v = read(addr);
        read(addr);
        set_nz(uint8_t(a_ - v));
        write(addr, op == 0x0E ? uint8_t(v | a_) : uint8_t(v & ~a_));
        break;
    }

    // Flags.
    case 0x60:
        dummy_fetch();
        c_ = 0;
        break;
    case 0x80:
        dummy_fetch();
        c_ = 0x100;
        break;
    case 0xED:
        dummy_fetch();
        idle();
        c_ ^= 0x100;
        break;
    case 0xE0:
        dummy_fetch();
        psw_ &= ~(V | H);
        break;
    case 0x20:
        dummy_fetch();
        psw_ &= ~P;
        dp_base_ = 0;
        break;
    case 0x40:
        dummy_fetch();
        psw_ |= P;
        dp_base_ = 0x100;
        break;
    case 0xA0:
        dummy_fetch();
        idle();
        psw_ |= I;
        break;
    case 0xC0:
        dummy_fetch();
        idle();
        psw_ &= ~I;
        break;

    // Branches and jumps.
    case 0x2F: branch(op, true); break;
    case 0x10: branch(op, !flag_n()); break;
    case 0x30: branch(op, flag_n()); break;
    case 0x50: branch(op, !(psw_ & V)); break;
    case 0x70: branch(op, psw_ & V); break;
    case 0x90: branch(op, !carry()); break;
    case 0xB0: branch(op, carry()); break;
    case 0xD0: branch(op, !flag_z()); break;
    case 0xF0: branch(op, flag_z()); break;
    case 0x2E: {  // CBNE dp,rel
        uint8_t v = read_dp(dp(fetch()));
        idle();
        branch(op, a_ != v);
        break;
    }
    case 0xDE: {  // CBNE dp+X,rel
        uint8_t v = read_dp(addr_dp_indexed(x_));
        idle();
        branch(op, a_ != v);
        break;
    }
    case 0x6E: {  // DBNZ dp,rel
        uint16_t addr = dp(fetch());
        uint8_t v = uint8_t(read_dp(addr) - 1);
        write_dp(addr, v);
        branch(op, v != 0);
        break;
    }
    case 0xFE:  // DBNZ Y,rel
        dummy_fetch();
        idle();
        y_--;
        branch(op, y_ != 0);
        break;
    case 0x5F: jump(fetch16()); break;  // JMP abs
    case 0x1F: {  // JMP [abs+X]
        uint16_t addr = uint16_t(fetch16() + x_);
        idle();
        uint8_t lo = read(addr);
        pc_ = uint16_t(lo | read(uint16_t(addr + 1)) << 8);
        break;
    }
    case 0x3F: {  // CALL abs
        uint16_t target = fetch16();
        idle();
        push_pc();
        pc_ = target;
        idle();
        idle();
        break;
    }
    case 0x4F: {  // PCALL upage
        uint8_t offset = fetch();
        idle();
        push_pc();
        pc_ = uint16_t(0xFF00 | offset);
        idle();
        break;
    }
        ODD_ROW_CASES(0x01) : ROW_CASES(0x01) : {  // TCALL n: vectors from $FFDE downwards
            uint16_t vector = uint16_t(0xFFDE - 2 * (op >> 4));
            dummy_fetch();
            idle();
            push_pc();
            idle();
            uint8_t lo = read(vector);
            pc_ = uint16_t(lo | read(uint16_t(vector + 1)) << 8);
            break;
        }
    case 0x0F: {  // BRK
        dummy_fetch();
        push_pc();
        push(psw());
        idle();
        uint8_t lo = read(0xFFDE);
        pc_ = uint16_t(lo | read(0xFFDF) << 8);
        psw_ = uint8_t((psw_ | B) & ~I);  // N, Z, C and P are unchanged
        break;
    }
    case 0x6F: {  // RET
        dummy_fetch();
        idle();
        uint8_t lo = pop();
        pc_ = uint16_t(lo | pop() << 8);
        break;
    }
    case 0x7F: {  // RETI
        dummy_fetch();
        idle();
        set_psw(pop());
        uint8_t lo = pop();
        pc_ = uint16_t(lo | pop() << 8);
        break;
    }

    // Stack.
    case 0x2D:
        dummy_fetch();
        push(a_);
        idle();
        break;
    case 0x4D:
        dummy_fetch();
        push(x_);
        idle();
        break;
    case 0x6D:
        dummy_fetch();
        push(y_);
        idle();
        break;
    case 0x0D:
        dummy_fetch();
        push(psw());
        idle();
        break;
    case 0xAE:
        dummy_fetch();
        idle();
        a_ = pop();
        break;
    case 0xCE:
        dummy_fetch();
        idle();
        x_ = pop();
        break;
    case 0xEE:
        dummy_fetch();
        idle();
        y_ = pop();
        break;
    case 0x8E:
        dummy_fetch();
        idle();
        set_psw(pop());
        break;

    case 0x00:  // NOP
        dummy_fetch();
        break;
    case 0xEF:
    case 0xFF:  // SLEEP, STOP: nothing but a reset wakes the processor here
        dummy_fetch();
        idle();
        halted_ = true;
        blind_before_ = 0;
        break;
    }
}

void Spc700::run_until(uint64_t end) {
    if (bus_->tracing()) {  // tests only: one traced instruction at a time
        while (!halted_ && bus_->cycle() + kSpc700MaxCycles[bus_->peek(pc_)] <= end) step();
        return;
    }
    run_attached(end, false);
    // A halted processor still lets bus time pass, so the timers keep their pace.
    if (halted_ && bus_->cycle() < end) bus_->set_cycle(end);
}

void Spc700::step_in_run_loop() {
    if (!bus_->tracing()) run_attached(0, true);
}

void Spc700::run_attached(uint64_t end, bool single) {
    // Each run starts the idle-loop watch afresh: all but the registers is put back after.
    const Spc700 before(*this);
    WatchLog watch_log;
    watch_log_ = &watch_log;
    attach_clock();
    run_loop(end, single);
    detach_clock();
    const Spc700 after(*this);
    *this = before;
    pc_ = after.pc_;
    a_ = after.a_;
    x_ = after.x_;
    y_ = after.y_;
    sp_ = after.sp_;
    psw_ = after.psw_;
    nz_ = after.nz_;
    c_ = after.c_;
    dp_base_ = after.dp_base_;
    halted_ = after.halted_;
}

void Spc700::step_general() {
    if (pc_ - 0x100 < plain_code_span_) {
        plain_code_ = true;
        execute();
    } else {
        plain_code_ = false;
        execute();
        if (watching_) follow_watch();
    }
}

void Spc700::after_backward_jump_out(uint8_t op, int offset) { after_backward_jump(op, offset); }

void Spc700::note_watched_read_out(uint16_t addr, uint8_t value) { note_watched_read(addr, value); }

void Spc700::finish_watch_out() { finish_watch(); }

void Spc700::end_watch_out() { end_watch(false); }

SPC_HOT void Spc700::run_loop(uint64_t end, bool single) {
    // Far from the end no instruction can overrun it: those starting before `blind_before_`
    // run without a look at what they are. Halting clears it, so the loop stops on the check
    // it makes anyway.
    constexpr unsigned kLongest = 12;
    run_end_ = end;
    blind_before_ = end >= kLongest ? end - kLongest + 1 : 0;
    // A single instruction is run with an end of 0, which stops the loop after it.
    if (halted_ || (!single && !fits_before(end))) return;
    // (A single instruction runs through the lean dispatch too when it can: with the end at
    // 0 it stops after one.)
    do {
        if (!run_plain()) step_general();
    } while (clock_ < blind_before_ || fits_before(end));
}
