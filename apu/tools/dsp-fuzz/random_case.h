// Random but plausible test images: samples of every BRR filter and range, a full
// directory, random DSP registers, and a program that keeps writing registers at random
// cycles for `seconds` seconds.
#pragma once
#include <cstdint>

#include "fuzz_case.h"

FuzzCase random_case(uint32_t seed, unsigned seconds);
