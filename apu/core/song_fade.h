// The song length and its fade-out: full level until `song` ticks have played, then a
// linear ramp down to silence over `fade` ticks, then silence for good.
#pragma once
#include <cstdint>

class SongFade {
public:
    // Lengths in 1/64000 s ticks. No length set (the state after construction or
    // clear()) means the song never fades.
    void set(uint32_t song, uint32_t fade) {
        song_ = song;
        fade_ = fade;
        armed_ = true;
    }
    void clear() { armed_ = false; }

    // Gain at `tick` ticks since the start of the song.
    double gain(uint64_t tick) const {
        if (!armed_ || tick < song_) return 1.0;
        const uint64_t into = tick - song_;
        if (into >= fade_) return 0.0;
        return 1.0 - double(into) / double(fade_);
    }

    // Whether gain() is 1.0 at every tick up to `tick`: as it only falls, that says it for a
    // whole stretch of frames at once.
    bool full_through(uint64_t tick) const { return !armed_ || tick < song_; }

private:
    uint32_t song_ = 0;
    uint32_t fade_ = 0;
    bool armed_ = false;
};
