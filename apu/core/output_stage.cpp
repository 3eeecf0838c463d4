#include "output_stage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "dsp_arithmetic.h"

namespace {
constexpr size_t kChunk = 512;  // frames rendered per step
// DSP frames queued ahead of the clock or carried between buffers, at most, with room.
constexpr uint64_t kUnheardMargin = 64;
constexpr double kDspRate = 32000.0;
constexpr uint64_t kTicksPerSecond = 64000;
}  // namespace

OutputStage::OutputStage() {
    configure(OutputSettings{});
}

void OutputStage::configure(const OutputSettings& settings) {
    // Gain, speed and option changes while playing must not disturb the converter's history.
    const bool conversion_changed =
        !configured_ || settings.quality != settings_.quality || settings.rate != settings_.rate;
    const bool timing_changed = conversion_changed || settings.speed != settings_.speed;
    settings_ = settings;
    configured_ = true;
    if (timing_changed) tick_remainder_ = 0;
    if (conversion_changed) converter_.configure(settings_.quality, kDspRate, settings_.rate);
}

void OutputStage::restart() {
    converter_.reset();
    analog_.reset();
    fade_.clear();
    tick_ = 0;
    elapsed_ = 0;
    tick_remainder_ = 0;
}

bool OutputStage::bypass_converter() const {
    return settings_.rate == 32000;
}

size_t OutputStage::frame_bytes() const {
    return bytes_per_sample(settings_.format) * size_t(settings_.channels);
}

void OutputStage::shape_dsp_frames(const int16_t* in, float* out, size_t frames) {
    const bool separate = settings_.separation != 0x8000;
    if (!separate && !settings_.analog) {
        for (size_t i = 0; i < frames * 2; ++i) out[i] = in[i];
        return;
    }
    const float side_gain = float(settings_.separation) / 32768.0f;
    for (size_t i = 0; i < frames; ++i) {
        float left = in[2 * i], right = in[2 * i + 1];
        if (separate) {
            const float mid = (left + right) * 0.5f, side = (left - right) * 0.5f * side_gain;
            left = mid + side;
            right = mid - side;
        }
        if (settings_.analog) analog_.process(left, right);
        out[2 * i] = left;
        out[2 * i + 1] = right;
    }
}

// Fills `stereo` with `frames` frames at the output rate, before the final gain stages. With
// a null `stereo` the state moves on the same way but the converter computes nothing.
void OutputStage::produce(FrameSource& source, float* stereo, size_t frames) {
    if (bypass_converter()) {
        dsp_buffer_.resize(frames * 2);
        source.render(dsp_buffer_.data(), frames);
        if (!stereo && !settings_.analog) return;  // only the analog model keeps a state
        shaped_.resize(frames * 2);
        shape_dsp_frames(dsp_buffer_.data(), stereo ? stereo : shaped_.data(), frames);
        return;
    }
    size_t done = 0;
    while (done < frames) {
        const size_t need = std::min(converter_.input_needed(frames - done), kChunk);
        if (need > 0) {
            dsp_buffer_.resize(need * 2);
            shaped_.resize(need * 2);
            source.render(dsp_buffer_.data(), need);
            shape_dsp_frames(dsp_buffer_.data(), shaped_.data(), need);
            converter_.push(shaped_.data(), need);
        }
        done += converter_.pull(stereo ? stereo + done * 2 : nullptr, frames - done);
    }
}

void OutputStage::advance_ticks(size_t frames) {
    const uint64_t denominator = uint64_t(settings_.rate) * 65536;
    const uint64_t total = tick_remainder_ + uint64_t(frames) * kTicksPerSecond * settings_.speed;
    const uint64_t whole = total / denominator;
    tick_remainder_ = total % denominator;
    elapsed_ += whole;
    tick_ += uint32_t(whole);
}

