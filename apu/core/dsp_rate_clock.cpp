#include "dsp_rate_clock.h"

#include "dsp_tables.h"

void DspRateClock::reset() {
    count_[0] = 1;
    count_[1] = 0;
    count_[2] = 0u - 0x20u;
    count_[3] = 0x0B;

    static const uint8_t kGroupOfFamily[4] = {2, 3, 4, 5};
    for (unsigned rate = 0; rate < 32; ++rate) {
        uint8_t family;
        if (rate == 0)
            family = 0;
        else if (rate >= 30)
            family = 2;  // periods 2 and 1 run off the power-of-two counter
        else
            family = static_cast<uint8_t>((rate - 1) % 3 == 0 ? 2 : (rate - 1) % 3 == 1 ? 1 : 3);
        uint32_t period = rate == 0 ? 2 : dsp_tables::kRatePeriod[rate];
        uint32_t group = kGroupOfFamily[family];
        family_[rate] = family;
        mask_[rate] = period >= group ? period / group * 8 - 1 : period - 1;
    }
}
