// The BRR encoder against the chip's decoder (the emulator's, as the model of the hardware)
// and against the waveforms it was given.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "brr_encoder.h"
#include "dsp_brr.h"
#include "instruments.h"

namespace {

// Decodes `blocks` blocks from `bytes` with the emulator's decoder, history carried along.
std::vector<int16_t> decode_as_the_chip(const std::vector<uint8_t>& bytes, size_t blocks) {
    std::vector<uint8_t> ram(0x10000, 0);
    std::copy(bytes.begin(), bytes.end(), ram.begin());
    DspVoice v{};
    v.brr_addr = 0;
    v.brr_offset = 1;
    std::vector<int16_t> out;
    for (size_t group = 0; group < blocks * 4; ++group) {
        const int at = v.write_pos;
        dsp_decode_brr_group(v, ram.data(), ram[v.brr_addr]);
        out.insert(out.end(), &v.decoded[at], &v.decoded[at] + 4);
    }
    return out;
}

struct ErrorFigures {
    double snr_db;
    int worst;
};

ErrorFigures error_of(const std::vector<int16_t>& source, const std::vector<int16_t>& decoded) {
    double signal = 0, noise = 0;
    int worst = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        const int e = decoded[i] - source[i];
        signal += double(source[i]) * source[i];
        noise += double(e) * e;
        worst = std::max(worst, std::abs(e));
    }
    return {10 * std::log10(signal / std::max(noise, 1.0)), worst};
}

TEST(BrrDecoding, EveryHeaderDecodesAsTheChipDoes) {
    // Random blocks: every filter and all sixteen ranges, including the three the encoder
    // never uses, chained so each block starts from the last one's history.
    std::mt19937 rng(19);
    std::vector<uint8_t> bytes;
    for (int b = 0; b < 4096; ++b) {
        bytes.push_back(uint8_t((b % 16) << 4 | (b / 16 % 4) << 2));  // range, filter
        for (int i = 0; i < 8; ++i) bytes.push_back(uint8_t(rng()));
    }
    const std::vector<int16_t> chip = decode_as_the_chip(bytes, 4096);
    brr::History h;
    for (size_t b = 0; b < 4096; ++b) {
        int16_t ours[brr::kBlockSamples];
        brr::decode_block(&bytes[b * brr::kBlockBytes], h, ours);
        for (size_t i = 0; i < brr::kBlockSamples; ++i)
            ASSERT_EQ(ours[i], chip[b * brr::kBlockSamples + i])
                << "block " << b << " header " << int(bytes[b * brr::kBlockBytes]) << " sample "
                << i;
    }
}

TEST(BrrEncoding, InstrumentsRoundTripWithinTheirError) {
    // Each sample encoded and decoded by the chip's decoder; the figures are printed for the
    // record, the bounds catch an encoder that stops choosing well.
    struct Bound {
        const char* name;
        double min_snr_db;
    };
    const Bound bounds[] = {{"square", 40}, {"strings", 40}, {"bass", 40},
                            {"sine", 40},   {"pluck", 30},   {"kick", 30}};
    const auto sources = instruments::synthesise_samples();
    ASSERT_EQ(sources.size(), std::size(bounds));
    for (size_t i = 0; i < sources.size(); ++i) {
        const auto& s = sources[i];
        ASSERT_EQ(s.name, bounds[i].name);
        const brr::Sample b =
            s.loops ? brr::encode_looped(s.pcm, s.loop_start) : brr::encode(s.pcm);
        const std::vector<int16_t> chip = decode_as_the_chip(b.bytes, b.bytes.size() / 9);
        ASSERT_GE(chip.size(), s.pcm.size());
        EXPECT_EQ(brr::decode(b.bytes), chip) << s.name;
        const ErrorFigures e = error_of(s.pcm, chip);
        std::cout << s.name << ": " << s.pcm.size() << " samples, " << b.bytes.size()
                  << " bytes, SNR " << e.snr_db << " dB, largest error " << e.worst << "\n";
        EXPECT_GT(e.snr_db, bounds[i].min_snr_db) << s.name;
    }
}

TEST(BrrEncoding, AFrequencySweepRoundTrips) {
    // 50 Hz to 12 kHz: every filter has its part of the sweep. Four bits a sample leave
    // the top of it noisy, hence the lower bound.
    std::vector<int16_t> sweep(32000);
    double phase = 0;
    for (size_t t = 0; t < sweep.size(); ++t) {
        phase += 6.283185307 * 50 * std::pow(240.0, double(t) / sweep.size()) / 32000;
        sweep[t] = int16_t(std::lround(20000 * std::sin(phase)));
    }
    const brr::Sample b = brr::encode(sweep);
    const ErrorFigures e = error_of(sweep, decode_as_the_chip(b.bytes, b.bytes.size() / 9));
    std::cout << "sweep: SNR " << e.snr_db << " dB, largest error " << e.worst << "\n";
    EXPECT_GT(e.snr_db, 27);
    int used[4] = {};
    for (size_t at = 0; at < b.bytes.size(); at += 9) ++used[b.bytes[at] >> 2 & 3];
    for (int f = 0; f < 4; ++f) EXPECT_GT(used[f], 0) << "filter " << f << " never chosen";
}

TEST(BrrEncoding, LoopRepeatsAsItFirstPlayed) {
    // Played on through its end, a looped sample must repeat its loop exactly: its first
    // block cannot lean on a history that differs between passes.
    const auto sources = instruments::synthesise_samples();
    const auto& pluck = sources[instruments::kPluck];
    const brr::Sample b = brr::encode_looped(pluck.pcm, pluck.loop_start);
    ASSERT_TRUE(b.loops);
    ASSERT_EQ(b.bytes[b.bytes.size() - 9] & (brr::kEndFlag | brr::kLoopFlag),
              brr::kEndFlag | brr::kLoopFlag);
    std::vector<uint8_t> played = b.bytes;
    played.insert(played.end(), b.bytes.begin() + long(b.loop_offset), b.bytes.end());
    const std::vector<int16_t> chip = decode_as_the_chip(played, played.size() / 9);
    const size_t loop = pluck.pcm.size() - pluck.loop_start;
    for (size_t i = 0; i < loop; ++i)
        ASSERT_EQ(chip[pluck.pcm.size() + i], chip[pluck.loop_start + i]) << "sample " << i;
}

TEST(BrrEncoding, RefusesLoopsOffTheBlockGrid) {
    const std::vector<int16_t> pcm(64, 100);
    EXPECT_THROW(brr::encode_looped(pcm, 8), std::invalid_argument);
    EXPECT_THROW(brr::encode_looped(std::vector<int16_t>(60, 0), 0), std::invalid_argument);
    EXPECT_THROW(brr::encode_looped(pcm, 64), std::invalid_argument);
    // Without a loop, any length: padded with silence, one end block.
    const brr::Sample b = brr::encode(std::vector<int16_t>(20, 1000));
    ASSERT_EQ(b.bytes.size(), 18u);
    EXPECT_EQ(b.bytes[9] & (brr::kEndFlag | brr::kLoopFlag), brr::kEndFlag);
    EXPECT_EQ(b.bytes[0] & brr::kEndFlag, 0);
}

}  // namespace