namespace {

// Amplification and fade applied (unless Scaled is off: unity throughout), one channel made
// of both when Mono, then peaks and the encoding in the same pass. The level is measured as
// mixed, before the encoding clips it: meters read loudness past full.
template <SampleFormat F, bool Scaled, bool Mono>
void finish_frames_plain(const float* stereo, const double* scale, size_t frames, uint8_t* out,
                         uint32_t peaks[2]) {
    constexpr size_t width = sample_encoding::kBytes<F>;
    uint32_t peak_left = peaks[0], peak_right = peaks[1];
    for (size_t i = 0; i < frames; ++i) {
        double left = stereo[2 * i], right = stereo[2 * i + 1];
        if (Scaled) {
            left *= scale[i];
            right *= scale[i];
        }
        if (Mono) left = right = (left + right) / 2.0;
        peak_left = std::max(peak_left, uint32_t(std::fabs(left) + 0.5));
        peak_right = std::max(peak_right, uint32_t(std::fabs(right) + 0.5));
        // Encoded from the float the mix is carried in.
        sample_encoding::encode<F>(double(float(left)), out);
        if (Mono) {
            out += width;
        } else {
            sample_encoding::encode<F>(double(float(right)), out + width);
            out += 2 * width;
        }
    }
    peaks[0] = peak_left;
    peaks[1] = peak_right;
}

template <SampleFormat F, bool Scaled, bool Mono>
void finish_frames(const float* stereo, const double* scale, size_t frames, uint8_t* out,
                   uint32_t peaks[2]) {
    finish_frames_plain<F, Scaled, Mono>(stereo, scale, frames, out, peaks);
}

#ifdef DSP_SSE2
// The common case, unity gain into 16-bit stereo, two frames at a time. Unscaled, every
// level is far below 2^31 (the DSP's 16 bits through at most a few times gain in the
// separation, analog model and converter), so signed 32-bit lanes hold the peaks exactly.
template <>
void finish_frames<SampleFormat::S16, false, false>(const float* stereo, const double*,
                                                    size_t frames, uint8_t* out,
                                                    uint32_t peaks[2]) {
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    const __m128d half = _mm_set1_pd(0.5);
    __m128i highest = _mm_setzero_si128();  // left, right, left, right
    size_t i = 0;
    for (; i + 2 <= frames; i += 2) {
        const __m128 in = _mm_loadu_ps(stereo + 2 * i);
        const __m128d first = _mm_cvtps_pd(in), second = _mm_cvtps_pd(_mm_movehl_ps(in, in));
        const __m128i level =
            _mm_unpacklo_epi64(_mm_cvttpd_epi32(_mm_add_pd(_mm_and_pd(first, magnitude), half)),
                               _mm_cvttpd_epi32(_mm_add_pd(_mm_and_pd(second, magnitude), half)));
        const __m128i louder = _mm_cmpgt_epi32(level, highest);
        highest = _mm_or_si128(_mm_and_si128(louder, level), _mm_andnot_si128(louder, highest));
        sample_encoding::encode_s16_pairs(first, second, out + 4 * i);
    }
    alignas(16) uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), highest);
    uint32_t reached[2] = {std::max({peaks[0], lanes[0], lanes[2]}),
                           std::max({peaks[1], lanes[1], lanes[3]})};
    // An odd frame at the end, the plain way.
    finish_frames_plain<SampleFormat::S16, false, false>(stereo + 2 * i, nullptr, frames - i,
                                                         out + 4 * i, reached);
    peaks[0] = reached[0];
    peaks[1] = reached[1];
}
#endif

template <SampleFormat F>
void finish_frames_as(bool scaled, bool mono, const float* stereo, const double* scale,
                      size_t frames, uint8_t* out, uint32_t peaks[2]) {
    if (scaled)
        mono ? finish_frames<F, true, true>(stereo, scale, frames, out, peaks)
             : finish_frames<F, true, false>(stereo, scale, frames, out, peaks);
    else
        mono ? finish_frames<F, false, true>(stereo, scale, frames, out, peaks)
             : finish_frames<F, false, false>(stereo, scale, frames, out, peaks);
}

}  // namespace

bool OutputStage::unity_gain(size_t frames) const {
    if (settings_.amp != 0x10000) return false;
    // The tick of the last frame, as advance_ticks(1) frame by frame would reach it.
    const uint64_t denominator = uint64_t(settings_.rate) * 65536;
    const uint64_t per_frame = kTicksPerSecond * settings_.speed;
    return fade_.full_through(elapsed_ +
                              (tick_remainder_ + uint64_t(frames - 1) * per_frame) / denominator);
}

bool OutputStage::passes_through(size_t frames) const {
    return bypass_converter() && settings_.separation == 0x8000 && !settings_.analog &&
           !settings_.swap_stereo && !settings_.invert_phase && settings_.channels == 2 &&
           settings_.format == SampleFormat::S16 && unity_gain(frames);
}

namespace {

// Raises each channel's peak to the largest magnitude among `frames` stereo frames.
void fold_sample_peaks(const int16_t* stereo, size_t frames, uint32_t peaks[2]) {
    uint32_t peak_left = peaks[0], peak_right = peaks[1];
    size_t i = 0;
#ifdef DSP_SSE2
    // Four frames at a time, each lane keeping its channel's highest and lowest sample:
    // -32768's magnitude does not fit 16 bits, so the two meet in 32 bits at the end. Both
    // start at 0, which no magnitude is below.
    __m128i highest = _mm_setzero_si128(), lowest = _mm_setzero_si128();
    for (; i + 4 <= frames; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stereo + 2 * i));
        highest = _mm_max_epi16(highest, v);
        lowest = _mm_min_epi16(lowest, v);
    }
    alignas(16) int16_t high[8], low[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(high), highest);
    _mm_store_si128(reinterpret_cast<__m128i*>(low), lowest);
    for (int lane = 0; lane < 8; lane += 2) {
        peak_left = std::max({peak_left, uint32_t(high[lane]), uint32_t(-int32_t(low[lane]))});
        peak_right =
            std::max({peak_right, uint32_t(high[lane + 1]), uint32_t(-int32_t(low[lane + 1]))});
    }
#endif
    for (; i < frames; ++i) {
        peak_left = std::max(peak_left, uint32_t(std::abs(int32_t(stereo[2 * i]))));
        peak_right = std::max(peak_right, uint32_t(std::abs(int32_t(stereo[2 * i + 1]))));
    }
    peaks[0] = peak_left;
    peaks[1] = peak_right;
}

}  // namespace

