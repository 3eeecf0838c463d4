// One random test image in editable form: the DSP registers of the snapshot, the data put
// into RAM and the program's steps. Kept apart from the built image so that a failing case
// can be reduced step by step and printed as builder calls.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct FuzzStep {
    // WriteWord: the same register write by one MOVW to $F2/$F3. Poke: a RAM store.
    // Poll: reads register `reg` until a bit of `value` is set. WaitTimer: `count` ticks of
    // timer 0 with target `value`.
    enum Kind : uint8_t { Write, WriteWord, WaitMs, WaitCycles, Copy, Poke, Poll, WaitTimer };
    Kind kind;
    uint8_t reg = 0;     // Write, WriteWord: register; Copy: source
    uint8_t value = 0;   // Write, WriteWord: value; Copy: destination
    unsigned count = 0;  // WaitMs: ms; WaitCycles: cycles; Copy: times; Poke: address
};

struct FuzzData {
    uint16_t addr;
    std::vector<uint8_t> bytes;
    std::string label;
};

struct FuzzCase {
    uint32_t seed = 0;
    uint8_t regs[128] = {};
    std::vector<FuzzData> data;  // put in order, later regions over earlier ones
    std::vector<FuzzStep> steps;

    std::vector<uint8_t> build() const;
    // Approximate SMP cycles a step takes (the program's timing, for reports).
    static uint64_t step_cycles(const FuzzStep& step);
    static std::string describe(const FuzzStep& step);
};

// Roughly the frame at which each step starts.
std::vector<uint64_t> step_start_frames(const FuzzCase& c);

// The case as builder calls: presets, data regions and steps.
std::string listing(const FuzzCase& c);
