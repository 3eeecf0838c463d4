// One SPC700 instruction as assembler text, spelled from the opcode table's mnemonic with
// its operand forms filled in from the instruction's bytes ("MOV A,dp" with $20 reads
// "MOV A,$20").
#pragma once
#include <cstdint>
#include <string>

// `code` holds the whole instruction: the opcode and its operand bytes.
std::string instruction_text(const uint8_t* code);
