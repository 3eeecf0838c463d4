// One of the DSP's eight voices: its registers as decoded on write, its BRR decoder, pitch
// position and envelope state, and its level meter.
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
    // Groups of the current block decoded before their turn (by a steady voice that will
    // reach them all within its batch), in the doubled form of `decoded` but once each,
    // oldest first, ending at the array's end; each is taken into `decoded` when the voice
    // gets to it. While some are left, brr_offset is already past them (9 when they end the
    // block). None are left between batches.
    static constexpr int kAhead = 16;
    int16_t ahead[kAhead];
    int ahead_left;  // samples of them still to be taken, four a group
    int kon_delay;      // samples left of the key-on start-up
    EnvelopeMode mode;
    int envelope;         // 0..0x7FF
    int hidden_envelope;  // envelope before clamping and before the rate allowed the step

    // The voice's registers. VOLL and VOLR are signed, and 0 while the voice is muted;
    // ADSR1, ADSR2 and GAIN are kept as written, their bits read by the envelope step.
    int volume_left;
    int volume_right;
    int pitch;          // PITCHL/PITCHH: 14-bit step, 0x1000 plays at 32 kHz
    int latched_pitch;  // pitch at the last key-on, for the no_pitch_read option
    uint8_t source;     // SRCN: entry of the sample directory
    uint8_t adsr1;
    uint8_t adsr2;
    uint8_t gain;

    // A voice's level is its output times a volume that changes only by register writes, so
    // the loop keeps the peak output alone; it is weighed by the volume when that changes.
    struct Meter {
        uint32_t output_peak;  // highest absolute output since the last fold
        uint32_t peaks[2];     // left and right, before the shift to 16-bit scale
    };
    Meter meter;

    // Key-on: five samples of start-up, then the attack, at the pitch of this moment.
    void key_on() {
        kon_delay = 5;
        mode = EnvelopeMode::Attack;
        latched_pitch = pitch;
    }
};
