#include "playback/core/option_values.h"

#include <cmath>

#include "settings/core/option_tables.h"

uint32_t RoundHalfEvenU32(double x) {
    double r = std::nearbyint(x);  // default rounding mode: ties to even
    double wrapped = std::fmod(r, 4294967296.0);
    if (wrapped < 0) wrapped += 4294967296.0;
    return static_cast<uint32_t>(wrapped);
}

ApuOptionValues ComputeOptionValues(const SettingsRecord& s) {
    ApuOptionValues v{};
    v.cal = s.CAL;
    v.channels = s.CHANNEL;
    v.bits = s.BIT * 8;
    v.rate = s.RATE;
    v.inter = s.INTER;
    v.options = s.OPTION;
    if (s.CHANNEL == 1) v.options &= ~kStereoOnlyOptions;

    double tuning = static_cast<double>(s.SPEED) * static_cast<double>(s.SPEEDTUN) / 65536.0;
    v.sampleClock = s.SPEED + RoundHalfEvenU32(tuning);

    if (s.PITCHSNC != 0)
        v.pitch =
            RoundHalfEvenU32(static_cast<double>(s.SPEED) * static_cast<double>(s.PITCH) / 65536.0);
    else
        v.pitch = s.PITCH;

    v.stereo = s.CHANNEL == 2;
    v.separation = s.SEPARATE;
    v.feedback = s.FEEDBACK;
    v.amp = s.AMP;
    return v;
}

uint8_t VoiceMuteByte(uint8_t current, uint32_t muteMask, int voice) {
    uint8_t bit = static_cast<uint8_t>((muteMask >> voice) & 1);
    return static_cast<uint8_t>((current & ~1u) | bit);
}
