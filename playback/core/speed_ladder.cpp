#include "playback/core/speed_ladder.h"

#include "settings/core/option_tables.h"

namespace {

// The speed `step` rows away from `speed` on the ladder, or 100 % when there is none.
uint32_t Step(uint32_t speed, int step) {
    const int count = static_cast<int>(kSpeedVolumeRows.size());
    for (int row = 0; row < count; ++row) {
        if (kSpeedVolumeRows[row].value != speed) continue;
        const int next = row + step;
        return next >= 0 && next < count ? kSpeedVolumeRows[next].value : kNormalSpeed;
    }
    return kNormalSpeed;
}

}  // namespace

uint32_t SpeedAfterSlow(uint32_t speed) {
    return Step(speed, -1);
}

uint32_t SpeedAfterFast(uint32_t speed) {
    return Step(speed, +1);
}
