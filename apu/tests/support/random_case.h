// Random but plausible test images: samples of every BRR filter and range, two full
// directories, random DSP registers, and a program that keeps writing registers at random
// cycles for `seconds` seconds, with RAM stores, timer waits and register read-back.
//
// Without `page_zero` neither samples nor the echo region reach past $FFFF into page 0,
// where the program's writes to $F2/$F3 land in RAM too, and the echo stays off the
// directories (echo data there can point voices into page 0). With it, every register
// write is a MOVW: MOV dp,#imm reads $F3 before writing it, and our processor's read
// catches the DSP up before the RAM byte under $F3 changes, a read the reference does not
// make.
#pragma once
#include <cstdint>

#include "fuzz_case.h"

FuzzCase random_case(uint32_t seed, unsigned seconds, bool page_zero);
