// The demo's instruments: sample waveforms synthesised here, and the voice settings (volume,
// envelope, noise) the driver applies when a track picks an instrument.
//
// Every pitched sample has a period of kPeriod samples at 32 kHz, or that doubled once or
// twice, and its instrument transposes by as many octaves, so one note table serves them
// all: pitch 0x1000 (the sample's own rate) plays kBaseHz. The longer periods suit the
// lower instruments and make the loop's first block, which cannot use a prediction
// filter, a smaller part of the wave.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sound_driver.h"

namespace instruments {

constexpr int kPeriod = 64;
constexpr double kBaseHz = 32000.0 / kPeriod;

enum SampleId : uint8_t { kSquareWave, kStringWave, kBassWave, kSineWave, kPluck, kKick };

struct SampleSource {
    std::string name;
    std::vector<int16_t> pcm;  // 32 kHz
    bool loops = false;
    size_t loop_start = 0;  // in samples, a whole number of BRR blocks
};

// In SampleId order.
std::vector<SampleSource> synthesise_samples();

enum InstrumentId : uint8_t {
    kLead,
    kPadLeft,
    kPadRight,
    kBass,
    kKickDrum,
    kBellModulator,  // silent; its output bends the pitch of the next voice
    kBell,
    kSnare,
    kHiHat,
};

// In InstrumentId order.
std::vector<sound_driver::Instrument> instrument_table();

// Pitch register value that plays MIDI note `note` from any pitched sample.
uint16_t pitch_of_note(int note);

}  // namespace instruments
