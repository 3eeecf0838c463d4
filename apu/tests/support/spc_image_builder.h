// Builds small SPC snapshots around tiny SPC700 programs, for tests that need the DSP to do
// something no real song in the test set does.
//
// The program starts at $0200 and is a list of steps: DSP register writes, busy waits and
// register copies; it ends in an endless loop and must end below $3000. Samples,
// directories and any other data go into RAM with put(), from $3000 on.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

class SpcImageBuilder {
public:
    static constexpr uint16_t kProgramStart = 0x0200;
    static constexpr uint16_t kProgramLimit = 0x3000;

    SpcImageBuilder();

    // DSP register value in the snapshot itself (what the DSP holds before the program runs).
    SpcImageBuilder& preset(uint8_t reg, uint8_t value);
    // RAM contents.
    SpcImageBuilder& put(uint16_t addr, const std::vector<uint8_t>& bytes);
    // Directory entry `srcn` of the directory at page `dir_page`.
    SpcImageBuilder& directory_entry(uint8_t dir_page, uint8_t srcn, uint16_t start, uint16_t loop);

    // Program steps.
    SpcImageBuilder& write(uint8_t reg, uint8_t value);
    // The same write as one MOVW of YA to $F2/$F3, which reads only $F2 before writing.
    SpcImageBuilder& write_word(uint8_t reg, uint8_t value);
    SpcImageBuilder& wait_ms(unsigned ms);
    // Stores `value` at `addr` while the program runs (samples, directory or echo changing
    // under the DSP).
    SpcImageBuilder& poke(uint16_t addr, uint8_t value);
    // Waits exactly `cycles` cycles (at least 2), so the next write can be moved to any cycle.
    SpcImageBuilder& wait_cycles(unsigned cycles);
    // Reads DSP register `reg` until one of the bits in `mask` is set (may never end).
    SpcImageBuilder& poll_until_set(uint8_t reg, uint8_t mask);
    // Starts timer 0 with `target` and waits for `ticks` of its counts (1..255), reading the
    // counter in a loop as song drivers do.
    SpcImageBuilder& wait_timer0(uint8_t target, uint8_t ticks);
    // Copies DSP register `from` into `to`, `times` times in a loop (register read-back).
    SpcImageBuilder& copy_loop(uint8_t from, uint8_t to, unsigned times);

    std::vector<uint8_t> build() const;

private:
    void emit(std::initializer_list<uint8_t> code);

    std::vector<uint8_t> image_;
    std::vector<uint8_t> code_;
};

// An empty snapshot without a tag: signature, PC at `pc`, SP $EF, zeroed RAM and DSP registers.
std::vector<uint8_t> blank_spc_image(uint16_t pc);

// BRR blocks: `count` nine-byte blocks of pseudo-random nybbles from `seed`, cycling through
// the four filters and the ranges in `ranges`; the last block carries `last_flags`
// (1 = end, 3 = end and loop).
std::vector<uint8_t> make_brr(unsigned count, uint32_t seed, std::initializer_list<uint8_t> ranges,
                              uint8_t last_flags);
