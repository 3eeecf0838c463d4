// The demo's sound driver: an SPC700 program that plays eight tracks of note data, one per
// DSP voice, paced by timer 0.
//
// Each timer tick it walks the tracks: a note's gate runs down to its key-off, and when a
// track's wait runs out it reads events until the next note or rest. Key-ons and key-offs
// of the tick are gathered into one write of KON and KOFF each, so that voices started in
// the same tick start on the same sample. At the end of its data a track starts over,
// so a song loops when all its tracks are equally long.
//
// Track data, a byte stream per voice:
//   note n (1..0x5F)    n, length, gate   pitch from the note table (n plus the instrument's
//                                         transposition); key-off after `gate`
//                                         ticks (0: never), the next event after `length`
//   kRest               kRest, length
//   kSetInstrument | i  the voice takes instrument i (volume, sample, envelope, noise)
//   kEndOfTrack         go back to the track's start
#pragma once
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace sound_driver {

constexpr int kTracks = 8;
constexpr uint8_t kEndOfTrack = 0x00;
constexpr uint8_t kRest = 0x60;
constexpr uint8_t kHighestNote = 0x5F;
constexpr uint8_t kSetInstrument = 0x80;

// Timer 0 counts at 8 kHz; a tick every 128 counts is 62.5 ticks a second.
constexpr uint8_t kTimerTarget = 128;
constexpr double kTicksPerSecond = 8000.0 / kTimerTarget;

// One instrument as the driver stores it: the first five bytes go to the voice's VOL(L),
// VOL(R), SRCN, ADSR1 and ADSR2 registers when it is chosen.
struct Instrument {
    int8_t volume_left = 0, volume_right = 0;
    uint8_t sample = 0;
    uint8_t adsr1 = 0, adsr2 = 0;  // ADSR1 bit 7 clear: the GAIN register shapes the note
    uint8_t attack_gain = 0;       // written to GAIN at every key-on
    uint8_t release_gain = 0;      // written to GAIN at the gate's end; 0: key off instead
    uint8_t noise_clock = 0;       // nonzero: the voice plays noise at this FLG rate
    int8_t transpose = 0;          // semitones added to every note before the pitch lookup
};

struct Program {
    // DSP registers written once at start-up, in order.
    std::vector<std::pair<uint8_t, uint8_t>> dsp_setup;
    std::vector<Instrument> instruments;
    std::array<std::vector<uint8_t>, kTracks> tracks;
    // Pitch register value of each note number (at most kHighestNote + 1 entries).
    std::vector<uint16_t> note_pitches;
};

struct Assembled {
    std::vector<uint8_t> bytes;  // code, tables and track data, to be placed at `origin`
    uint16_t origin = 0;
    uint16_t entry = 0;  // where the SPC700 starts
    uint8_t stack_pointer = 0;
};

// Builds the driver with its tables and the tracks at `origin`. It uses the direct page
// $00-$7F for its variables and the stack page.
Assembled assemble(const Program& program, uint16_t origin);

}  // namespace sound_driver
