#include "support/player_session.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "files/core/id666_tag.h"
#include "files/core/spc_image.h"
#include "playback/core/option_values.h"
#include "playback/core/play_length.h"
#include "playback/core/speed_ladder.h"
#include "snesapu_exports.h"
#include "support/fuzz_check.h"

namespace {

struct LibraryData {
    uint32_t* tick;
    uint8_t* voices;
    uint32_t* peak_left;
    uint32_t* peak_right;
};

const LibraryData& Library() {
    static const LibraryData data = [] {
        LibraryData d{};
        GetAPUData(nullptr, nullptr, nullptr, &d.tick, nullptr, &d.voices, &d.peak_left,
                   &d.peak_right);
        return d;
    }();
    return data;
}

uint8_t* VoiceRecord(int voice) {
    return Library().voices + voice * VoiceRecordLayout::kSize;
}

uint32_t ReadU32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The library's documented ranges: a rate outside them is refused, the speed is clamped.
bool RateAccepted(uint32_t rate) {
    return rate >= 8000 && rate <= 96000;
}
uint32_t SpeedUsed(uint32_t speed) {
    return std::clamp<uint32_t>(speed, 0x1000, 0x80000);
}

// Song time of `frames` output frames, rounded down (the library carries the remainder).
uint64_t TicksOfFrames(uint64_t frames, uint32_t rate, uint32_t speed) {
    return frames * kTicksPerSecond * speed / (uint64_t(rate) * 65536);
}

// The largest level in one channel of the buffer on the 16-bit scale, and how coarse that
// format is there.
struct ChannelLevel {
    double peak = 0;
    double step = 1;
    bool finite = true;
    bool within_full_scale = true;
};

ChannelLevel LevelOf(const uint8_t* buffer, uint32_t frames, int32_t sample_bytes,
                     uint32_t channels, uint32_t channel) {
    ChannelLevel level;
    const uint32_t width = static_cast<uint32_t>(std::abs(sample_bytes));
    for (uint32_t f = 0; f < frames; ++f) {
        const uint8_t* p = buffer + (f * channels + channel) * width;
        double v = 0;
        switch (sample_bytes) {
        case 1: v = (int(p[0]) - 128) * 256.0; level.step = 256; break;
        case 2: v = int16_t(p[0] | p[1] << 8); break;
        case 3: v = int32_t(uint32_t(p[0] << 8 | p[1] << 16 | p[2] << 24)) / 65536.0; break;
        case 4: v = int32_t(ReadU32(p)) / 65536.0; break;
        case -4: {
            float x;
            std::memcpy(&x, p, sizeof x);
            if (!std::isfinite(x)) level.finite = false;
            if (std::fabs(x) > 1.0f) level.within_full_scale = false;
            v = x * 32768.0;
            break;
        }
        }
        level.peak = std::max(level.peak, std::fabs(v));
    }
    return level;
}

// An empty song: the signature and nothing else, every register and all RAM zero.
std::vector<uint8_t> BlankImage() {
    std::vector<uint8_t> image(kSpcImageSize, 0);
    std::memcpy(image.data(), kSpcSignature, kSpcSignatureLength);
    return image;
}

}  // namespace

PlayerSession::PlayerSession(const SettingsRecord& settings) : settings_(settings) {
    // Defaults of a freshly loaded library.
    SetAPUOpt(1, 2, 16, 32000, 3, 0);
    SetAPUSmpClk(0x10000);
    SetDSPPitch(32000);
    SetDSPStereo(0x8000);
    SetDSPEFBCT(0);
    SetDSPAmp(0x10000);
    for (int v = 0; v < kVoiceCount; ++v) *(VoiceRecord(v) + VoiceRecordLayout::kFlags) = 0;
    image_ = BlankImage();
    LoadSPCFile(image_.data());
    FUZZ_CHECK(*Library().tick == 0, "loading a song starts its tick counter at 0");
}

void PlayerSession::OpenFile(const uint8_t* bytes, size_t size) {
    // As the player reads a file: a short one replaces only the start of the image before.
    if (size > 0) std::memcpy(image_.data(), bytes, std::min(size, image_.size()));
    SpcImageLayout& image = *reinterpret_cast<SpcImageLayout*>(image_.data());
    NormalizeTag(image);
    ApplyTitleFromFileName(image, "song.spc");
    ReopenDevice();
}

void PlayerSession::ReopenDevice() {
    // As the wave output does before it builds its format: values the device cannot take
    // fall back to the defaults.
    settings_.BIT = UsableSampleBytes(settings_.BIT);
    settings_.CHANNEL = UsableChannelCount(settings_.CHANNEL);
    const WaveFormatFields format = BuildWaveFormat(settings_.BIT, settings_.CHANNEL, settings_.RATE);
    const WaveBufferSizes sizes = ComputeBufferSizes(format);
    frames_per_buffer_ = sizes.SamplesPerBuffer;
    bytes_per_buffer_ = sizes.BytesPerBuffer;
    buffer_.reset(new uint8_t[bytes_per_buffer_]);
    current_ = 0;
    StartPlayback();
}

void PlayerSession::LoadImage() {
    const uint32_t before = *Library().tick;
    LoadSPCFile(image_.data());
    const uint32_t after = *Library().tick;
    // A snapshot the library refuses leaves the song playing; anything else restarts it.
    FUZZ_CHECK(after == 0 || after == before, "a load restarts the song or leaves it");
    if (after == 0) {
        song_time_ = 0;
        length_set_ = false;
    }
}

void PlayerSession::StartPlayback() {
    LoadImage();
    TransferOptions();
    if (settings_.PLAYTIME) SendPlayLengths();
}

