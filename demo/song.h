// The demo song, "Lanterns on the Water": sixteen bars of 4/4 in A minor at about 117 beats
// a minute (a sixteenth is 8 driver ticks, 128 ms), 32.8 seconds, looping.
//
// Two eight-bar halves over the chords
//     Am F C G | Am F G E      and      F G Em Am | Dm G C E
// with a melody (voice 0), two pad voices holding chord tones (1, 2), a syncopated bass (3),
// kick (4), a plucked bell arpeggio from the fifth bar on whose pitch is bent by a silent
// modulator voice playing the same notes (5, 6), and snare and hi-hat on the noise voice (7).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sound_driver.h"

namespace song {

constexpr int kTicksPerSixteenth = 8;
constexpr int kSixteenthsPerBar = 16;
constexpr int kBars = 16;
constexpr int kTicksPerLoop = kBars * kSixteenthsPerBar * kTicksPerSixteenth;

// Echo buffer length in 16 ms steps (EDL).
constexpr uint8_t kEchoDelay = 5;

struct Song {
    std::string title;
    sound_driver::Program program;  // everything but the memory layout's registers
};

Song demo_song();

// The melody notation, one token per note: a name with an optional '#', an octave, and a
// length in sixteenths ("E5/6", "G#4/4"); "r/2" is a rest; '|' ends a bar, which must hold
// 16 sixteenths. Appends the events to `track`; throws std::invalid_argument on a mistake.
// `gap` is how many ticks before the next note each note is keyed off (0: never).
void append_notation(std::vector<uint8_t>& track, const std::string& text, int gap);

}  // namespace song
