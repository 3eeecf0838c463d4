#include "app/core/random_draw.h"

#include <random>

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator;
    return generator;
}
}  // namespace

void SeedRandom(uint32_t seed) {
    Generator().seed(seed);
}

uint32_t RandomBelow(uint32_t range) {
    if (range == 0) return 0;
    std::uniform_int_distribution<uint32_t> draw(0, range - 1);
    return draw(Generator());
}
