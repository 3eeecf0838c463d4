#include "app/core/loop_keys.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>

namespace {

std::array<uint8_t, 256> Held(std::initializer_list<int> keys) {
    std::array<uint8_t, 256> state{};
    state[0x14] = 0x01;  // a toggled (not held) Caps Lock must not count as down
    for (int key : keys) state[key] = 0x80;
    return state;
}

TEST(LoopKeys, NothingHeldDoesNothing) {
    const LoopKeyActions a = DecideLoopKeys(Held({}).data());
    EXPECT_FALSE(a.moveFocus || a.toggleDecimal || a.toggleFrozen || a.toggleAltButtons);
    EXPECT_EQ(a.muteToggles, 0u);
}

TEST(LoopKeys, TabMovesForwardAndBackwardWithShift) {
    LoopKeyActions a = DecideLoopKeys(Held({0x09}).data());
    EXPECT_TRUE(a.moveFocus);
    EXPECT_TRUE(a.focusForward);
    a = DecideLoopKeys(Held({0x09, 0x10}).data());
    EXPECT_TRUE(a.moveFocus);
    EXPECT_FALSE(a.focusForward);
}

TEST(LoopKeys, EveryHeldFunctionKeyTogglesItsChannel) {
    EXPECT_EQ(DecideLoopKeys(Held({0x70}).data()).muteToggles, 0x01u);        // F1
    EXPECT_EQ(DecideLoopKeys(Held({0x72, 0x77}).data()).muteToggles, 0x84u);  // F3 and F8
    EXPECT_EQ(DecideLoopKeys(Held({0x78}).data()).muteToggles, 0x00u);        // F9 is no channel
}

TEST(LoopKeys, HeldKeysAllActTogether) {
    const LoopKeyActions a = DecideLoopKeys(Held({0x2E, 0x2D, 0x02, 0x71}).data());
    EXPECT_TRUE(a.toggleDecimal);     // Delete
    EXPECT_TRUE(a.toggleFrozen);      // Insert
    EXPECT_TRUE(a.toggleAltButtons);  // right button
    EXPECT_EQ(a.muteToggles, 0x02u);
    EXPECT_FALSE(a.moveFocus);
}

TEST(LoopKeys, ControlTogglesAltButtons) {
    EXPECT_TRUE(DecideLoopKeys(Held({0x11}).data()).toggleAltButtons);
}

TEST(LoopKeys, RunsOnlyForKeyDownAndRightButtonDown) {
    EXPECT_TRUE(IsLoopKeyMessage(0x0100));   // key down
    EXPECT_TRUE(IsLoopKeyMessage(0x0204));   // right button down
    EXPECT_TRUE(IsLoopKeyMessage(0x0206));   // right button double click
    EXPECT_FALSE(IsLoopKeyMessage(0x0101));  // key up
    EXPECT_FALSE(IsLoopKeyMessage(0x0104));  // system key down
    EXPECT_FALSE(IsLoopKeyMessage(0x0205));  // right button up
}

}  // namespace
