#include "cpu_case.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "spc_image_builder.h"

namespace {

constexpr size_t kRamOffset = 0x100;
constexpr size_t kDspOffset = 0x10100;

void put16(std::vector<uint8_t>& code, uint16_t v) {
    code.push_back(uint8_t(v));
    code.push_back(uint8_t(v >> 8));
}

// MOV $F2,#reg; MOV $F3,#value (page-zero form: P is clear where this is used).
void dsp_write_imm(std::vector<uint8_t>& code, uint8_t reg, uint8_t value) {
    code.insert(code.end(), {0x8F, reg, 0xF2, 0x8F, value, 0xF3});
}

// Saves A, X, Y and PSW, copies them and the block's bytes into the voice volumes, waits,
// and puts every register back as it was. Only !abs forms, so P does not matter; POP PSW
// restores the flags last.
void emit_dump(std::vector<uint8_t>& code, const Block& b) {
    const uint16_t a = kSaveArea, x = kSaveArea + 1, y = kSaveArea + 2, psw = kSaveArea + 3;
    code.push_back(0xC5), put16(code, a);    // MOV !a,A
    code.push_back(0xC9), put16(code, x);    // MOV !x,X
    code.push_back(0xCC), put16(code, y);    // MOV !y,Y
    code.insert(code.end(), {0x0D, 0xAE});   // PUSH PSW; POP A
    code.push_back(0xC5), put16(code, psw);  // MOV !psw,A
    uint16_t sources[8] = {a, x, y, psw, a, x, y, psw};
    for (size_t i = 0; i < b.dumped.size() && i < 4; ++i) sources[4 + i] = b.dumped[i];
    const uint8_t regs[8] = {0x00, 0x01, 0x10, 0x11, 0x20, 0x21, 0x30, 0x31};
    for (int i = 0; i < 8; ++i) {
        code.insert(code.end(), {0xE8, regs[i], 0xC5, 0xF2, 0x00});  // MOV A,#reg; MOV !$00F2,A
        code.push_back(0xE5), put16(code, sources[i]);               // MOV A,!src
        code.insert(code.end(), {0xC5, 0xF3, 0x00});                 // MOV !$00F3,A
    }
    if (b.wait_loops) {
        // MOV Y,#n; outer: MOV X,#0; inner: DEC X; BNE inner; DBNZ Y,outer
        code.insert(code.end(),
                    {0x8D, uint8_t(b.wait_loops), 0xCD, 0x00, 0x1D, 0xD0, 0xFD, 0xFE, 0xF9});
    }
    code.push_back(0xE5), put16(code, psw);  // MOV A,!psw
    code.push_back(0x2D);                    // PUSH A
    code.push_back(0xE5), put16(code, a);    // MOV A,!a
    code.push_back(0xE9), put16(code, x);    // MOV X,!x
    code.push_back(0xEC), put16(code, y);    // MOV Y,!y
    code.push_back(0x8E);                    // POP PSW
}

}  // namespace

std::vector<uint8_t> CpuCase::build(size_t block_count) const {
    std::vector<uint8_t> image = blank_spc_image(kProgramStart);
    std::memcpy(&image[kRamOffset], ram.data(), 0x10000);
    std::memcpy(&image[kDspOffset], dsp.data(), 128);

    std::vector<uint8_t> code;
    dsp_write_imm(code, 0x4C, 0x0F);  // key on voices 0-3
    code.insert(code.end(), setup.code.begin(), setup.code.end());
    for (size_t i = 0; i < block_count && i < blocks.size(); ++i) {
        for (const Unit& u : blocks[i].units) code.insert(code.end(), u.code.begin(), u.code.end());
        emit_dump(code, blocks[i]);
    }
    code.insert(code.end(), {0x2F, 0xFE});  // BRA $ (end)
    if (code.size() > size_t(kProgramEnd - kProgramStart))
        throw std::length_error("cpu-fuzz program too long");
    std::memcpy(&image[kRamOffset + kProgramStart], code.data(), code.size());
    return image;
}

std::string CpuCase::listing(size_t block_count) const {
    std::string out = "    setup: " + setup.text + "\n";
    char line[64];
    for (size_t i = 0; i < block_count && i < blocks.size(); ++i) {
        std::snprintf(line, sizeof line, "    block %zu:\n", i);
        out += line;
        for (const Unit& u : blocks[i].units) out += "      " + u.text + "\n";
        out += "      -> dump A X Y PSW";
        for (uint16_t addr : blocks[i].dumped) {
            std::snprintf(line, sizeof line, " [$%04X]", addr);
            out += line;
        }
        std::snprintf(line, sizeof line, ", wait %u\n", unsigned(blocks[i].wait_loops));
        out += line;
    }
    return out;
}