// What produce() and finish() make of the DSP's frames when they pass through unchanged:
// whole numbers in range stay as they are, and their level is their size.
void OutputStage::render_unchanged(FrameSource& source, uint8_t* out, size_t frames) {
    dsp_buffer_.resize(frames * 2);
    source.render(dsp_buffer_.data(), frames);
    std::memcpy(out, dsp_buffer_.data(), frames * 4);  // little-endian, as the encoding
    fold_sample_peaks(dsp_buffer_.data(), frames, peaks_);
    advance_ticks(frames);
}

// Swap, inversion, amplification, fade, peaks and the encoding, on the output timeline.
void OutputStage::finish(float* stereo, size_t frames, uint8_t* out) {
    // Both exact on floats, so done first and apart.
    if (settings_.swap_stereo)
        for (size_t i = 0; i < frames; ++i) std::swap(stereo[2 * i], stereo[2 * i + 1]);
    if (settings_.invert_phase)
        for (size_t i = 0; i < frames * 2; ++i) stereo[i] = -stereo[i];

    // The tick of every frame, stepped on without a division each: what advance_ticks(1)
    // frame by frame would give. Only needed when some frame is off unity gain.
    const double amp = settings_.amp / 65536.0;
    const uint64_t denominator = uint64_t(settings_.rate) * 65536;
    const uint64_t per_frame = kTicksPerSecond * settings_.speed;
    const bool scaled = !unity_gain(frames);
    if (scaled) {
        scale_.resize(frames);
        const uint64_t step_whole = per_frame / denominator, step_rest = per_frame % denominator;
        uint64_t tick = elapsed_, rest = tick_remainder_;
        for (size_t i = 0; i < frames; ++i) {
            scale_[i] = amp * fade_.gain(tick);
            rest += step_rest;
            tick += step_whole;
            if (rest >= denominator) {
                rest -= denominator;
                ++tick;
            }
        }
    }
    advance_ticks(frames);

    const bool mono = settings_.channels == 1;
    const double* scale = scale_.data();
    switch (settings_.format) {
    case SampleFormat::U8:
        finish_frames_as<SampleFormat::U8>(scaled, mono, stereo, scale, frames, out, peaks_);
        break;
    case SampleFormat::S16:
        finish_frames_as<SampleFormat::S16>(scaled, mono, stereo, scale, frames, out, peaks_);
        break;
    case SampleFormat::S24:
        finish_frames_as<SampleFormat::S24>(scaled, mono, stereo, scale, frames, out, peaks_);
        break;
    case SampleFormat::S32:
        finish_frames_as<SampleFormat::S32>(scaled, mono, stereo, scale, frames, out, peaks_);
        break;
    case SampleFormat::Float:
        finish_frames_as<SampleFormat::Float>(scaled, mono, stereo, scale, frames, out, peaks_);
        break;
    }
}

void OutputStage::render(FrameSource& source, void* out, size_t frames) {
    uint8_t* dest = static_cast<uint8_t*>(out);
    const size_t stride = frame_bytes();
    while (frames > 0) {
        const size_t n = std::min(frames, kChunk);
        // Discarded output still moves the peaks on: it is encoded aside.
        if (!dest) scratch_.resize(n * stride);
        uint8_t* to = dest ? dest : scratch_.data();
        if (passes_through(n)) {
            render_unchanged(source, to, n);
        } else {
            mixed_.resize(n * 2);
            produce(source, mixed_.data(), n);
            finish(mixed_.data(), n, to);
        }
        if (dest) dest += n * stride;
        frames -= n;
    }
}

void OutputStage::skip(FrameSource& source, uint64_t ticks, bool fast) {
    const uint64_t target = elapsed_ + ticks;
    const double frames_per_tick =
        double(settings_.rate) * 65536.0 / (double(kTicksPerSecond) * settings_.speed);
    // Frames up to the last ones the converter's history and the source's lead may hand on
    // to what is heard after the skip are not heard at all; the analog model remembers all.
    const uint64_t tail_frames =
        (bypass_converter() ? 0 : uint64_t(converter_.taps())) + kUnheardMargin;
    const uint64_t tail = settings_.analog ? UINT64_MAX
                                           : tail_frames * 2 * settings_.speed / 65536 + 2;
    while (elapsed_ < target) {
        const double estimate = std::floor(double(target - elapsed_) * frames_per_tick);
        const size_t n = size_t(std::max(1.0, std::min(estimate, double(kChunk))));
        if (fast) {
            // Heard from the chunk that ends inside the tail on.
            source.set_heard(double(target - elapsed_) - double(n) / frames_per_tick <=
                             double(tail));
            render_unheard(source, n);
        } else {
            render(source, nullptr, n);
        }
    }
    source.set_heard(true);
}

// What render() does to the state, without the output.
void OutputStage::render_unheard(FrameSource& source, size_t frames) {
    produce(source, nullptr, frames);
    advance_ticks(frames);
}
