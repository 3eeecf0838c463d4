// The demo's notes sound at their pitch: each pitched sample has its own period and its
// instrument transposes by as many octaves, so a mistake in either is heard as a wrong
// note. Each voice is played alone and the pitch of its first note measured.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "demo_spc.h"
#include "spc_machine.h"

namespace {

// Left channel of `voice` alone, from `from` to `to` seconds.
std::vector<double> play_alone(int voice, double from, double to) {
    const std::vector<uint8_t> image = demo_spc::build();
    auto m = std::make_unique<SpcMachine>();
    EXPECT_TRUE(m->load_snapshot(image.data(), image.size()));
    m->dsp().set_muted_voices(uint8_t(~(1 << voice)));
    std::vector<int16_t> stereo(size_t(to * 32000) * 2);
    m->render(stereo.data(), stereo.size() / 2);
    std::vector<double> left;
    for (size_t i = size_t(from * 32000); i < stereo.size() / 2; ++i) left.push_back(stereo[i * 2]);
    return left;
}

// Fundamental by autocorrelation: the shortest lag that correlates nearly as well as the
// best one (so an octave below does not win), refined between its neighbours.
double pitch_hz(const std::vector<double>& x) {
    const int lo = 32000 / 2000, hi = 32000 / 50;
    std::vector<double> r(hi + 2, 0);
    for (int lag = lo - 1; lag <= hi + 1; ++lag)
        for (size_t i = 0; i + lag < x.size(); ++i) r[lag] += x[i] * x[i + lag];
    double best = 0;
    for (int lag = lo; lag <= hi; ++lag) best = std::max(best, r[lag]);
    for (int lag = lo; lag <= hi; ++lag)
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
            const double a = r[lag - 1], b = r[lag], c = r[lag + 1];
            const double shift = (a - c) / (2 * (a - 2 * b + c));
            return 32000 / (lag + shift);
        }
    return 0;
}

double midi_hz(int note) {
    return 440 * std::pow(2, (note - 69) / 12.0);
}

TEST(DemoSongTuning, FirstNotesSoundAtTheirPitch) {
    struct Case {
        const char* part;
        int voice;
        int note;
        double from, to;  // seconds inside the first note
    };
    const Case cases[] = {
        {"melody E5", 0, 76, 0.1, 0.6},
        {"pad C4", 1, 60, 0.4, 1.6},
        {"bass A2", 3, 45, 0.05, 0.35},
    };
    for (const Case& c : cases) {
        const double measured = pitch_hz(play_alone(c.voice, c.from, c.to));
        const double cents = 1200 * std::log2(measured / midi_hz(c.note));
        std::cout << c.part << ": " << measured << " Hz (" << cents << " cents)\n";
        EXPECT_LT(std::fabs(cents), 20) << c.part;
    }
}

}  // namespace
