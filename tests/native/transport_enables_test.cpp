#include "settings/core/control_rules.h"

#include <gtest/gtest.h>

TEST(TransportEnables, FollowFileAndDeviceState) {
    struct Row {
        bool loaded, open, paused;
        bool play, pause, restart, stop;
    } rows[] = {
        {false, false, false, false, false, false, false},  // nothing loaded yet
        {true, false, false, true, false, false, false},    // stopped
        {true, true, false, false, true, true, true},       // playing: no second Play
        {true, true, true, true, false, true, true},        // paused: Play resumes
    };
    for (const Row& r : rows) {
        const TransportEnables e = TransportCommandsEnabled(r.loaded, r.open, r.paused);
        SCOPED_TRACE(testing::Message() << r.loaded << r.open << r.paused);
        EXPECT_EQ(e.play, r.play);
        EXPECT_EQ(e.pause, r.pause);
        EXPECT_EQ(e.restart, r.restart);
        EXPECT_EQ(e.stop, r.stop);
    }
}
