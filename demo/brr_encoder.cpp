#include "brr_encoder.h"

#include <algorithm>
#include <stdexcept>

namespace brr {
namespace {

// The prediction of each filter from the two previous outputs, in the chip's integer form
// (its rounding by arithmetic shifts matters: the history must come out exact).
int predict(int filter, const History& h) {
    const int p1 = h.last, p2 = h.older;
    switch (filter) {
    case 1: return p1 + ((-p1) >> 4);
    case 2: return p1 * 2 + ((-p1 * 3) >> 5) - p2 + (p2 >> 4);
    case 3: return p1 * 2 + ((-p1 * 13) >> 6) - p2 + ((p2 * 3) >> 4);
    default: return 0;
    }
}

// One decoded sample: the residual scaled by the range, plus the prediction, clamped to 16
// bits and then cut to 15 (the chip doubles the clamped value into a 16-bit register, which
// wraps). Returns the 15-bit value.
int reconstruct(int nybble, int range, int filter, const History& h) {
    int s = range <= 12 ? (nybble * (1 << range)) >> 1 : (nybble < 0 ? -2048 : 0);
    s = std::clamp(s + predict(filter, h), -32768, 32767);
    return int16_t(s * 2) >> 1;
}

void push(History& h, int value) {
    h.older = h.last;
    h.last = value;
}

struct BlockChoice {
    uint8_t bytes[kBlockBytes] = {};
    History history;
    int64_t error = 0;
};

// The best nybbles for one filter and range, chosen sample by sample (each one the nearest
// the decoder can reach from where the previous ones left it).
BlockChoice try_block(const int16_t* target, const History& start, int filter, int range) {
    BlockChoice c;
    c.history = start;
    c.bytes[0] = uint8_t(range << 4 | filter << 2);
    const int step = (1 << range) >> 1;
    for (size_t i = 0; i < kBlockSamples; ++i) {
        const int want = target[i] >> 1;
        const int base = predict(filter, c.history);
        const int guess = step ? (want - base) / step : 0;
        int best_n = 0, best_value = 0;
        int64_t best_error = INT64_MAX;
        for (int n = std::max(-8, guess - 1); n <= std::min(7, guess + 1); ++n) {
            const int v = reconstruct(n, range, filter, c.history);
            const int64_t e = int64_t(v - want) * (v - want);
            if (e < best_error) best_error = e, best_n = n, best_value = v;
        }
        // A guess far outside -8..7 leaves only the ends to try.
        for (int n : {-8, 7}) {
            const int v = reconstruct(n, range, filter, c.history);
            const int64_t e = int64_t(v - want) * (v - want);
            if (e < best_error) best_error = e, best_n = n, best_value = v;
        }
        c.error += best_error;
        push(c.history, best_value);
        uint8_t& byte = c.bytes[1 + i / 2];
        byte |= uint8_t((best_n & 0x0F) << (i % 2 ? 0 : 4));
    }
    return c;
}

Sample encode_blocks(const std::vector<int16_t>& pcm, size_t loop_start, bool loops) {
    Sample out;
    out.loops = loops;
    const size_t blocks = pcm.size() / kBlockSamples;
    History history;
    for (size_t b = 0; b < blocks; ++b) {
        const bool fresh = b == 0 || (loops && b * kBlockSamples == loop_start);
        BlockChoice best;
        best.error = INT64_MAX;
        for (int filter = 0; filter < (fresh ? 1 : kFilters); ++filter)
            for (int range = 0; range < kUsableRanges; ++range) {
                BlockChoice c = try_block(&pcm[b * kBlockSamples], history, filter, range);
                if (c.error < best.error) best = c;
            }
        history = best.history;
        if (b + 1 == blocks) best.bytes[0] |= kEndFlag | (loops ? kLoopFlag : 0);
        out.bytes.insert(out.bytes.end(), best.bytes, best.bytes + kBlockBytes);
    }
    out.loop_offset = loops ? loop_start / kBlockSamples * kBlockBytes : 0;
    return out;
}

}  // namespace

Sample encode(const std::vector<int16_t>& pcm) {
    std::vector<int16_t> padded = pcm;
    padded.resize(std::max<size_t>(1, (pcm.size() + kBlockSamples - 1) / kBlockSamples) *
                  kBlockSamples);
    return encode_blocks(padded, 0, false);
}

Sample encode_looped(const std::vector<int16_t>& pcm, size_t loop_start) {
    if (pcm.empty() || pcm.size() % kBlockSamples || loop_start % kBlockSamples ||
        loop_start >= pcm.size())
        throw std::invalid_argument("a looped BRR sample needs whole blocks and its loop inside");
    return encode_blocks(pcm, loop_start, true);
}

void decode_block(const uint8_t block[kBlockBytes], History& history, int16_t out[kBlockSamples]) {
    const int range = block[0] >> 4, filter = (block[0] >> 2) & 3;
    for (size_t i = 0; i < kBlockSamples; ++i) {
        const uint8_t byte = block[1 + i / 2];
        const int nybble = int8_t(uint8_t(i % 2 ? byte << 4 : byte)) >> 4;
        const int v = reconstruct(nybble, range, filter, history);
        push(history, v);
        out[i] = int16_t(v * 2);
    }
}

std::vector<int16_t> decode(const std::vector<uint8_t>& bytes) {
    std::vector<int16_t> out;
    History history;
    for (size_t at = 0; at + kBlockBytes <= bytes.size(); at += kBlockBytes) {
        int16_t block[kBlockSamples];
        decode_block(&bytes[at], history, block);
        out.insert(out.end(), block, block + kBlockSamples);
        if (bytes[at] & kEndFlag) break;
    }
    return out;
}

}  // namespace brr
