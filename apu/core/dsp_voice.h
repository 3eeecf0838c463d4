// One of the DSP's eight voices: its BRR decoder, pitch position and envelope state.
#pragma once
#include <cstdint>

enum class EnvelopeMode : uint8_t { Release, Attack, Decay, Sustain };

struct DspVoice {
    // The last twelve decoded samples, stored twice over so that the four interpolation
    // taps and the two filter taps can be read without wrapping. 16-bit, so that the four
    // taps are one load and one multiply-add against the kernel.
    static constexpr int kHistory = 12;
    alignas(16) int16_t decoded[kHistory * 2];
    int write_pos;      // 0, 4 or 8: where the next four decoded samples go
    int position;       // pitch position: 0x1000 per decoded sample; 0x4000 and up asks for more
    uint16_t brr_addr;  // start of the current BRR block
    int brr_offset;     // next byte pair of the block to decode (1, 3, 5, 7)
    int kon_delay;      // samples left of the key-on start-up
    EnvelopeMode mode;
    int envelope;         // 0..0x7FF
    int hidden_envelope;  // envelope before clamping and before the rate allowed the step
    int volume_left;
    int volume_right;
};
