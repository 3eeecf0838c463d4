#include "playback/core/speed_ladder.h"

namespace {

struct SpeedStep {
    uint32_t speed;
    uint32_t slower;
    uint32_t faster;
};

// The two ends wrap to 100 %; the buttons are disabled there, so only a settings value
// can get a step past them.
constexpr SpeedStep kLadder[] = {
    {0x4000, 0x10000, 0x553F},   {0x553F, 0x4000, 0x8000},    {0x8000, 0x553F, 0xAAC0},
    {0xAAC0, 0x8000, 0xCCCC},    {0xCCCC, 0xAAC0, 0x10000},   {0x10000, 0xCCCC, 0x14000},
    {0x14000, 0x10000, 0x18000}, {0x18000, 0x14000, 0x20000}, {0x20000, 0x18000, 0x30000},
    {0x30000, 0x20000, 0x40000}, {0x40000, 0x30000, 0x10000},
};

const SpeedStep* FindStep(uint32_t speed) {
    for (const SpeedStep& step : kLadder)
        if (step.speed == speed) return &step;
    return nullptr;
}

}  // namespace

uint32_t SpeedAfterSlow(uint32_t speed) {
    const SpeedStep* step = FindStep(speed);
    return step ? step->slower : kNormalSpeed;
}

uint32_t SpeedAfterFast(uint32_t speed) {
    const SpeedStep* step = FindStep(speed);
    return step ? step->faster : kNormalSpeed;
}
