// Random cpu-fuzz cases: blocks of SPC700 instructions of every family, with timer,
// port and control register traffic, that stay inside their data areas (see cpu_case.h).
#pragma once
#include <cstdint>

#include "cpu_case.h"

struct FuzzShape {
    unsigned blocks = 200;
    unsigned max_units = 30;     // each block has 6..max_units instruction units
    bool snapshot_io = false;    // the snapshot starts with timers, targets, counters and
                                 // CONTROL at random values instead of all stopped
    bool test_register = false;  // stores to TEST ($F0) use other values than $0A
    bool boot_rom = true;        // CONTROL may map the boot ROM (bit 7); off, CONTROL
                                 // is only written with known values that leave it out
};

CpuCase random_cpu_case(uint32_t seed, const FuzzShape& shape);
