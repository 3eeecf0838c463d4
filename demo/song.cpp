#include "song.h"

#include <array>
#include <cctype>
#include <sstream>
#include <stdexcept>

#include "dsp_registers.h"
#include "instruments.h"

namespace song {
namespace {

using instruments::InstrumentId;
using sound_driver::kRest;
using sound_driver::kSetInstrument;

// The tune. Each line is four bars.
const char* const kMelody =
    "E5/6 D5/2 C5/4 E5/4 | F5/6 E5/2 C5/4 A4/4 | G4/4 C5/4 E5/4 G5/4 | F5/6 E5/2 D5/6 r/2 |"
    "E5/6 D5/2 C5/4 E5/4 | A5/6 G5/2 F5/4 C5/4 | D5/4 G5/4 F5/4 D5/4 | G#4/4 B4/4 E5/6 r/2 |"
    "A5/4 G5/2 F5/2 E5/4 F5/4 | G5/6 F5/2 E5/4 D5/4 | E5/4 G5/4 B5/6 A5/2 | A5/8 E5/4 C5/2 r/2 |"
    "D5/4 F5/4 A5/6 G5/2 | G5/4 F5/4 D5/4 B4/4 | C5/4 E5/4 G5/4 A5/4 | B5/6 A5/2 G#5/6 r/2 |";

// Notes are MIDI numbers (C4 = 60).
struct Chord {
    int bass;                     // root in the bass octave (MIDI)
    int pad_low, pad_high;        // the two held chord tones
    std::array<int, 4> arpeggio;  // chord tones upwards for the bell
};

const Chord kAm{45, 60, 64, {69, 72, 76, 81}};
const Chord kF{41, 60, 65, {65, 69, 72, 77}};
const Chord kC{48, 64, 67, {67, 72, 76, 79}};
const Chord kG{43, 62, 67, {67, 71, 74, 79}};
const Chord kE{40, 59, 64, {64, 68, 71, 76}};
const Chord kEm{40, 59, 67, {64, 67, 71, 76}};
const Chord kDm{38, 62, 65, {62, 65, 69, 74}};

// clang-format off
const Chord kProgression[kBars] = {kAm, kF, kC,  kG,  kAm, kF, kG, kE,
                                   kF,  kG, kEm, kAm, kDm, kG, kC, kE};
// clang-format on

// Bars that end a half get a snare fill.
bool ends_half(int bar) {
    return bar % 8 == 7;
}

// Keys off `gap` ticks before the next event.
class TrackWriter {
public:
    explicit TrackWriter(int gap) : gap_(gap) {}
    void instrument(InstrumentId i) {
        if (i == current_) return;
        current_ = i;
        transpose_ = instruments::instrument_table()[i].transpose;
        bytes_.push_back(uint8_t(kSetInstrument | i));
    }
    void note(int midi, int sixteenths) {
        const int index = midi + transpose_;
        if (midi < 1 || midi > sound_driver::kHighestNote || index < 0 ||
            index > sound_driver::kHighestNote)
            throw std::invalid_argument("note out of range: " + std::to_string(midi));
        const int ticks = length(sixteenths);
        bytes_.insert(bytes_.end(),
                      {uint8_t(midi), uint8_t(ticks), uint8_t(gap_ ? ticks - gap_ : 0)});
    }
    void rest(int sixteenths) { bytes_.insert(bytes_.end(), {kRest, uint8_t(length(sixteenths))}); }
    // Every track is one loop long, so they stay together when they start over.
    std::vector<uint8_t> finish() {
        if (ticks_ != kTicksPerLoop)
            throw std::logic_error("a track of " + std::to_string(ticks_) + " ticks");
        bytes_.push_back(sound_driver::kEndOfTrack);
        return bytes_;
    }
    int ticks() const { return ticks_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    int length(int sixteenths) {
        const int ticks = sixteenths * kTicksPerSixteenth;
        if (sixteenths < 1 || ticks > 255 || ticks <= gap_)
            throw std::invalid_argument("length out of range: " + std::to_string(sixteenths));
        ticks_ += ticks;
        return ticks;
    }
    int gap_;
    int ticks_ = 0;
    int current_ = -1;
    int transpose_ = 0;
    std::vector<uint8_t> bytes_;
};

int parse_note_name(const std::string& name) {
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    size_t at = 0;
    const char letter = char(std::toupper(static_cast<unsigned char>(name[at++])));
    if (letter < 'A' || letter > 'G') throw std::invalid_argument("not a note: " + name);
    int semitone = kSemitone[letter - 'A'];
    if (at < name.size() && name[at] == '#') ++semitone, ++at;
    if (at + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[at])))
        throw std::invalid_argument("not a note: " + name);
    return (name[at] - '0' + 1) * 12 + semitone;  // C4 = 60
}

void write_notation(TrackWriter& w, const std::string& text) {
    std::string token;
    int bar_start = w.ticks();
    const int bar_ticks = kSixteenthsPerBar * kTicksPerSixteenth;
    std::string spaced;
    for (char c : text) {
        if (c == '|')
            spaced += " | ";
        else
            spaced += c;
    }
    std::istringstream tokens(spaced);
    while (tokens >> token) {
        if (token == "|") {
            if (w.ticks() - bar_start != bar_ticks)
                throw std::invalid_argument(
                    "a bar of " + std::to_string((w.ticks() - bar_start) / kTicksPerSixteenth) +
                    " sixteenths before bar line");
            bar_start = w.ticks();
            continue;
        }
        const size_t slash = token.find('/');
        if (slash == std::string::npos || slash + 1 == token.size())
            throw std::invalid_argument("no length: " + token);
        const int sixteenths = std::stoi(token.substr(slash + 1));
        const std::string name = token.substr(0, slash);
        if (name == "r")
            w.rest(sixteenths);
        else
            w.note(parse_note_name(name), sixteenths);
    }
    if (w.ticks() != bar_start) throw std::invalid_argument("the last bar is not closed");
}

std::vector<uint8_t> melody_track() {
    TrackWriter w(2);
    w.instrument(instruments::kLead);
    write_notation(w, kMelody);
    return w.finish();
}

// A pad voice holds one chord tone per bar and fades by its release gain before the next.
std::vector<uint8_t> pad_track(InstrumentId instrument, bool high) {
    TrackWriter w(10);
    w.instrument(instrument);
    for (const Chord& c : kProgression) w.note(high ? c.pad_high : c.pad_low, kSixteenthsPerBar);
    return w.finish();
}

std::vector<uint8_t> bass_track() {
    TrackWriter w(3);
    w.instrument(instruments::kBass);
    for (const Chord& c : kProgression) {
        const int r = c.bass;
        w.note(r, 3), w.note(r, 1), w.rest(2), w.note(r + 12, 2);
        w.note(r, 2), w.rest(2), w.note(r + 7, 2), w.note(r, 2);
    }
    return w.finish();
}

// The kick sample ends by itself: no key-offs.
std::vector<uint8_t> kick_track() {
    constexpr int kKickNote = 71;  // plays the sample at about its own rate
    TrackWriter w(0);
    w.instrument(instruments::kKickDrum);
    for (int bar = 0; bar < kBars; ++bar) {
        w.note(kKickNote, 8), w.note(kKickNote, 2);
        if (ends_half(bar))
            w.note(kKickNote, 2), w.note(kKickNote, 4);
        else
            w.note(kKickNote, 6);
    }
    return w.finish();
}

// The bell arpeggio in eighths from bar 5; the modulator voice plays the same notes so the
// bend follows the bell's own frequency.
std::vector<uint8_t> arpeggio_track(InstrumentId instrument) {
    constexpr int kPattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};
    TrackWriter w(4);
    w.instrument(instrument);
    for (int bar = 0; bar < kBars; ++bar) {
        if (bar < 4) {
            w.rest(kSixteenthsPerBar);
            continue;
        }
        for (int step : kPattern) w.note(kProgression[bar].arpeggio[step], 2);
    }
    return w.finish();
}