void PlayerSession::SendPlayLengths() {
    const SpcImageLayout& image = *reinterpret_cast<const SpcImageLayout*>(image_.data());
    const bool defaults = UsesDefaultLength(image.PlaySeconds, settings_);
    const PlayLengths lengths =
        ComputePlayLengths(defaults, image.PlaySeconds, image.FadeMilliseconds, settings_);
    SetAPULength(lengths.songTicks, lengths.fadeTicks);
    length_set_ = true;
    silent_from_ = uint64_t(lengths.songTicks) + lengths.fadeTicks;
}

void PlayerSession::TransferOptions() {
    const ApuOptionValues v = ComputeOptionValues(settings_);
    SetAPUOpt(v.cal, v.channels, v.bits, v.rate, v.inter, v.options);
    if (RateAccepted(v.rate)) library_rate_ = v.rate;
    SetAPUSmpClk(v.sampleClock);
    library_speed_ = SpeedUsed(v.sampleClock);
    SetDSPPitch(v.pitch);
    if (v.stereo) {
        SetDSPStereo(v.separation);
        SetDSPEFBCT(v.feedback);
    }
    SetDSPAmp(v.amp);
    for (int voice = 0; voice < kVoiceCount; ++voice) {
        uint8_t* flags = VoiceRecord(voice) + VoiceRecordLayout::kFlags;
        *flags = VoiceMuteByte(*flags, settings_.MUTE, voice);
        voice_flags_[voice] = *flags;
    }
}

void PlayerSession::Seek(uint32_t ticks) {
    const uint32_t before = *Library().tick;
    const bool fast = settings_.SEEKFAST != 0;
    SeekAPU(ticks, fast ? 255 : 0);
    const uint32_t moved = *Library().tick - before;
    if (fast) {
        FUZZ_CHECK(moved == ticks / 2 * 2, "a fast seek moves by whole DSP samples");
    } else {
        // Played on frame by frame: at most one output frame beyond the target.
        const uint64_t frame = TicksOfFrames(1, library_rate_, library_speed_) + 1;
        FUZZ_CHECK(moved >= ticks && moved <= ticks + frame, "a seek moves by its ticks");
    }
    song_time_ += moved;
}

void PlayerSession::SlowOrRewind(bool alternate) {
    if (!alternate) {
        settings_.SPEED = SpeedAfterSlow(settings_.SPEED);
        TransferOptions();
        return;
    }
    LoadImage();
    if (settings_.PLAYTIME) SendPlayLengths();
    const uint32_t target = RewindTarget(heard_ticks_[current_], settings_.SEEKTIME);
    if (target != 0) Seek(target);
}

void PlayerSession::FastOrForward(bool alternate) {
    if (!alternate) {
        settings_.SPEED = SpeedAfterFast(settings_.SPEED);
        TransferOptions();
        return;
    }
    Seek(settings_.SEEKTIME * kTicksPerMs);
}

void PlayerSession::Fill() {
    const LibraryData& lib = Library();
    *lib.peak_left = *lib.peak_right = 0;
    for (int v = 0; v < kVoiceCount; ++v) {
        std::memset(VoiceRecord(v) + VoiceRecordLayout::kPeakLeft, 0, 4);
        std::memset(VoiceRecord(v) + VoiceRecordLayout::kPeakRight, 0, 4);
    }
    const uint32_t tick_before = *lib.tick;
    uint8_t* end = static_cast<uint8_t*>(EmuAPU(buffer_.get(), frames_per_buffer_, 1));
    FUZZ_CHECK(end == buffer_.get() + bytes_per_buffer_,
               "the library fills the buffer the wave format gives, and no more");
    CheckBuffer(tick_before);
    heard_ticks_[current_] = *lib.tick;
    current_ = static_cast<uint8_t>((current_ + 1) % kWaveBufferCount);
    output_seconds_ += double(frames_per_buffer_) / library_rate_;
}

void PlayerSession::CheckBuffer(uint32_t tick_before) {
    const LibraryData& lib = Library();
    const uint64_t played = TicksOfFrames(frames_per_buffer_, library_rate_, library_speed_);
    const uint32_t moved = *lib.tick - tick_before;
    FUZZ_CHECK(moved == played || moved == played + 1, "a buffer plays its song time");

    const uint32_t peaks[2] = {*lib.peak_left, *lib.peak_right};
    for (int side = 0; side < 2; ++side) {
        FUZZ_CHECK(peaks[side] <= 32768, "output peaks are on the 16-bit scale");
        const ChannelLevel level = LevelOf(buffer_.get(), frames_per_buffer_, settings_.BIT,
                                           settings_.CHANNEL, settings_.CHANNEL == 2 ? side : 0);
        FUZZ_CHECK(level.finite && level.within_full_scale, "float samples stay within full scale");
        FUZZ_CHECK(std::fabs(level.peak - std::min<double>(peaks[side], 32767)) <= level.step + 1,
                   "the peaks are the loudest samples of the buffer");
    }
    if (length_set_ && song_time_ >= silent_from_)
        FUZZ_CHECK(peaks[0] == 0 && peaks[1] == 0, "after its fade a song is silent");
    song_time_ += moved;

    for (int v = 0; v < kVoiceCount; ++v) {
        const uint8_t* record = VoiceRecord(v);
        FUZZ_CHECK(record[VoiceRecordLayout::kFlags] == voice_flags_[v],
                   "the caller's voice flags are kept");
        FUZZ_CHECK(ReadU32(record + VoiceRecordLayout::kPeakLeft) <= 32768 &&
                       ReadU32(record + VoiceRecordLayout::kPeakRight) <= 32768,
                   "voice peaks are on the 16-bit scale");
    }
}
