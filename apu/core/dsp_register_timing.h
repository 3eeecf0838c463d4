// Where inside a 32-cycle sample period the DSP acts on each of its registers.
//
// Sample n (n = 1, 2, ...) after a snapshot load is computed as a whole at cycle
// 32 * n + 1. An access to register r at cycle t is ordered against the samples as if it
// happened at t - offset(r): a positive offset means the DSP picks the register up late in
// its period (main volume, echo), a negative one early (voice pitch and source, DIR), so a
// write at the same cycle can miss or catch the sample being made.
#pragma once
#include <cstdint>

namespace dsp_timing {

// No register is picked up later than this; a sample due this long before a cycle can no
// longer be changed by any access at or after it.
constexpr int kLatestOffset = 29;

// The offsets of registers $00-$7F, looked up on every CPU access to the DSP.
struct RegisterOffsets {
    int8_t of[0x80];
};
extern const RegisterOffsets kRegisterOffsets;

// Addresses from $80 up reach no register; an access there only brings the DSP up to time.
inline int register_offset(uint8_t addr) {
    return addr < 0x80 ? kRegisterOffsets.of[addr] : kLatestOffset;
}

}  // namespace dsp_timing
