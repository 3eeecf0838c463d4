#include "random_program.h"

#include <algorithm>
#include <initializer_list>
#include <random>

#include "instruction_text.h"
#include "spc_image_builder.h"

namespace {

constexpr uint8_t kIndirectPointers[] = {0xC0, 0xC2, 0xC4, 0xC6};  // into $0400-$04FF
constexpr uint8_t kPointerToF0 = 0xC8;                             // -> $00F0
constexpr uint8_t kPointerToFA = 0xCA;                             // -> $00FA
constexpr uint8_t kAluBases[] = {0x00, 0x20, 0x40, 0x60, 0x80, 0xA0};

class Generator {
public:
    Generator(uint32_t seed, const FuzzShape& shape)
        : rng_(seed), test_register_(shape.test_register), boot_rom_(shape.boot_rom) {}

    unsigned pick(unsigned n) { return unsigned(rng_() % n); }
    uint8_t byte() { return uint8_t(rng_()); }
    bool chance(unsigned percent) { return pick(100) < percent; }

    Unit unit(bool in_body);
    Unit setup();

private:
    // Building the current unit.
    // One instruction, listed as the opcode table spells it.
    void emit(std::initializer_list<uint8_t> bytes) {
        if (!u_.text.empty()) u_.text += "; ";
        u_.text += instruction_text(bytes.begin());
        u_.code.insert(u_.code.end(), bytes);
    }
    void touch(uint16_t addr) { u_.touched.push_back(addr); }
    // Registers are left out: the dump reading a timer counter would clear it.
    void touch_data(uint16_t addr) {
        if (addr < 0xF0 || addr >= 0x100) touch(addr);
    }
    uint16_t dp_addr(uint8_t dp) const { return uint16_t((p_ ? 0x100 : 0) | dp); }

    // Operand pickers.
    uint8_t data_dp() { return uint8_t(pick(0xC0)); }
    uint8_t word_dp() { return uint8_t(pick(0xBF)); }
    uint8_t read_dp() { return !p_ && chance(15) ? uint8_t(0xF0 + pick(16)) : data_dp(); }
    uint16_t data_abs() {
        return chance(50) ? uint16_t(pick(0xC0)) : uint16_t(0x400 + pick(0x200));
    }
    uint16_t read_abs() { return chance(15) ? uint16_t(0xF0 + pick(16)) : data_abs(); }
    uint16_t abs_base() { return uint16_t(0x400 + pick(0x100)); }
    uint8_t io_reg() { return chance(40) ? uint8_t(0xFD + pick(3)) : uint8_t(0xF0 + pick(16)); }

    void set_x(uint8_t v) { emit({0xCD, v}); }
    void set_y(uint8_t v) { emit({0x8D, v}); }
    void set_a(uint8_t v) { emit({0xE8, v}); }
    void op_dp(uint8_t op, uint8_t dp) { emit({op, dp}); }
    void op_abs(uint8_t op, uint16_t a) { emit({op, uint8_t(a), uint8_t(a >> 8)}); }

    void alu();
    void compare_xy();
    void load();
    void store();
    void register_move();
    void inc_dec_shift();
    void word();
    void mul_div();
    void decimal();
    void bits();
    void flags(bool in_body);
    void stack();
    void branch();
    void io_read();
    void high_page();
    void io_write();
    void io_rmw();
    void timer_control();
    void select_safe_dsp_register();

