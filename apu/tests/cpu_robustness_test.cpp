// Arbitrary RAM and registers must run: random snapshots, I/O page and boot ROM included,
// under the sanitizers of the native test build.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "cpu_test_support.h"

TEST(CpuRobustness, RandomSnapshotsRunAndRender) {
    std::mt19937 rng(12345);
    std::vector<int16_t> out(2 * 1000);
    auto machine = std::make_unique<SpcMachine>();
    for (int round = 0; round < 40; round++) {
        std::vector<uint8_t> image = make_snapshot(uint16_t(rng()), uint8_t(rng()), uint8_t(rng()),
                                                   uint8_t(rng()), uint8_t(rng()), uint8_t(rng()));
        for (size_t i = 0x100; i < image.size(); i++) image[i] = uint8_t(rng());
        ASSERT_TRUE(machine->load_snapshot(image.data(), image.size()));
        EXPECT_EQ(machine->render(out.data(), 1000), 1000u);
        EXPECT_EQ(machine->cycles(), 32000u);
        EXPECT_LE(machine->bus().cycle(), 32000u);
        EXPECT_GE(machine->bus().cycle() + 12, 32000u) << "the CPU trails by under one instruction";
    }
}
