// What the demo song makes the DSP do, seen from outside while our machine plays it: the
// register file is read every few samples and each change is taken as a write by the
// driver. The driver writes at most once per register per tick (512 samples), so nothing
// it writes goes unseen.
#include <gtest/gtest.h>

#include <bitset>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "demo_spc.h"
#include "dsp_registers.h"
#include "song.h"
#include "spc_machine.h"

namespace {

using namespace dsp_reg;

constexpr int voice(int v, int offset) {
    return v * kVoiceStride + offset;
}

constexpr size_t kStepFrames = 8;
constexpr size_t kFramesPerTick = 512;  // timer 0 at 8 kHz, target 128, 32 frames a ms
constexpr size_t kLoopFrames = size_t(song::kTicksPerLoop) * kFramesPerTick;

struct KeyOn {
    size_t frame;
    int voice;
    uint8_t source, adsr1, gain, volume_left, volume_right;
    bool noise, pitch_modulated, echoed;
};

struct Observation {
    std::vector<KeyOn> key_ons;
    std::set<uint8_t> noise_clocks;
    std::set<uint8_t> gain_writes_while_sounding[8];
    bool echo_writes_on = false;
    uint8_t echo_delay = 0;
    int8_t fir[8] = {};
    std::set<int> voices_heard;  // nonzero output with nonzero volume
    bool modulator_sounding_under_modulation = false;
    bool echo_buffer_written = false;
};

Observation observe(size_t frames) {
    const std::vector<uint8_t> image = demo_spc::build();
    auto m = std::make_unique<SpcMachine>();
    EXPECT_TRUE(m->load_snapshot(image.data(), image.size()));
    Observation o;
    uint8_t before[128];
    std::memcpy(before, m->dsp().registers(), 128);
    std::vector<int16_t> buffer(kStepFrames * 2);
    for (size_t frame = 0; frame < frames; frame += kStepFrames) {
        m->render(buffer.data(), kStepFrames);
        const uint8_t* r = m->dsp().registers();
        if (r[kKon] != before[kKon] && r[kKon])
            for (int v = 0; v < 8; ++v)
                if (r[kKon] >> v & 1)
                    o.key_ons.push_back({frame, v, r[voice(v, kSrcn)], r[voice(v, kAdsr1)],
                                         r[voice(v, kGain)], r[voice(v, kVolL)], r[voice(v, kVolR)],
                                         bool(r[kNon] >> v & 1), bool(r[kPmon] >> v & 1),
                                         bool(r[kEon] >> v & 1)});
        for (int v = 0; v < 8; ++v) {
            if (r[voice(v, kGain)] != before[voice(v, kGain)] && r[voice(v, kEnvx)])
                o.gain_writes_while_sounding[v].insert(r[voice(v, kGain)]);
            if (r[voice(v, kOutx)] && (r[voice(v, kVolL)] || r[voice(v, kVolR)]))
                o.voices_heard.insert(v);
            if (v > 0 && (r[kPmon] >> v & 1) && r[voice(v, kEnvx)] && r[voice(v - 1, kEnvx)])
                o.modulator_sounding_under_modulation = true;
        }
        if (r[kNon]) o.noise_clocks.insert(r[kFlg] & 0x1F);
        std::memcpy(before, r, 128);
    }
    const uint8_t* r = m->dsp().registers();
    o.echo_writes_on = !(r[kFlg] & kFlgEchoOff);
    o.echo_delay = r[kEdl] & 0x0F;
    for (int tap = 0; tap < 8; ++tap) o.fir[tap] = int8_t(r[tap * kVoiceStride + kFir]);
    const uint8_t* ram = m->ram();
    for (unsigned a = r[kEsa] * 0x100u; a < r[kEsa] * 0x100u + o.echo_delay * 0x800u; ++a)
        o.echo_buffer_written |= ram[a] != 0;
    return o;
}

// One observation, two passes and a little of the third, for all the tests below.
const Observation& played() {
    static const Observation o = observe(2 * kLoopFrames + 32000);
    return o;
}

TEST(DemoSong, LastsHalfAMinuteToAMinuteAndLoops) {
    const double seconds = kLoopFrames / 32000.0;
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 60.0);
    // The second pass keys the same voices on in the same ticks as the first. Within a tick
    // the writes move by a few samples: the driver does more work where its tracks start over.
    std::multiset<std::pair<size_t, int>> first, second;
    for (const KeyOn& k : played().key_ons) {
        if (k.frame < kLoopFrames)
            first.insert({k.frame / kFramesPerTick, k.voice});
        else if (k.frame < 2 * kLoopFrames)
            second.insert({(k.frame - kLoopFrames) / kFramesPerTick, k.voice});
    }
    EXPECT_GT(first.size(), 500u);
    EXPECT_EQ(first, second);
}

TEST(DemoSong, UsesEveryVoiceWithBothKindsOfEnvelope) {
    const Observation& o = played();
    std::set<int> keyed, adsr, gain;
    for (const KeyOn& k : o.key_ons) {
        keyed.insert(k.voice);
        if (k.adsr1 & 0x80)
            adsr.insert(k.voice);
        else if (k.gain)
            gain.insert(k.voice);
    }
    EXPECT_GE(keyed.size(), 6u);
    EXPECT_GE(o.voices_heard.size(), 6u);
    EXPECT_FALSE(adsr.empty()) << "no note under an ADSR envelope";
    ASSERT_FALSE(gain.empty()) << "no note under a GAIN envelope";
    // A GAIN voice changes its gain while it sounds (its fade).
    bool faded = false;
    for (int v : gain) faded |= !o.gain_writes_while_sounding[v].empty();
    EXPECT_TRUE(faded);
}

TEST(DemoSong, EchoesThroughAFilterThatIsNoSingleTap) {
    const Observation& o = played();
    EXPECT_TRUE(o.echo_writes_on);
    EXPECT_GT(o.echo_delay, 0);
    int taps = 0, sum = 0;
    for (int8_t t : o.fir) taps += t != 0, sum += t;
    EXPECT_GE(taps, 3) << "the FIR filter does no filtering";
    EXPECT_LE(sum, 128) << "the echo would grow";
    bool echoed_note = false;
    for (const KeyOn& k : o.key_ons) echoed_note |= k.echoed;
    EXPECT_TRUE(echoed_note);
    EXPECT_TRUE(o.echo_buffer_written);
}

TEST(DemoSong, PlaysNoiseAndBendsAPitch) {
    const Observation& o = played();
    int noise_notes = 0, modulated_notes = 0;
    for (const KeyOn& k : o.key_ons) noise_notes += k.noise, modulated_notes += k.pitch_modulated;
    EXPECT_GT(noise_notes, 0);
    EXPECT_GE(o.noise_clocks.size(), 2u) << "snare and hi-hat share one noise colour";
    EXPECT_GT(modulated_notes, 0);
    EXPECT_TRUE(o.modulator_sounding_under_modulation)
        << "pitch modulation on, but the voice before was silent";
}

}  // namespace
