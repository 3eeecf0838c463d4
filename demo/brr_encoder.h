// BRR, the S-DSP's sample format: blocks of nine bytes, a header (range, prediction filter,
// loop and end flags) and sixteen 4-bit residuals. The encoder tries every filter with every
// usable range (0..12) on each block and keeps the pair that decodes closest to the input,
// carrying the decoder's history from block to block exactly as the chip will.
//
// Samples are 16-bit; the chip keeps 15 bits, so the lowest bit is never reproduced.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace brr {

constexpr size_t kBlockBytes = 9;
constexpr size_t kBlockSamples = 16;
constexpr int kFilters = 4;
constexpr int kUsableRanges = 13;

// Header flags.
constexpr uint8_t kEndFlag = 0x01;
constexpr uint8_t kLoopFlag = 0x02;

struct Sample {
    std::vector<uint8_t> bytes;
    size_t loop_offset = 0;  // byte offset of the block the sample loops to
    bool loops = false;
};

// No loop: the sample is padded with silence to whole blocks and ends there. With
// `loop_start`: both it and the length must be whole blocks; the loop's first block uses
// filter 0, since its history differs between the first pass and the repeats.
Sample encode(const std::vector<int16_t>& pcm);
Sample encode_looped(const std::vector<int16_t>& pcm, size_t loop_start);

// Decoder state: the two previous outputs, in the chip's 15-bit form.
struct History {
    int last = 0, older = 0;
};

// The sixteen samples of one block (16-bit, as the chip's voice history holds them).
void decode_block(const uint8_t block[kBlockBytes], History& history, int16_t out[kBlockSamples]);
// Every block from the start until the end flag, without looping.
std::vector<int16_t> decode(const std::vector<uint8_t>& bytes);

}  // namespace brr
