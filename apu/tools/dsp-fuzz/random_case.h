// Random but plausible test images: samples of every BRR filter and range, a full
// directory, random DSP registers, and a program that keeps writing registers at random
// cycles for `seconds` seconds. Without `page_zero` neither samples nor the echo region
// reach past $FFFF into page 0, where the program's writes to $F2/$F3 land in RAM too.
#pragma once
#include <cstdint>

#include "fuzz_case.h"

FuzzCase random_case(uint32_t seed, unsigned seconds, bool page_zero);
