#include "dsp_rate_clock.h"

#include "dsp_tables.h"

void DspRateClock::reset() {
    count_[0] = 1;
    count_[1] = 0;
    count_[2] = 0u - 0x20u;
    count_[3] = 0x0B;

    for (unsigned rate = 0; rate < 32; ++rate) {
        uint8_t family;
        if (rate == 0)
            family = 0;
        else if (rate >= 30)
            family = 2;  // periods 2 and 1 run off the power-of-two counter
        else
            family = static_cast<uint8_t>((rate - 1) % 3 == 0 ? 2 : (rate - 1) % 3 == 1 ? 1 : 3);
        uint32_t period = rate == 0 ? 2 : dsp_tables::kRatePeriod[rate];
        uint32_t group = kGroup[family];
        family_[rate] = family;
        mask_[rate] = period >= group ? period / group * 8 - 1 : period - 1;
        period_[rate] = static_cast<uint16_t>(period);
        step_pattern_[rate] = 0;
        if (rate != 0)
            for (uint32_t bit = 0; bit < 64; bit += period)
                step_pattern_[rate] |= uint64_t(1) << bit;
    }
}
