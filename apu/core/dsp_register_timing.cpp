#include "dsp_register_timing.h"

namespace dsp_timing {

namespace {

// Voice registers 0..9 of voice 0; each later voice is handled three cycles later.
constexpr int8_t kVoiceBase[10] = {-1, 0, -3, -2, -7, -3, -2, -2, 4, 3};

// Global registers by column ($xC, $xD, $xF) and row (x = 0..7).
constexpr int8_t kColumnC[8] = {26, 27, 26, 27, -2, -2, 28, 14};
constexpr int8_t kColumnD[8] = {26, 14, -5, -4, -4, -36, -3, 29};
constexpr int8_t kColumnF[8] = {22, 23, 23, 24, 24, 24, 25, 25};

constexpr int offset_of(int addr) {
    const int row = addr >> 4;
    const int column = addr & 0x0F;
    switch (column) {
    case 0xC: return kColumnC[row];
    case 0xD: return kColumnD[row];
    case 0xF: return kColumnF[row];
    case 0xA:
    case 0xB:
    case 0xE: return 14;
    default: break;
    }
    // The first voices' pitch and source registers are fetched earlier than the pattern.
    if (row == 0) {
        switch (column) {
        case 2: return -11;
        case 3: return -10;
        case 4: return -15;
        case 5: return -11;
        default: break;
        }
    }
    if (row == 1 && column == 4) return -12;
    return 3 * row + kVoiceBase[column];
}

constexpr RegisterOffsets all_offsets() {
    RegisterOffsets table = {};
    for (int addr = 0; addr < 0x80; ++addr) table.of[addr] = static_cast<int8_t>(offset_of(addr));
    return table;
}

}  // namespace

const RegisterOffsets kRegisterOffsets = all_offsets();

}  // namespace dsp_timing
