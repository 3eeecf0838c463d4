// Writes an SPC snapshot file: the signature, the SPC700's registers, a text ID666 tag, the
// 64 KB of RAM, the DSP's registers and the RAM under the boot ROM.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace spc_file {

struct Machine {
    uint16_t pc = 0;
    uint8_t a = 0, x = 0, y = 0, psw = 0, sp = 0xEF;
    std::array<uint8_t, 0x10000> ram{};
    std::array<uint8_t, 128> dsp{};
};

// Text fields longer than their place in the tag are cut; the times must fit their digits
// (999 seconds, 99999 ms).
struct Tag {
    std::string title, game, dumper, comment, date, artist;
    unsigned play_seconds = 0;
    unsigned fade_milliseconds = 0;
};

std::vector<uint8_t> write(const Machine& machine, const Tag& tag);

}  // namespace spc_file