    std::mt19937 rng_;
    Unit u_;
    bool test_register_;
    bool boot_rom_;
    // A register for random stores and read-modify-writes: CONTROL only while it may map
    // the boot ROM.
    uint8_t store_reg(uint8_t first) {
        uint8_t r;
        do r = uint8_t(first + pick(0x100 - first));
        while (r == 0xF1 && !boot_rom_);
        return r;
    }
    bool p_ = false;  // direct page is page 1
    int depth_ = 0;   // bytes pushed
};

void Generator::alu() {
    const unsigned k = pick(6);
    const uint8_t b = kAluBases[k];
    const bool writes = b != 0x60;
    switch (pick(12)) {
    case 0: {
        const uint8_t d = read_dp();
        op_dp(b + 0x04, d);
        if (d < 0xC0) touch(dp_addr(d));
        break;
    }
    case 1: {
        const uint16_t a = read_abs();
        op_abs(b + 0x05, a);
        touch_data(a);
        break;
    }
    case 2: emit({uint8_t(b + 0x06)}); break;
    case 3: {
        const uint8_t ptr = kIndirectPointers[pick(4)], x = byte();
        set_x(x);
        op_dp(b + 0x07, uint8_t(ptr - x));
        break;
    }
    case 4: {
        const uint8_t v = byte();
        emit({uint8_t(b + 0x08), v});
        break;
    }
    case 5: {
        const uint8_t s = read_dp(), d = data_dp();
        emit({uint8_t(b + 0x09), s, d});
        touch(dp_addr(d));
        break;
    }
    case 6: {
        op_dp(b + 0x14, byte());
        break;
    }
    case 7: {
        op_abs(b + 0x15, abs_base());
        break;
    }
    case 8: {
        op_abs(b + 0x16, abs_base());
        break;
    }
    case 9: {
        op_dp(b + 0x17, kIndirectPointers[pick(4)]);
        break;
    }
    case 10: {
        const uint8_t v = byte(), d = data_dp();
        emit({uint8_t(b + 0x18), v, d});
        touch(dp_addr(d));
        break;
    }
    default:
        if (writes) set_x(data_dp());
        emit({uint8_t(b + 0x19)});
        break;
    }
}

void Generator::compare_xy() {
    switch (pick(6)) {
    case 0: {
        const uint8_t v = byte();
        emit({0xC8, v});
        break;
    }
    case 1: op_dp(0x3E, read_dp()); break;
    case 2: op_abs(0x1E, read_abs()); break;
    case 3: {
        const uint8_t v = byte();
        emit({0xAD, v});
        break;
    }
    case 4: op_dp(0x7E, read_dp()); break;
    default: op_abs(0x5E, read_abs()); break;
    }
}

void Generator::load() {
    switch (pick(18)) {
    case 0: set_a(byte()); break;
    case 1: emit({0xE6}); break;
    case 2: emit({0xBF}); break;
    case 3: {
        const uint8_t d = read_dp();
        op_dp(0xE4, d);
        if (d < 0xC0) touch(dp_addr(d));
        break;
    }
    case 4: op_dp(0xF4, byte()); break;
    case 5: {
        const uint16_t a = read_abs();
        op_abs(0xE5, a);
        touch_data(a);
        break;
    }
    case 6: op_abs(0xF5, abs_base()); break;
    case 7: op_abs(0xF6, abs_base()); break;
    case 8: {
        const uint8_t x = byte();
        set_x(x);
        op_dp(0xE7, uint8_t(kIndirectPointers[pick(4)] - x));
        break;
    }
    case 9: op_dp(0xF7, kIndirectPointers[pick(4)]); break;
    case 10: set_x(byte()); break;
    case 11: op_dp(0xF8, read_dp()); break;
    case 12: op_dp(0xF9, byte()); break;
    case 13: op_abs(0xE9, read_abs()); break;
    case 14: set_y(byte()); break;
    case 15: op_dp(0xEB, read_dp()); break;
    case 16: op_dp(0xFB, byte()); break;
    default: op_abs(0xEC, read_abs()); break;
    }
}

void Generator::store() {
    switch (pick(17)) {
    case 0: {
        const uint8_t x = data_dp();
        set_x(x);
        emit({0xC6});
        touch(dp_addr(x));
        break;
    }
    case 1: {
        const uint8_t x = data_dp();
        set_x(x);
        emit({0xAF});
        touch(dp_addr(x));
        break;
    }
    case 2: {
        const uint8_t d = data_dp();
        op_dp(0xC4, d);
        touch(dp_addr(d));
        break;
    }
    case 3: {
        const uint8_t x = byte(), t = data_dp();
        set_x(x);
        op_dp(0xD4, uint8_t(t - x));
        touch(dp_addr(t));
        break;
    }
    case 4: {
        const uint16_t a = data_abs();
        op_abs(0xC5, a);
        touch(a);
        break;
    }
    case 5: op_abs(0xD5, abs_base()); break;
    case 6: op_abs(0xD6, abs_base()); break;
    case 7: {
        const uint8_t x = byte();
        set_x(x);
        op_dp(0xC7, uint8_t(kIndirectPointers[pick(4)] - x));
        break;
    }
    case 8: op_dp(0xD7, kIndirectPointers[pick(4)]); break;
    case 9: {
        const uint8_t d = data_dp();
        op_dp(0xD8, d);
        touch(dp_addr(d));
        break;
    }
    case 10: {
        const uint8_t y = byte(), t = data_dp();
        set_y(y);
        op_dp(0xD9, uint8_t(t - y));
        touch(dp_addr(t));
        break;
    }
    case 11: {
        const uint16_t a = data_abs();
        op_abs(0xC9, a);
        touch(a);
        break;
    }
    case 12: {
        const uint8_t d = data_dp();
        op_dp(0xCB, d);
        touch(dp_addr(d));
        break;
    }
    case 13: {
        const uint8_t x = byte(), t = data_dp();
        set_x(x);
        op_dp(0xDB, uint8_t(t - x));
        touch(dp_addr(t));
        break;
    }
    case 14: {
        const uint16_t a = data_abs();
        op_abs(0xCC, a);
        touch(a);
        break;
    }
    case 15: {
        const uint8_t s = read_dp(), d = data_dp();
        emit({0xFA, s, d});
        touch(dp_addr(d));
        break;
    }
    default: {
        const uint8_t v = byte(), d = data_dp();
        emit({0x8F, v, d});
        touch(dp_addr(d));
        break;
    }
    }
}

void Generator::register_move() {
    static const uint8_t ops[] = {0x7D, 0xDD, 0x5D, 0xFD, 0x9D, 0x9F, 0x00};
    const unsigned k = pick(7);
    emit({ops[k]});
}

void Generator::inc_dec_shift() {
    // INC, DEC, ASL, ROL, LSR, ROR: accumulator, dp, dp+X, !abs.
    static const uint8_t acc[] = {0xBC, 0x9C, 0x1C, 0x3C, 0x5C, 0x7C};
    static const uint8_t dp[] = {0xAB, 0x8B, 0x0B, 0x2B, 0x4B, 0x6B};
    static const uint8_t dpx[] = {0xBB, 0x9B, 0x1B, 0x3B, 0x5B, 0x7B};
    static const uint8_t abs[] = {0xAC, 0x8C, 0x0C, 0x2C, 0x4C, 0x6C};
    const unsigned k = pick(6);
    switch (pick(6)) {
    case 0: emit({acc[k]}); break;
    case 1: {
        static const uint8_t xy[] = {0x3D, 0x1D, 0xFC, 0xDC};
        const unsigned j = pick(4);
        emit({xy[j]});
        break;
    }
    case 2:
    case 3: {
        const uint8_t d = data_dp();
        op_dp(dp[k], d);
        touch(dp_addr(d));
        break;
    }
    case 4: {
        const uint8_t x = byte(), t = data_dp();
        set_x(x);
        op_dp(dpx[k], uint8_t(t - x));
        touch(dp_addr(t));
        break;
    }
    default: {
        const uint16_t a = data_abs();
        op_abs(abs[k], a);
        touch(a);
        break;
    }
    }
}

void Generator::word() {
    const uint8_t d = word_dp();
    switch (pick(7)) {
    case 0: op_dp(0xBA, !p_ && chance(20) ? uint8_t(0xF4 + pick(12)) : d); break;
    case 1:
        op_dp(0xDA, d);
        touch(dp_addr(d)), touch(dp_addr(d + 1));
        break;
    case 2:
        op_dp(0x3A, d);
        touch(dp_addr(d)), touch(dp_addr(d + 1));
        break;
    case 3:
        op_dp(0x1A, d);
        touch(dp_addr(d)), touch(dp_addr(d + 1));
        break;
    case 4: op_dp(0x7A, d); break;
    case 5: op_dp(0x9A, d); break;
    default: op_dp(0x5A, d); break;
    }
}

void Generator::mul_div() {
    if (chance(35)) {
        if (chance(50)) set_y(byte()), set_a(byte());
        emit({0xCF});
        return;
    }
    if (chance(70)) {
        // Operands that reach every path of the divider, overflow included.
        uint8_t y = byte(), a = byte(), x = byte();
        switch (pick(6)) {
        case 0: x = 0; break;
        case 1: x = uint8_t(1 + pick(8)), y = uint8_t(x + pick(256 - x)); break;  // Y >= X
        case 2: x = uint8_t(0x80 + pick(0x80)), y = uint8_t(pick(x)); break;      // no overflow
        case 3: y = uint8_t(pick(0x80)), x = uint8_t(y / 2 + pick(y / 2 + 1)); break;  // near 2X
        case 4: x = 0xFF, y = 0xFF; break;
        default: break;
        }
        set_y(y), set_a(a), set_x(x);
    }
    emit({0x9E});
}

void Generator::decimal() {
    if (chance(70)) {
        // Leave H and C in every combination before the adjust.
        set_a(byte());
        if (chance(50)) {
            emit({0x80});
        } else {
            emit({0x60});
        }
        const uint8_t v = byte();
        if (chance(50)) {
            emit({0x88, v});
        } else {
            emit({0xA8, v});
        }
    }
    if (chance(50)) {
        emit({0xDF});
    } else {
        emit({0xBE});
    }
}

void Generator::bits() {
    const unsigned bit = pick(8);
    switch (pick(6)) {
    case 0: {
        const uint8_t d = data_dp();
        const bool set = chance(50);
        op_dp(uint8_t((set ? 0x02 : 0x12) + bit * 0x20), d);
        touch(dp_addr(d));
        break;
    }
    case 1: {
        const uint16_t a = data_abs();
        const bool set = chance(50);
        op_abs(set ? 0x0E : 0x4E, a);
        touch(a);
        break;
    }
    case 2:
    case 3: {
        static const uint8_t ops[] = {0x0A, 0x2A, 0x4A, 0x6A, 0x8A, 0xAA};
        const unsigned k = pick(6);
        const uint16_t a = read_abs();
        const uint16_t w = uint16_t(a | bit << 13);
        emit({ops[k], uint8_t(w), uint8_t(w >> 8)});
        break;
    }
    default: {
        const uint16_t a = data_abs();
        const uint16_t w = uint16_t(a | bit << 13);
        const bool mov = chance(50);
        emit({uint8_t(mov ? 0xCA : 0xEA), uint8_t(w), uint8_t(w >> 8)});
        touch(a);
        break;
    }
    }
}

void Generator::flags(bool in_body) {
    static const uint8_t ops[] = {0x60, 0x80, 0xED, 0xE0, 0xA0, 0xC0, 0x20, 0x40};
    const unsigned k = pick(in_body ? 6 : 8);
    emit({ops[k]});
    if (k == 6) p_ = false;
    if (k == 7) p_ = true;
}

void Generator::stack() {
    if (depth_ > 0 && (depth_ >= 16 || chance(50))) {
        static const uint8_t ops[] = {0xAE, 0xCE, 0xEE};
        const unsigned k = pick(3);
        emit({ops[k]});
        --depth_;
    } else {
        static const uint8_t ops[] = {0x2D, 0x4D, 0x6D, 0x0D};
        const unsigned k = pick(4);
        emit({ops[k]});
        ++depth_;
    }
}

void Generator::branch() {
    // Forward only, over a few instructions that keep the stack and P as they are.
    Unit outer = std::move(u_);
    u_ = Unit{};
    std::vector<Unit> body;
    const unsigned n = pick(4);
    std::vector<uint8_t> body_code;
    for (unsigned i = 0; i < n; ++i) {
        Unit b = unit(true);
        body_code.insert(body_code.end(), b.code.begin(), b.code.end());
        body.push_back(std::move(b));
    }
    u_ = std::move(outer);
    const uint8_t rel = uint8_t(body_code.size());
    switch (pick(5)) {
    case 0:
    case 1: {
        static const uint8_t ops[] = {0x2F, 0x10, 0x30, 0x50, 0x70, 0x90, 0xB0, 0xD0, 0xF0};
        const unsigned k = pick(9);
        emit({ops[k], rel});
        break;
    }
    case 2: {
        const uint8_t d = read_dp();
        if (chance(50)) {
            emit({0x2E, d, rel});
        } else {
            emit({0xDE, d, rel});
        }
        break;
    }
    case 3:
        if (chance(50)) {
            emit({0xFE, rel});
        } else {
            const uint8_t d = data_dp();
            emit({0x6E, d, rel});
            touch(dp_addr(d));
        }
        break;
    default: {
        const uint8_t d = read_dp();
        const unsigned bit = pick(8);
        const bool set = chance(50);
        emit({uint8_t((set ? 0x03 : 0x13) + bit * 0x20), d, rel});
        break;
    }
    }
    u_.code.insert(u_.code.end(), body_code.begin(), body_code.end());
    std::string inner;
    for (const Unit& b : body) {
        inner += (inner.empty() ? "" : " | ") + b.text;
        u_.touched.insert(u_.touched.end(), b.touched.begin(), b.touched.end());
    }
    u_.text += " { " + inner + " }";
}

// $F3 is only ever written with $F2 on a register of a silent voice, so no store can turn
// echo on over the program or key voices on and off.
void Generator::select_safe_dsp_register() {
    const uint8_t reg = uint8_t(0x40 + pick(4) * 0x10 + pick(10));
    if (p_) {
        set_a(reg);
        op_abs(0xC5, 0x00F2);
    } else {
        emit({0x8F, reg, 0xF2});
    }
}

void Generator::io_read() {
    const uint8_t r = io_reg();
    const uint16_t a = r;
    switch (pick(p_ && chance(50) ? 6 : 14)) {  // dp forms in page 1 reach RAM at $01Fx
    case 0: op_abs(0xE5, a); break;
    case 1: op_abs(0xE9, a); break;
    case 2: op_abs(0xEC, a); break;
    case 3: op_abs(0x85, a); break;
    case 4: {
        const uint8_t y = uint8_t(pick(16));
        set_y(y);
        op_abs(0xF6, uint16_t(r - y));
        break;
    }
    case 5: {
        const uint16_t w = uint16_t(a | pick(8) << 13);
        emit({0xAA, uint8_t(w), uint8_t(w >> 8)});
        break;
    }
    case 6: op_dp(0xE4, r); break;
    case 7: op_dp(0xF8, r); break;
    case 8: op_dp(0xEB, r); break;
    case 9: {
        const uint8_t d = data_dp();
        emit({0xFA, r, d});
        touch(dp_addr(d));
        break;
    }
    case 10:
        set_x(r);
        emit({0xE6});
        break;
    case 11: {
        const uint8_t x = byte();
        set_x(x);
        op_dp(0xF4, uint8_t(r - x));
        break;
    }
    case 12: op_dp(0xBA, r); break;
    default: op_dp(0x3E, r); break;
    }
}

// $FFC0-$FFFF: the boot ROM while CONTROL bit 7 is set, RAM (written through either way)
// otherwise.
void Generator::high_page() {
    const uint16_t a = uint16_t(0xFFC0 + pick(0x40));
    switch (pick(5)) {
    case 0: op_abs(0xE5, a); break;
    case 1: op_abs(0xE9, a); break;
    case 2: {
        const uint8_t y = uint8_t(pick(0x40));
        set_y(y);
        op_abs(0xF6, 0xFFC0);
        break;
    }
    case 3:
        set_a(byte());
        op_abs(0xC5, a);
        break;
    default: op_abs(0xAC, a); break;
    }
}

void Generator::io_write() {
    const uint8_t r = store_reg(0xF0);
    // TEST keeps its normal value unless asked; even then the CPU keeps running and RAM
    // stays writable (bits 1 and 2 as normal).
    static const uint8_t tests[] = {0x0A, 0x08, 0x0B, 0x02, 0x03, 0x1A, 0x2A, 0x4A, 0x8A, 0xFA};
    const uint8_t v = r != 0xF0 ? byte() : test_register_ ? tests[pick(10)] : 0x0A;
    if (r == 0xF3) select_safe_dsp_register();
    switch (pick(p_ && chance(50) ? 6 : 16)) {
    case 0:
        set_a(v);
        op_abs(0xC5, r);
        break;
    case 1:
        set_x(v);
        op_abs(0xC9, r);
        break;
    case 2:
        set_y(v);
        op_abs(0xCC, r);
        break;
    case 3: {
        const uint8_t x = uint8_t(pick(r + 1));
        set_a(v);
        set_x(x);
        op_abs(0xD5, uint16_t(r - x));
        break;
    }
    case 4: {
        const uint8_t y = uint8_t(pick(r + 1));
        set_a(v);
        set_y(y);
        op_abs(0xD6, uint16_t(r - y));
        break;
    }
    case 5: {
        // Pointers in both pages, so P does not matter.
        const bool to_fa = r == 0xFA && chance(50);
        set_a(v);
        if (to_fa) {
            const uint8_t x = byte();
            set_x(x);
            op_dp(0xC7, uint8_t(kPointerToFA - x));
        } else {
            set_y(uint8_t(r - 0xF0));
            op_dp(0xD7, kPointerToF0);
        }
        break;
    }
    case 6: emit({0x8F, v, r}); break;
    case 7:
        set_a(v);
        op_dp(0xC4, r);
        break;
    case 8:
        set_x(v);
        op_dp(0xD8, r);
        break;
    case 9:
        set_y(v);
        op_dp(0xCB, r);
        break;
    case 10:
        set_a(v);
        set_x(r);
        emit({0xC6});
        break;
    case 11:
        set_a(v);
        set_x(r);
        emit({0xAF});
        break;
    case 12: {
        const uint8_t x = byte();
        set_a(v);
        set_x(x);
        op_dp(0xD4, uint8_t(r - x));
        break;
    }
    case 13: {
        const uint8_t x = byte();
        set_y(v);
        set_x(x);
        op_dp(0xDB, uint8_t(r - x));
        break;
    }
    case 14: {
        const uint8_t y = byte();
        set_x(v);
        set_y(y);
        op_dp(0xD9, uint8_t(r - y));
        break;
    }
    default:
        if (r == 0xF0) {
            emit({0x8F, v, r});
        } else {
            // The value comes from a data byte; MOVW covers a pair when it stays off TEST
            // and the DSP pair.
            const uint8_t s = data_dp();
            if (r != 0xF2 && r != 0xF3 && chance(40)) {
                set_y(byte()), set_a(byte());
                op_dp(0xDA, r);
            } else {
                emit({0xFA, s, r});
            }
        }
        break;
    }
}

void Generator::io_rmw() {
    const uint8_t r = store_reg(0xF1);  // never TEST
    if (r == 0xF3) select_safe_dsp_register();
    switch (pick(p_ && chance(50) ? 4 : 12)) {
    case 0: {
        static const uint8_t ops[] = {0xAC, 0x8C, 0x0C, 0x2C, 0x4C, 0x6C};
        const unsigned k = pick(6);
        op_abs(ops[k], r);
        break;
    }
    case 1: {
        const bool set = chance(50);
        set_a(byte());
        op_abs(set ? 0x0E : 0x4E, r);
        break;
    }
    case 2: {
        const unsigned bit = pick(8);
        const uint16_t w = uint16_t(r | bit << 13);
        const bool mov = chance(50);
        emit({uint8_t(mov ? 0xCA : 0xEA), uint8_t(w), uint8_t(w >> 8)});
        break;
    }
    case 3: {
        const unsigned k = pick(6);
        if (k == 3) {
            op_abs(0x65, r);
            break;
        }
        // ALU forms read-modify-write only through dp; in page 1 take the read form.
        op_abs(uint8_t(kAluBases[k] + 0x05), r);
        break;
    }
    case 4: {
        static const uint8_t ops[] = {0xAB, 0x8B, 0x0B, 0x2B, 0x4B, 0x6B};
        const unsigned k = pick(6);
        op_dp(ops[k], r);
        break;
    }
    case 5: {
        static const uint8_t ops[] = {0xBB, 0x9B, 0x1B, 0x3B, 0x5B, 0x7B};
        const unsigned k = pick(6), x = byte();
        set_x(uint8_t(x));
        op_dp(ops[k], uint8_t(r - x));
        break;
    }
    case 6: {
        const unsigned k = pick(6);
        const uint8_t v = byte();
        emit({uint8_t(kAluBases[k] + 0x18), v, r});
        break;
    }
    case 7: {
        const unsigned k = pick(6);
        const uint8_t s = data_dp();
        emit({uint8_t(kAluBases[k] + 0x09), s, r});
        break;
    }
    case 8: {
        const unsigned k = pick(6);
        set_x(r);
        emit({uint8_t(kAluBases[k] + 0x19)});
        break;
    }
    case 9: {
        const unsigned bit = pick(8);
        const bool set = chance(50);
        op_dp(uint8_t((set ? 0x02 : 0x12) + bit * 0x20), r);
        break;
    }
    case 10:
        if (r == 0xF2 || r == 0xF3) {  // a word there would write $F3 with whatever $F2 holds
            op_dp(0xAB, r);
        } else {
            const bool inc = chance(50);
            op_dp(inc ? 0x3A : 0x1A, r);
        }
        break;
    default: emit({0x6E, r, 0x00}); break;
    }
}

void Generator::timer_control() {
    static const uint8_t targets[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x08, 0x10, 0x80, 0xFF};
    if (chance(50)) {
        const uint8_t r = uint8_t(0xFA + pick(3));
        const uint8_t t = chance(70) ? targets[pick(9)] : byte();
        set_a(t);
        op_abs(0xC5, r);
    } else {
        // Timer enables in every combination, now and then a port clear or the boot ROM.
        uint8_t v = uint8_t(pick(8));
        if (chance(15)) v |= 0x10;
        if (chance(15)) v |= 0x20;
        if (boot_rom_ && chance(10)) v |= 0x80;
        set_a(v);
        op_abs(0xC5, 0x00F1);
    }
}

Unit Generator::unit(bool in_body) {
    u_ = Unit{};
    const unsigned roll = pick(in_body ? 102 : 118);
    if (roll < 14)
        alu();
    else if (roll < 18)
        compare_xy();
    else if (roll < 28)
        load();
    else if (roll < 36)
        store();
    else if (roll < 40)
        register_move();
    else if (roll < 48)
        inc_dec_shift();
    else if (roll < 54)
        word();
    else if (roll < 60)
        mul_div();
    else if (roll < 64)
        decimal();
    else if (roll < 70)
        bits();
    else if (roll < 74)
        flags(in_body);
    else if (roll < 84)
        io_read();
    else if (roll < 91)
        io_write();
    else if (roll < 96)
        io_rmw();
    else if (roll < 100)
        timer_control();
    else if (roll < 102)
        high_page();
    else if (roll < 108)
        stack();
    else
        branch();
    return std::move(u_);
}

Unit Generator::setup() {
    u_ = Unit{};
    static const uint8_t targets[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x08, 0x10, 0x40, 0xFF};
    for (uint8_t r = 0xFA; r <= 0xFC; ++r) {
        const uint8_t t = chance(70) ? targets[pick(9)] : byte();
        emit({0x8F, t, r});
    }
    const uint8_t control = chance(60) ? 0x07 : uint8_t(pick(8));
    emit({0x8F, control, 0xF1});
    return std::move(u_);
}

void init_memory(CpuCase& c, Generator& g) {
    c.ram.assign(0x10000, 0);
    for (unsigned a = 0; a < 0xC0; ++a) c.ram[a] = g.byte(), c.ram[0x100 + a] = g.byte();
    for (unsigned a = 0x400; a < 0x600; ++a) c.ram[a] = g.byte();
    for (unsigned page : {0x000u, 0x100u}) {
        for (uint8_t ptr : kIndirectPointers) {
            c.ram[page + ptr] = g.byte();
            c.ram[page + ptr + 1] = 0x04;
        }
        c.ram[page + kPointerToF0] = 0xF0;
        c.ram[page + kPointerToFA] = 0xFA;
    }
    // Ports the other side wrote, and the two RAM-like registers.
    for (unsigned a = 0xF4; a <= 0xF9; ++a) c.ram[a] = g.byte();
    c.ram[0xF0] = 0x0A;

    // Four voices on one looped sample at fixed gain; their volumes are rewritten after
    // every block. Echo writes stay off.
    const std::vector<uint8_t> brr = make_brr(16, g.byte(), {0xB, 0xC}, 3);
    std::copy(brr.begin(), brr.end(), c.ram.begin() + 0x700);
    c.ram[0x600] = 0x00, c.ram[0x601] = 0x07, c.ram[0x602] = 0x00, c.ram[0x603] = 0x07;
    c.dsp.assign(128, 0);
    for (int v = 0; v < 4; ++v) {
        const uint16_t pitch = uint16_t(0x0800 + v * 0x0300);
        c.dsp[v * 0x10 + 0] = c.dsp[v * 0x10 + 1] = 0x20;
        c.dsp[v * 0x10 + 2] = uint8_t(pitch);
        c.dsp[v * 0x10 + 3] = uint8_t(pitch >> 8);
        c.dsp[v * 0x10 + 7] = 0x7F;  // direct gain
    }
    c.dsp[0x0C] = c.dsp[0x1C] = 0x18;  // main volume, low enough not to clip
    c.dsp[0x5D] = 0x06;                // directory page
    c.dsp[0x6C] = 0x20;                // echo writes off
    c.dsp[0x6D] = 0xFF;
}

}  // namespace

