#include "rate_converter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Sine from basic arithmetic only, so the filter table comes out bit for bit the same with
// every compiler and C library (the native tools and the Windows library must agree).
double portable_sin(double x) {
    const double two_pi = 2.0 * kPi;
    x -= two_pi * std::floor(x / two_pi + 0.5);  // now within [-pi, pi]
    if (x > kPi / 2) x = kPi - x;
    if (x < -kPi / 2) x = -kPi - x;
    double term = x, sum = x;
    const double x2 = x * x;
    for (int k = 1; k < 30; ++k) {
        term *= -x2 / ((2.0 * k) * (2.0 * k + 1.0));
        sum += term;
    }
    return sum;
}

// Modified Bessel function of the first kind, order 0 (power series).
double bessel_i0(double x) {
    double sum = 1.0, term = 1.0;
    const double q = x * x / 4.0;
    for (int k = 1; k < 200 && term > sum * 1e-17; ++k) {
        term *= q / (double(k) * k);
        sum += term;
    }
    return sum;
}

struct Design {
    int taps;
    int phases;
    double beta;
};

Design design_for(ConverterQuality quality) {
    if (quality == ConverterQuality::High) return {96, 1024, 11.0};
    return {24, 256, 6.0};
}

constexpr uint64_t kOne = uint64_t(1) << 32;

}  // namespace

void RateConverter::configure(ConverterQuality quality, double in_rate, double out_rate) {
    const Design d = design_for(quality);
    // Downsampling needs a proportionally longer kernel to keep the same transition band
    // relative to the output's Nyquist frequency.
    const double shrink = std::min(1.0, out_rate / in_rate);
    taps_ = int(std::ceil(d.taps / shrink / 4.0)) * 4;  // whole groups of four for pull()
    phases_ = d.phases;

    // Transition band width in input-rate units, from the Kaiser design rule; the stop band
    // starts at the lower Nyquist frequency and the -6 dB point lies half a band below it.
    const double attenuation = (d.beta / 0.1102) + 8.7;
    const double transition = (attenuation - 8.0) / (2.285 * 2.0 * kPi * taps_);
    const double cutoff = 0.5 * shrink - transition / 2.0;  // cycles per input sample

    const double i0_beta = bessel_i0(d.beta);
    const int half = taps_ / 2;
    table_.assign(size_t(phases_ + 1) * taps_, 0.0f);
    std::vector<double> row(taps_);
    for (int p = 0; p <= phases_; ++p) {
        const double frac = double(p) / phases_;
        double sum = 0.0;
        for (int k = 0; k < taps_; ++k) {
            const double dist = k - (half - 1) - frac;
            const double u = dist / half;
            const double window =
                u * u < 1.0 ? bessel_i0(d.beta * std::sqrt(1.0 - u * u)) / i0_beta : 0.0;
            const double x = 2.0 * kPi * cutoff * dist;
            const double sinc = x == 0.0 ? 1.0 : portable_sin(x) / x;
            row[k] = 2.0 * cutoff * sinc * window;
            sum += row[k];
        }
        // Unity gain at DC for every phase, so silence and constant levels pass exactly.
        for (int k = 0; k < taps_; ++k) table_[size_t(p) * taps_ + k] = float(row[k] / sum);
    }
    step_ = uint64_t(std::llround(in_rate / out_rate * double(kOne)));
    reset();
}

void RateConverter::reset() {
    history_.assign(size_t(taps_ / 2 - 1) * 2, 0.0f);
    position_ = 0;
}

size_t RateConverter::input_needed(size_t out_frames) const {
    if (out_frames == 0) return 0;
    // The last output reads input frames up to floor(position) + taps - 1 of history_.
    const uint64_t last = position_ + step_ * (out_frames - 1);
    const size_t required = size_t(last >> 32) + size_t(taps_);
    const size_t have = history_.size() / 2;
    return required > have ? required - have : 0;
}

void RateConverter::push(const float* stereo, size_t frames) {
    history_.insert(history_.end(), stereo, stereo + frames * 2);
}

size_t RateConverter::pull(float* out, size_t frames) {
    const size_t have = history_.size() / 2;
    size_t produced = 0;
    while (produced < frames) {
        const size_t base = size_t(position_ >> 32);
        if (base + size_t(taps_) > have) break;
        if (!out) {
            ++produced;
            position_ += step_;
            continue;
        }
        const uint32_t frac = uint32_t(position_);
        const uint64_t scaled = uint64_t(frac) * uint64_t(phases_);
        const size_t phase = size_t(scaled >> 32);
        const float mix = float(uint32_t(scaled)) * (1.0f / 4294967296.0f);
        const float* c0 = &table_[phase * taps_];
        const float* c1 = c0 + taps_;
        const float* in = &history_[base * 2];
        // Four partial sums per channel: shorter dependency chains, and a fixed order of
        // additions so every build adds the same way.
        float left[4] = {0, 0, 0, 0}, right[4] = {0, 0, 0, 0};
        for (int k = 0; k < taps_; k += 4) {
            for (int j = 0; j < 4; ++j) {
                const float c = c0[k + j] + mix * (c1[k + j] - c0[k + j]);
                left[j] += c * in[2 * (k + j)];
                right[j] += c * in[2 * (k + j) + 1];
            }
        }
        out[2 * produced] = (left[0] + left[1]) + (left[2] + left[3]);
        out[2 * produced + 1] = (right[0] + right[1]) + (right[2] + right[3]);
        ++produced;
        position_ += step_;
    }
    compact();
    return produced;
}

void RateConverter::compact() {
    const size_t consumed = size_t(position_ >> 32);
    if (consumed < 4096) return;
    history_.erase(history_.begin(), history_.begin() + consumed * 2);
    position_ -= uint64_t(consumed) << 32;
}
