// Spectral purity of the rate converter: a pure tone at the DSP rate, converted, must come
// out with every other spectral component far below it.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <vector>

#include "rate_converter.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w(std::cos(2 * kPi / len), -std::sin(2 * kPi / len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk(1);
            for (size_t k = 0; k < len / 2; ++k, wk *= w) {
                const auto u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Level of the strongest component outside the tone's main lobe, in dB relative to the tone,
// with a 4-term Blackman-Harris window (side lobes near -92 dB).
double worst_spur_db(const std::vector<float>& signal) {
    const size_t n = signal.size();
    std::vector<std::complex<double>> bins(n);
    for (size_t i = 0; i < n; ++i) {
        const double x = 2 * kPi * i / n;
        const double w =
            0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
        bins[i] = signal[i] * w;
    }
    fft(bins);
    size_t peak = 1;
    for (size_t i = 1; i < n / 2; ++i)
        if (std::abs(bins[i]) > std::abs(bins[peak])) peak = i;
    double spur = 0;
    for (size_t i = 0; i < n / 2; ++i)
        if (i + 6 < peak || i > peak + 6) spur = std::max(spur, std::abs(bins[i]));
    return 20 * std::log10(spur / std::abs(bins[peak]));
}

// Converts `tone_hz` at 0.7 of full scale (quantised to 16 bits as the DSP would deliver it)
// and returns the worst spur of a steady-state stretch of the output.
double convert_tone(ConverterQuality quality, double out_rate, double tone_hz) {
    RateConverter converter;
    converter.configure(quality, 32000, out_rate);
    const size_t in_frames = 48000;
    std::vector<float> in(in_frames * 2);
    for (size_t i = 0; i < in_frames; ++i)
        in[2 * i] = in[2 * i + 1] =
            float(std::lround(0.7 * 32767 * std::sin(2 * kPi * tone_hz * i / 32000.0)));
    converter.push(in.data(), in_frames);
    std::vector<float> out(size_t(out_rate) * 2 * 2);
    const size_t produced = converter.pull(out.data(), out.size() / 2);
    const size_t n = 32768;
    EXPECT_GT(produced, n + 2048);
    std::vector<float> left(n);
    for (size_t i = 0; i < n; ++i) left[i] = out[2 * (i + 1024)];
    return worst_spur_db(left);
}

}  // namespace

TEST(SnesApuConversionQuality, HighQualityKeepsSpursEightyDecibelsDown) {
    const struct {
        double rate, tone;
    } cases[] = {
        {44100, 1000}, {44100, 7919}, {44100, 13000}, {48000, 1000}, {48000, 7919}, {48000, 13000},
    };
    for (const auto& c : cases) {
        const double db = convert_tone(ConverterQuality::High, c.rate, c.tone);
        std::printf("HQ 32000 -> %.0f Hz, tone %.0f Hz: worst spur %.1f dB\n", c.rate, c.tone, db);
        EXPECT_LE(db, -80.0) << c.rate << " Hz, tone " << c.tone;
    }
}

TEST(SnesApuConversionQuality, FastConverterIsWorseButStillBandLimited) {
    const double fast = convert_tone(ConverterQuality::Fast, 44100, 7919);
    const double high = convert_tone(ConverterQuality::High, 44100, 7919);
    std::printf("Fast 32000 -> 44100 Hz, tone 7919 Hz: worst spur %.1f dB (HQ %.1f dB)\n", fast,
                high);
    EXPECT_LE(fast, -50.0);
    EXPECT_LT(high, fast);
}

TEST(SnesApuConversionQuality, DownsamplingRemovesWhatTheOutputCannotHold) {
    // 12 kHz cannot exist at 16 kHz output; it must not fold back as a 4 kHz alias.
    RateConverter converter;
    converter.configure(ConverterQuality::High, 32000, 16000);
    std::vector<float> in(32000 * 2);
    for (size_t i = 0; i < 32000; ++i)
        in[2 * i] = in[2 * i + 1] = float(20000 * std::sin(2 * kPi * 12000 * i / 32000.0));
    converter.push(in.data(), 32000);
    std::vector<float> out(16000 * 2);
    const size_t produced = converter.pull(out.data(), 16000);
    ASSERT_GT(produced, 15000u);
    double peak = 0;
    for (size_t i = 1000; i < produced; ++i) peak = std::max(peak, double(std::fabs(out[2 * i])));
    EXPECT_LT(20 * std::log10(peak / 20000), -80.0);
}
