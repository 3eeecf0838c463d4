// The DSP's clock measured against the SMP's. On the hardware one crystal drives both, 32
// SMP cycles to a DSP sample. The playback speed setting clocks the SMP, and with it the
// timers that pace a song's driver, faster or slower, while the DSP keeps its 32 kHz: the
// tempo follows the speed and every pitch, envelope rate and echo delay stays as it is.
//
// Both clocks count cycles since the last restart; at speed 0x10000 they are the same count.
#pragma once
#include <cstdint>

class SmpDspClock {
public:
    static constexpr uint32_t kUnity = 0x10000;

    // Both clocks at 0; the speed is kept.
    void restart() { smp_base_ = dsp_base_ = unity_lead_ = 0; }

    // From SMP cycle `smp_now` on, the SMP runs `speed` (16.16) times the DSP's pace.
    void set_speed(uint32_t speed, uint64_t smp_now) {
        dsp_base_ = to_dsp(smp_now);
        smp_base_ = smp_now;
        speed_ = speed;
        unity_lead_ = dsp_base_ - smp_base_;
    }
    uint32_t speed() const { return speed_; }

    // The DSP cycle under SMP cycle `smp` (not before the last speed change).
    uint64_t to_dsp(uint64_t smp) const {
        if (at_unity()) return smp + unity_lead_;
        return dsp_base_ + ((smp - smp_base_) << 16) / speed_;
    }
    // The first SMP cycle at or after DSP cycle `dsp`.
    uint64_t to_smp(uint64_t dsp) const {
        if (dsp <= dsp_base_) return smp_base_;
        const uint64_t since = dsp - dsp_base_;
        if (speed_ == kUnity) return smp_base_ + since;
        uint64_t smp = smp_base_ + (since * speed_ >> 16);
        while (to_dsp(smp) < dsp) ++smp;
        return smp;
    }

private:
    // The usual case, laid out as the straight path.
    bool at_unity() const {
#if defined(__GNUC__)
        return __builtin_expect(speed_ == kUnity, 1);
#else
        return speed_ == kUnity;
#endif
    }

    uint32_t speed_ = kUnity;
    uint64_t smp_base_ = 0;
    uint64_t dsp_base_ = 0;
    // dsp_base_ - smp_base_ (modulo 2^64): at unity the conversion is one addition, which
    // every logged CPU store makes.
    uint64_t unity_lead_ = 0;
};
