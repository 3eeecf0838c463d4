// Stepping through the eight views, wrapping at both ends.
#pragma once
#include <cstdint>

constexpr uint32_t kViewCount = 8;

constexpr uint32_t StepViewIndex(uint32_t current, int step) {
    return (current + static_cast<uint32_t>(step) + kViewCount) % kViewCount;
}
