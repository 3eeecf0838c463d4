#include "instruction_text.h"

#include <cstdio>
#include <cstring>

#include "spc700_opcodes.h"

namespace {

// The operand forms the table's mnemonics use (in lower case, so never confused with a
// mnemonic or a register), each with its operand bytes and how they read.
enum class Kind { MemBit, Abs, Rel, Byte };
struct OperandForm {
    const char* name;
    Kind kind;
    int bytes;
};
constexpr OperandForm kForms[] = {{"mem.bit", Kind::MemBit, 2}, {"abs", Kind::Abs, 2},
                                  {"rel", Kind::Rel, 1},        {"imm", Kind::Byte, 1},
                                  {"dp", Kind::Byte, 1},        {"up", Kind::Byte, 1}};

const OperandForm* form_at(const char* p) {
    for (const OperandForm& f : kForms)
        if (std::strncmp(p, f.name, std::strlen(f.name)) == 0) return &f;
    return nullptr;
}

std::string operand_text(Kind kind, const uint8_t* bytes) {
    char buf[16];
    const unsigned word = kind == Kind::MemBit || kind == Kind::Abs ? bytes[0] | bytes[1] << 8 : 0;
    switch (kind) {
    case Kind::MemBit:  // a 13-bit address and the bit number above it
        std::snprintf(buf, sizeof buf, "$%04X.%u", word & 0x1FFF, word >> 13);
        break;
    case Kind::Abs: std::snprintf(buf, sizeof buf, "$%04X", word); break;
    case Kind::Rel: std::snprintf(buf, sizeof buf, "%+d", static_cast<int8_t>(bytes[0])); break;
    case Kind::Byte: std::snprintf(buf, sizeof buf, "$%02X", bytes[0]); break;
    }
    return buf;
}

}  // namespace

std::string instruction_text(const uint8_t* code) {
    const char* mnemonic = kSpc700Opcodes[code[0]].mnemonic;
    const OperandForm* forms[2] = {};
    int count = 0;
    for (const char* p = mnemonic; *p; ++p)
        if (const OperandForm* f = form_at(p)) {
            forms[count++] = f;
            p += std::strlen(f->name) - 1;
        }
    // Operand bytes follow the text's order, but for the two one-byte operands of
    // "dp,dp" and "dp,#imm", which come source first.
    int offset[2] = {1, 1 + (count ? forms[0]->bytes : 0)};
    if (count == 2 && forms[0]->bytes == 1 && forms[1]->kind == Kind::Byte) {
        offset[0] = 2;
        offset[1] = 1;
    }

    std::string text;
    int next = 0;
    for (const char* p = mnemonic; *p; ++p) {
        const OperandForm* f = form_at(p);
        if (!f) {
            text += *p;
            continue;
        }
        text += operand_text(f->kind, code + offset[next++]);
        p += std::strlen(f->name) - 1;
    }
    return text;
}