CpuCase random_cpu_case(uint32_t seed, const FuzzShape& shape) {
    const unsigned blocks = shape.blocks, max_units = shape.max_units;
    Generator g(seed, shape);
    CpuCase c;
    c.seed = seed;
    init_memory(c, g);
    if (shape.snapshot_io) {
        c.ram[0xF1] = uint8_t(g.pick(8) | (shape.boot_rom && g.chance(20) ? 0x80 : 0));
        c.ram[0xF2] = g.byte();
        for (unsigned a = 0xFA; a <= 0xFF; ++a)
            c.ram[a] = g.chance(50) ? uint8_t(g.pick(16)) : g.byte();
    }
    // Started from the snapshot's own timer state, the program leaves it alone at first.
    if (!shape.snapshot_io) c.setup = g.setup();
    for (unsigned b = 0; b < blocks; ++b) {
        Block block;
        const unsigned n = 6 + g.pick(max_units > 6 ? max_units - 5 : 1);
        for (unsigned i = 0; i < n; ++i) block.units.push_back(g.unit(false));
        std::vector<uint16_t> touched;
        for (const Unit& u : block.units)
            for (uint16_t a : u.touched)
                if (std::find(touched.begin(), touched.end(), a) == touched.end())
                    touched.push_back(a);
        while (block.dumped.size() < 4 && !touched.empty()) {
            const size_t k = g.pick(unsigned(touched.size()));
            block.dumped.push_back(touched[k]);
            touched.erase(touched.begin() + long(k));
        }
        while (block.dumped.size() < 4) block.dumped.push_back(uint16_t(0x400 + g.pick(0x200)));
        block.wait_loops = uint16_t(g.pick(9));
        c.blocks.push_back(std::move(block));
    }
    return c;
}
