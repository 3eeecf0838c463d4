#include "instruments.h"

#include <algorithm>
#include <cmath>

namespace instruments {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRate = 32000.0;
// Loud, with room for the decoder's rounding.
constexpr double kPeak = 24000.0;

// How many times each sample's period is kPeriod doubled, in SampleId order.
constexpr int kOctavesBelow[] = {1, 2, 2, 1, 1, 0};

int period_of(SampleId id) {
    return kPeriod << kOctavesBelow[id];
}

std::vector<int16_t> normalised(const std::vector<double>& x) {
    double peak = 0;
    for (double v : x) peak = std::max(peak, std::fabs(v));
    std::vector<int16_t> out(x.size());
    for (size_t i = 0; i < x.size(); ++i) out[i] = int16_t(std::lround(x[i] / peak * kPeak));
    return out;
}

// One period of a sum of harmonics (amplitudes[h - 1] is harmonic h), looping. It starts
// where its first BRR block is quietest: that block is coded without prediction.
SampleSource harmonic_wave(const std::string& name, SampleId id,
                           const std::vector<double>& amplitudes) {
    const int period = period_of(id);
    std::vector<double> x(period);
    for (int t = 0; t < period; ++t)
        for (size_t h = 1; h <= amplitudes.size(); ++h)
            x[t] += amplitudes[h - 1] * std::sin(kTwoPi * double(h) * t / period);
    auto first_block_peak = [&](int start) {
        double peak = 0;
        for (int i = 0; i < 16; ++i) peak = std::max(peak, std::fabs(x[(start + i) % period]));
        return peak;
    };
    int best = 0;
    for (int start = 1; start < period; ++start)
        if (first_block_peak(start) < first_block_peak(best)) best = start;
    std::rotate(x.begin(), x.begin() + best, x.end());
    return {name, normalised(x), true, 0};
}

// A plucked string: harmonics that die away the faster the higher they are, frozen after
// `ring` samples into one period that loops, so the envelope decides how long it sounds.
SampleSource pluck() {
    const int period = period_of(kPluck);
    const int kRing = 8192;  // 0.256 s, whole periods
    std::vector<double> x(kRing + period);
    for (size_t t = 0; t < x.size(); ++t) {
        const double age = std::min<double>(double(t), kRing) / kRate;
        for (int h = 1; h <= 8; ++h)
            x[t] += std::exp(-age * 3.0 * h) / h * std::sin(kTwoPi * h * double(t) / period);
    }
    return {"pluck", normalised(x), true, kRing};
}

// A kick drum: a sine that falls from about 155 Hz to 45 Hz while it fades, with a short click.
SampleSource kick() {
    std::vector<double> x(9600);  // 0.3 s
    double phase = 0;
    for (size_t t = 0; t < x.size(); ++t) {
        const double s = double(t) / kRate;
        phase += kTwoPi * (45.0 + 110.0 * std::exp(-s / 0.03)) / kRate;
        x[t] = std::exp(-s / 0.12) * std::sin(phase) + 0.3 * std::exp(-s / 0.002);
    }
    return {"kick", normalised(x), false, 0};
}

}  // namespace

std::vector<SampleSource> synthesise_samples() {
    return {
        // Odd harmonics (a softened square) with a little of the second for warmth.
        harmonic_wave("square", kSquareWave, {1.0, 0.15, 0.33, 0, 0.2, 0, 0.12, 0, 0.07}),
        // A sawtooth's 1/h series, rolled off towards the top.
        harmonic_wave("strings", kStringWave,
                      {1.0, 0.42, 0.26, 0.18, 0.13, 0.09, 0.07, 0.05, 0.04, 0.03}),
        harmonic_wave("bass", kBassWave, {1.0, 0.5, 0.3, 0.12, 0.06}),
        harmonic_wave("sine", kSineWave, {1.0}),
        pluck(),
        kick(),
    };
}

std::vector<sound_driver::Instrument> instrument_table() {
    // ADSR1 = $80 | decay rate << 4 | attack rate; ADSR2 = sustain level << 5 | sustain rate.
    // GAIN $E0 | r: bent line up; $A0 | r: exponential fade.
    using sound_driver::Instrument;
    Instrument lead{0x40, 0x38, kSquareWave, 0xBD, 0xAA, 0, 0, 0};
    Instrument pad_left{0x26, 0x12, kStringWave, 0x00, 0x00, 0xEF, 0xBC, 0};
    Instrument pad_right{0x12, 0x26, kStringWave, 0x00, 0x00, 0xEF, 0xBC, 0};
    Instrument bass{0x50, 0x50, kBassWave, 0xAF, 0x88, 0, 0, 0};
    Instrument kick_drum{0x60, 0x60, kKick, 0x8F, 0xE0, 0, 0, 0};
    Instrument modulator{0x00, 0x00, kSineWave, 0xDF, 0x4E, 0, 0, 0};
    Instrument bell{0x1C, 0x30, kPluck, 0xCF, 0x6C, 0, 0, 0};
    // Noise voices keep a looping sample under the noise, so they are not cut off.
    Instrument snare{0x34, 0x30, kSineWave, 0xEF, 0x32, 0, 0, 0x1D};
    Instrument hi_hat{0x12, 0x18, kSineWave, 0xFF, 0x18, 0, 0, 0x1F};
    std::vector<Instrument> table = {lead,      pad_left, pad_right, bass,  kick_drum,
                                     modulator, bell,     snare,     hi_hat};
    for (Instrument& i : table) i.transpose = int8_t(12 * kOctavesBelow[i.sample]);
    return table;
}

uint16_t pitch_of_note(int note) {
    const double hz = 440.0 * std::pow(2.0, (note - 69) / 12.0);
    return uint16_t(std::min(0x3FFFL, std::lround(0x1000 * hz / kBaseHz)));
}

}  // namespace instruments