// Hi-hat on the off-beats, snare on 2 and 4, a run of sixteenth snares ending each half.
std::vector<uint8_t> noise_track() {
    constexpr int kNoiseNote = 69;  // pitch does not matter under noise
    TrackWriter w(0);
    auto hit = [&](InstrumentId i, int sixteenths) {
        w.instrument(i);
        w.note(kNoiseNote, sixteenths);
    };
    for (int bar = 0; bar < kBars; ++bar) {
        w.rest(2);
        hit(instruments::kHiHat, 2), hit(instruments::kSnare, 2), hit(instruments::kHiHat, 4);
        hit(instruments::kHiHat, 2);
        if (ends_half(bar))
            for (int i = 0; i < 4; ++i) hit(instruments::kSnare, 1);
        else
            hit(instruments::kSnare, 2), hit(instruments::kHiHat, 2);
    }
    return w.finish();
}

}  // namespace

void append_notation(std::vector<uint8_t>& track, const std::string& text, int gap) {
    TrackWriter w(gap);
    write_notation(w, text);
    track.insert(track.end(), w.bytes().begin(), w.bytes().end());
}

Song demo_song() {
    using namespace dsp_reg;
    Song s;
    s.title = "Lanterns on the Water";
    sound_driver::Program& p = s.program;
    p.instruments = instruments::instrument_table();
    for (int n = 0; n <= sound_driver::kHighestNote; ++n)
        p.note_pitches.push_back(instruments::pitch_of_note(n));

    p.tracks = {melody_track(),
                pad_track(instruments::kPadLeft, false),
                pad_track(instruments::kPadRight, true),
                bass_track(),
                kick_track(),
                arpeggio_track(instruments::kBellModulator),
                arpeggio_track(instruments::kBell),
                noise_track()};

    // The mix: echo on the melody, pads, bell and drums' noise voice, through a soft low-pass
    // FIR (its taps sum to 127, so the echo neither grows nor clips); the bell's pitch
    // follows voice 5.
    constexpr int8_t kFirTaps[8] = {0x30, 0x28, 0x18, 0x0C, 0x04, -4, 0x00, 0x03};
    p.dsp_setup = {{kMvolL, 0x38}, {kMvolR, 0x38}, {kEvolL, 0x1A}, {kEvolR, 0x1A}, {kEfb, 0x40},
                   {kEon, 0xC7},   {kPmon, 0x40},  {kNon, 0x00},   {kKoff, 0x00}};
    for (int tap = 0; tap < 8; ++tap)
        p.dsp_setup.push_back({uint8_t(tap * kVoiceStride + kFir), uint8_t(kFirTaps[tap])});
    return s;
}

}  // namespace song
