// A cpu-fuzz case: an SPC snapshot whose program is a list of blocks of SPC700
// instructions. After each block the block's visible state (A, X, Y, PSW and a few bytes
// it touched) goes into the volume registers of four playing voices, so any difference in
// what an instruction leaves behind, or in how long it takes, changes the sound.
//
// Memory map of the snapshot:
//   $0000-$00BF  data the instructions work on (page 1 the same while P is set)
//   $00C0-$00CB  pointers for the indirect modes (also in page 1), never written
//   $01D0-$01EF  stack (SP starts at $EF)
//   $0300-$0303  where the state dump keeps A, X, Y and PSW
//   $0400-$05FF  data reached through !abs, !abs+X/Y and the pointers
//   $0600        sample directory, $0700 the looped sample
//   $0800-       program
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Unit {
    std::vector<uint8_t> code;
    std::string text;
    std::vector<uint16_t> touched;  // data bytes it wrote or read at known addresses
};

struct Block {
    std::vector<Unit> units;
    std::vector<uint16_t> dumped;  // up to four data bytes shown after the block
    uint16_t wait_loops = 0;       // delay after the dump, in 5-cycle loop passes (0: none)
};

struct CpuCase {
    uint32_t seed = 0;
    std::vector<uint8_t> ram;  // 64 KiB initial RAM (data areas; program goes on top)
    std::vector<uint8_t> dsp;  // 128 initial DSP registers
    Unit setup;                // timer targets and CONTROL before the first block
    std::vector<Block> blocks;

    // The snapshot with blocks [0, block_count) and then an endless loop.
    std::vector<uint8_t> build(size_t block_count) const;
    std::vector<uint8_t> build() const { return build(blocks.size()); }
    std::string listing(size_t block_count) const;
};

constexpr uint16_t kProgramStart = 0x0800;
constexpr uint16_t kProgramEnd = 0xEF00;
constexpr uint16_t kSaveArea = 0x0300;
