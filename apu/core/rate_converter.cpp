#include "rate_converter.h"

#include <algorithm>
#include <cmath>

#include "dsp_arithmetic.h"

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
    std::vector<float> phases(size_t(phases_ + 1) * taps_);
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
        for (int k = 0; k < taps_; ++k) phases[size_t(p) * taps_ + k] = float(row[k] / sum);
    }
    // Each row with its step to the next phase beside it, so that interpolating between the
    // two takes one load and no subtraction per coefficient.
    table_.assign(size_t(phases_) * 2 * taps_, 0.0f);
    for (int p = 0; p < phases_; ++p) {
        const float* c0 = &phases[size_t(p) * taps_];
        float* row_out = &table_[size_t(p) * 2 * taps_];
        for (int k = 0; k < taps_; ++k) {
            row_out[k] = c0[k];
            row_out[taps_ + k] = c0[taps_ + k] - c0[k];
        }
    }
    step_ = uint64_t(std::llround(in_rate / out_rate * double(kOne)));
    reset();
}

void RateConverter::reset() {
    for (auto& channel : history_) channel.assign(size_t(taps_ / 2 - 1), 0.0f);
    position_ = 0;
}

size_t RateConverter::input_needed(size_t out_frames) const {
    if (out_frames == 0) return 0;
    // The last output reads input frames up to floor(position) + taps - 1 of history_.
    const uint64_t last = position_ + step_ * (out_frames - 1);
    const size_t required = size_t(last >> 32) + size_t(taps_);
    const size_t have = history_[0].size();
    return required > have ? required - have : 0;
}

void RateConverter::push(const float* stereo, size_t frames) {
    for (auto& channel : history_) channel.reserve(channel.size() + frames);
    for (size_t i = 0; i < frames; ++i) {
        history_[0].push_back(stereo[2 * i]);
        history_[1].push_back(stereo[2 * i + 1]);
    }
}

size_t RateConverter::pull(float* out, size_t frames) {
    const size_t have = history_[0].size();
    size_t produced = 0;
    while (produced < frames) {
        const size_t base = size_t(position_ >> 32);
        if (base + size_t(taps_) > have) break;
        if (out) {
            const uint32_t frac = uint32_t(position_);
            const uint64_t scaled = uint64_t(frac) * uint64_t(phases_);
            const float* row = &table_[size_t(scaled >> 32) * 2 * taps_];
            const float mix = float(uint32_t(scaled)) * (1.0f / 4294967296.0f);
            filter(row, mix, &history_[0][base], &history_[1][base], &out[2 * produced]);
        }
        ++produced;
        position_ += step_;
    }
    compact();
    return produced;
}

// One output frame: coefficient k is row[k] + mix * step[k], weighing input frame k. Four
// partial sums per channel, for short dependency chains, added in a fixed order so that
// every build (and the vector and plain forms) adds the same way.
void RateConverter::filter(const float* row, float mix, const float* left, const float* right,
                           float* out) const {
    const float* step = row + taps_;
#ifdef DSP_SSE2
    const __m128 m = _mm_set1_ps(mix);
    __m128 sum_left = _mm_setzero_ps(), sum_right = _mm_setzero_ps();
    const auto taps4 = [&](int k) {
        const __m128 c = _mm_add_ps(_mm_loadu_ps(row + k), _mm_mul_ps(m, _mm_loadu_ps(step + k)));
        sum_left = _mm_add_ps(sum_left, _mm_mul_ps(c, _mm_loadu_ps(left + k)));
        sum_right = _mm_add_ps(sum_right, _mm_mul_ps(c, _mm_loadu_ps(right + k)));
    };
    int k = 0;
    for (; k + 8 <= taps_; k += 8) {
        taps4(k);
        taps4(k + 4);
    }
    if (k < taps_) taps4(k);
    // (0 + 1) + (2 + 3) of each side: pairs first, then the two pairs.
    const __m128 pairs = _mm_add_ps(_mm_shuffle_ps(sum_left, sum_right, _MM_SHUFFLE(2, 0, 2, 0)),
                                    _mm_shuffle_ps(sum_left, sum_right, _MM_SHUFFLE(3, 1, 3, 1)));
    const __m128 sums = _mm_add_ps(pairs, _mm_shuffle_ps(pairs, pairs, _MM_SHUFFLE(2, 3, 0, 1)));
    _mm_storel_pi(reinterpret_cast<__m64*>(out),
                  _mm_shuffle_ps(sums, sums, _MM_SHUFFLE(2, 0, 2, 0)));
#else
    float sum_left[4] = {0, 0, 0, 0}, sum_right[4] = {0, 0, 0, 0};
    for (int k = 0; k < taps_; k += 4) {
        for (int j = 0; j < 4; ++j) {
            const float c = row[k + j] + mix * step[k + j];
            sum_left[j] += c * left[k + j];
            sum_right[j] += c * right[k + j];
        }
    }
    out[0] = (sum_left[0] + sum_left[1]) + (sum_left[2] + sum_left[3]);
    out[1] = (sum_right[0] + sum_right[1]) + (sum_right[2] + sum_right[3]);
#endif
}

void RateConverter::compact() {
    const size_t consumed = size_t(position_ >> 32);
    if (consumed < 4096) return;
    for (auto& channel : history_) channel.erase(channel.begin(), channel.begin() + consumed);
    position_ -= uint64_t(consumed) << 32;
}
