#include "spc_image_builder.h"

#include <cassert>
#include <cstring>

#include "spc_file_layout.h"

namespace {

constexpr size_t kRamOffset = spc_snapshot::kRam;
constexpr size_t kDspOffset = spc_snapshot::kDspRegisters;

// SPC700 opcodes used by the generated programs.
constexpr uint8_t kMovDpImm = 0x8F;  // MOV dp,#imm   (operands: imm, dp)
constexpr uint8_t kMovADp = 0xE4;    // MOV A,dp
constexpr uint8_t kMovDpA = 0xC4;    // MOV dp,A
constexpr uint8_t kMovXImm = 0xCD;
constexpr uint8_t kMovYImm = 0x8D;
constexpr uint8_t kDecX = 0x1D;
constexpr uint8_t kBne = 0xD0;
constexpr uint8_t kDbnzY = 0xFE;
constexpr uint8_t kBra = 0x2F;
constexpr uint8_t kNop = 0x00;  // 2 cycles
constexpr uint8_t kMovAImm = 0xE8;
constexpr uint8_t kMovwDpYa = 0xDA;
constexpr uint8_t kMovAbsA = 0xC5;  // MOV !abs,A
constexpr uint8_t kAndAImm = 0x28;
constexpr uint8_t kBeq = 0xF0;

}  // namespace

std::vector<uint8_t> blank_spc_image(uint16_t pc) {
    std::vector<uint8_t> image(kSpcImageSize, 0);
    auto& header = *reinterpret_cast<SpcImageLayout*>(image.data());
    std::memcpy(header.Header, kSpcSignature, kSpcSignatureLength);
    std::memcpy(header.Header + kSpcSignatureLength, "v0.30", 5);
    header.HeaderTail[0] = header.HeaderTail[1] = 26;
    header.TagFlag = 27;  // no tag
    header.PcLow = uint8_t(pc);
    header.PcHigh = uint8_t(pc >> 8);
    header.Sp = 0xEF;
    return image;
}

SpcImageBuilder::SpcImageBuilder() : image_(blank_spc_image(kProgramStart)) {
    // Timers stopped, boot ROM hidden, no port clears.
    image_[kRamOffset + 0xF1] = 0x00;
}

SpcImageBuilder& SpcImageBuilder::preset(uint8_t reg, uint8_t value) {
    image_[kDspOffset + (reg & 0x7F)] = value;
    return *this;
}

SpcImageBuilder& SpcImageBuilder::put(uint16_t addr, const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) image_[kRamOffset + ((addr + i) & 0xFFFF)] = bytes[i];
    return *this;
}

SpcImageBuilder& SpcImageBuilder::directory_entry(uint8_t dir_page, uint8_t srcn, uint16_t start,
                                                  uint16_t loop) {
    const uint16_t at = static_cast<uint16_t>(dir_page * 0x100 + srcn * 4);
    return put(at, {uint8_t(start), uint8_t(start >> 8), uint8_t(loop), uint8_t(loop >> 8)});
}

SpcImageBuilder& SpcImageBuilder::write(uint8_t reg, uint8_t value) {
    emit({kMovDpImm, reg, 0xF2, kMovDpImm, value, 0xF3});
    return *this;
}

SpcImageBuilder& SpcImageBuilder::write_word(uint8_t reg, uint8_t value) {
    emit({kMovAImm, reg, kMovYImm, value, kMovwDpYa, 0xF2});
    return *this;
}

SpcImageBuilder& SpcImageBuilder::poke(uint16_t addr, uint8_t value) {
    emit({kMovAImm, value, kMovAbsA, uint8_t(addr), uint8_t(addr >> 8)});
    return *this;
}

SpcImageBuilder& SpcImageBuilder::wait_ms(unsigned ms) {
    // One pass of the inner loop is 170 * 6 = 1020 cycles, about a millisecond.
    while (ms > 0) {
        const unsigned chunk = ms > 255 ? 255 : ms;
        emit({kMovYImm, uint8_t(chunk), kMovXImm, 170, kDecX, kBne, 0xFD, kDbnzY, 0xF9});
        ms -= chunk;
    }
    return *this;
}

SpcImageBuilder& SpcImageBuilder::wait_cycles(unsigned cycles) {
    assert(cycles >= 2);
    if (cycles % 2) {
        emit({kMovADp, 0x00});  // 3 cycles
        cycles -= 3;
    }
    for (; cycles > 0; cycles -= 2) emit({kNop});
    return *this;
}

SpcImageBuilder& SpcImageBuilder::poll_until_set(uint8_t reg, uint8_t mask) {
    // MOV $F2,#reg; loop: MOV A,$F3; AND A,#mask; BEQ loop
    emit({kMovDpImm, reg, 0xF2, kMovADp, 0xF3, kAndAImm, mask, kBeq, 0xFA});
    return *this;
}

SpcImageBuilder& SpcImageBuilder::wait_timer0(uint8_t target, uint8_t ticks) {
    assert(ticks > 0);
    // MOV $FA,#target; MOV $F1,#1; MOV Y,#ticks; loop: MOV A,$FD; BEQ loop; DBNZ Y,loop
    emit({kMovDpImm, target, 0xFA, kMovDpImm, 0x01, 0xF1, kMovYImm, ticks, kMovADp, 0xFD, kBeq,
          0xFC, kDbnzY, 0xFA});
    return *this;
}

SpcImageBuilder& SpcImageBuilder::copy_loop(uint8_t from, uint8_t to, unsigned times) {
    // MOV X,#n; loop: MOV $F2,#from; MOV A,$F3; MOV $F2,#to; MOV $F3,A; DEC X; BNE loop
    // (23 cycles a copy).
    while (times > 0) {
        const unsigned n = times > 255 ? 255 : times;
        emit({kMovXImm, uint8_t(n), kMovDpImm, from, 0xF2, kMovADp, 0xF3, kMovDpImm, to, 0xF2,
              kMovDpA, 0xF3, kDecX, kBne, 0xF3});
        times -= n;
    }
    return *this;
}

void SpcImageBuilder::emit(std::initializer_list<uint8_t> code) {
    code_.insert(code_.end(), code);
}

std::vector<uint8_t> SpcImageBuilder::build() const {
    std::vector<uint8_t> image = image_;
    std::vector<uint8_t> code = code_;
    code.push_back(kBra);
    code.push_back(0xFE);
    // Programs stay below the data the tests place from $3000 on.
    assert(code.size() <= kProgramLimit - kProgramStart);
    std::memcpy(&image[kRamOffset + kProgramStart], code.data(), code.size());
    return image;
}

std::vector<uint8_t> make_brr(unsigned count, uint32_t seed, std::initializer_list<uint8_t> ranges,
                              uint8_t last_flags) {
    std::vector<uint8_t> out;
    const std::vector<uint8_t> range_list(ranges);
    uint32_t state = seed;
    for (unsigned block = 0; block < count; ++block) {
        const uint8_t range = range_list[block % range_list.size()];
        const uint8_t filter = block % 4;
        uint8_t header = uint8_t(range << 4 | filter << 2);
        if (block + 1 == count) header |= last_flags;
        out.push_back(header);
        for (int i = 0; i < 8; ++i) {
            state = state * 1103515245u + 12345u;
            out.push_back(uint8_t(state >> 16));
        }
    }
    return out;
}
