#include <gtest/gtest.h>

#include "app/core/command_routes.h"
#include "app/core/message_routes.h"
#include "app/core/option_routes.h"
#include "app/core/view_choice.h"

namespace {

TEST(MessageRoutes, NumbersReachTheirHandlers) {
    const MessageRouteRow expected[] = {
        {5, MessageRoute::Size},
        {6, MessageRoute::Activate},
        {16, MessageRoute::Close},
        {17, MessageRoute::QueryEndSession},
        {22, MessageRoute::EndSession},
        {46, MessageRoute::VKeyToItem},
        {273, MessageRoute::Command},
        {533, MessageRoute::CaptureChanged},
        {563, MessageRoute::DropFiles},
        {955, MessageRoute::WaveOpened},
        {956, MessageRoute::WaveClosed},
        {957, MessageRoute::WaveDone},
        {1024, MessageRoute::HandOff},
    };
    for (const MessageRouteRow& row : expected)
        EXPECT_EQ(RouteMessage(row.message), row.route) << row.message;
    for (uint32_t other : {0u, 1u, 15u, 274u, 958u, 1025u})
        EXPECT_EQ(RouteMessage(other), MessageRoute::Other);
}

TEST(MessageRoutes, ActivationCodes) {
    EXPECT_EQ(RouteActivate(0), ActivateAction::Remember);
    EXPECT_EQ(RouteActivate(1), ActivateAction::Activate);
    EXPECT_EQ(RouteActivate(2), ActivateAction::Activate);
    EXPECT_EQ(RouteActivate(3), ActivateAction::Resync);
    EXPECT_EQ(RouteActivate(4), ActivateAction::None);
}

TEST(MenuRoutes, FileAndPlayListCommandsAreCarriedOutHereEverythingElseIsAnOption) {
    const MenuRouteRow expected[] = {
        {100, MenuAction::OpenFile}, {110, MenuAction::SaveList},     {120, MenuAction::Play},
        {130, MenuAction::Restart},  {140, MenuAction::Pause},        {150, MenuAction::Stop},
        {160, MenuAction::Exit},     {701, MenuAction::PlaySelected}, {702, MenuAction::PlayRandom},
        {710, MenuAction::Append},   {711, MenuAction::Insert},       {712, MenuAction::Remove},
        {713, MenuAction::Clear},    {720, MenuAction::MoveUp},       {721, MenuAction::MoveDown},
    };
    for (const MenuRouteRow& row : expected)
        EXPECT_EQ(RouteMenuCommand(row.id), row.action) << row.id;
    for (uint32_t id : {101u, 200u, 600u, 700u, 714u, 1001u})
        EXPECT_EQ(RouteMenuCommand(id), MenuAction::Option) << id;
}

TEST(ControlRoutes, ButtonsActOnClickAndDoubleClickOnly) {
    struct Case {
        uint32_t id;
        ControlAction action;
        uint32_t argument;
    };
    const Case cases[] = {
        {0, ControlAction::OpenFile, 0},
        {1, ControlAction::Play, 0},
        {2, ControlAction::Restart, 0},
        {3, ControlAction::Pause, 0},
        {4, ControlAction::Stop, 0},
        {10, ControlAction::ToggleChannel, 0x01},
        {13, ControlAction::ToggleChannel, 0x08},
        {17, ControlAction::ToggleChannel, 0x80},
        {20, ControlAction::SlowOrRewind, 0},
        {21, ControlAction::FastOrForward, 0},
        {40, ControlAction::MoveUp, 0},
        {41, ControlAction::MoveDown, 0},
        {42, ControlAction::SaveList, 0},
        {43, ControlAction::AppendButton, 0},
        {44, ControlAction::Remove, 0},
        {45, ControlAction::Clear, 0},
        {5, ControlAction::None, 0},
        {18, ControlAction::None, 0},
        {46, ControlAction::None, 0},
        {999, ControlAction::None, 0},
    };
    for (const Case& c : cases) {
        for (uint32_t code : {0u, 5u}) {
            const ControlRoute r = RouteControlNotification(c.id, code);
            EXPECT_EQ(r.action, c.action) << c.id << " code " << code;
            EXPECT_EQ(r.argument, c.argument) << c.id;
        }
        for (uint32_t code : {1u, 2u, 6u})
            EXPECT_EQ(RouteControlNotification(c.id, code).action, ControlAction::None);
    }
}

TEST(ControlRoutes, OnlyThePlayListAndTheViewAreaNotify) {
    EXPECT_EQ(RouteControlNotification(3002, 1).action, ControlAction::ListSelectionChanged);
    EXPECT_EQ(RouteControlNotification(3002, 2).action, ControlAction::PlaySelected);
    EXPECT_EQ(RouteControlNotification(3002, 0).action, ControlAction::None);
    // The hidden lists share the kind of id but never act.
    EXPECT_EQ(RouteControlNotification(3000, 2).action, ControlAction::None);
    EXPECT_EQ(RouteControlNotification(3001, 1).action, ControlAction::None);
    EXPECT_EQ(RouteControlNotification(5046, 1).action, ControlAction::ClickView);
    EXPECT_EQ(RouteControlNotification(5046, 0).action, ControlAction::None);
    EXPECT_EQ(RouteControlNotification(5047, 1).action, ControlAction::None);
    EXPECT_EQ(RouteControlNotification(1002, 0).action, ControlAction::None);
    EXPECT_EQ(RouteControlNotification(6000, 0).action, ControlAction::None);
}

TEST(OptionRoutes, IdRangesNameTheirSetting) {
    struct Case {
        uint32_t id;
        OptionTarget target;
        int32_t argument;
    };
    const Case cases[] = {
        {200, OptionTarget::Channels, 0},      {201, OptionTarget::Channels, 1},
        {202, OptionTarget::None, 0},          {216, OptionTarget::SampleWidth, 6},
        {220, OptionTarget::Rate, 0},          {233, OptionTarget::Rate, 13},
        {303, OptionTarget::Interpolation, 3}, {312, OptionTarget::Pitch, 2},
        {313, OptionTarget::None, 0},          {314, OptionTarget::PitchSync, 0},
        {328, OptionTarget::Separation, 8},    {338, OptionTarget::Feedback, 8},
        {350, OptionTarget::Speed, 10},        {370, OptionTarget::Volume, 10},
        {400, OptionTarget::MuteBit, 0x01},    {407, OptionTarget::MuteBit, 0x80},
        {408, OptionTarget::None, 0},          {410, OptionTarget::MuteNone, 0},
        {411, OptionTarget::MuteAll, 0},       {412, OptionTarget::MuteSwap, 0},
        {480, OptionTarget::OptionBit, 0x01},  {487, OptionTarget::OptionBit, 0x80},
        {500, OptionTarget::PlayTime, 0},      {501, OptionTarget::PlayDefault, 0},
        {515, OptionTarget::PlayType, 5},      {516, OptionTarget::None, 0},
        {600, OptionTarget::View, 0},          {607, OptionTarget::View, 7},
        {619, OptionTarget::VolumeReset, 0},   {625, OptionTarget::Priority, 5},
        {630, OptionTarget::Topmost, 0},       {1000, OptionTarget::None, 0},
        {1001, OptionTarget::Device, -1},      {1002, OptionTarget::Device, 0},
        {1099, OptionTarget::Device, 97},      {1100, OptionTarget::None, 0},
    };
    for (const Case& c : cases) {
        const OptionRoute r = RouteOptionCommand(c.id);
        EXPECT_EQ(r.target, c.target) << c.id;
        EXPECT_EQ(r.argument, c.argument) << c.id;
    }
}

TEST(OptionRoutes, FollowUpByHundreds) {
    EXPECT_EQ(FollowUpFor(201), OptionFollowUp::RebuildOutput);
    EXPECT_EQ(FollowUpFor(1001), OptionFollowUp::RebuildOutput);
    EXPECT_EQ(FollowUpFor(303), OptionFollowUp::ApplyEmulator);
    EXPECT_EQ(FollowUpFor(412), OptionFollowUp::ApplyEmulator);
    EXPECT_EQ(FollowUpFor(510), OptionFollowUp::UpdateControls);
    EXPECT_EQ(FollowUpFor(600), OptionFollowUp::None);
    EXPECT_EQ(FollowUpFor(630), OptionFollowUp::None);
}

TEST(OptionRoutes, ToggleBitsFlipsOneBitEitherWay) {
    EXPECT_EQ(ToggleBits(0x00, 0x04), 0x04u);
    EXPECT_EQ(ToggleBits(0x05, 0x04), 0x01u);
    EXPECT_EQ(ToggleBits(0xFF, 0x80), 0x7Fu);
    EXPECT_EQ(ToggleBits(ToggleBits(0x5A, 0x10), 0x10), 0x5Au);
}

TEST(OptionRoutes, DirectChanges) {
    SettingsRecord s = DefaultSettings();
    s.DEVICE = 3;
    ASSERT_TRUE(ApplyDirectOption(s, RouteOptionCommand(1001)));
    EXPECT_EQ(s.DEVICE, -1);
    ASSERT_TRUE(ApplyDirectOption(s, RouteOptionCommand(1004)));
    EXPECT_EQ(s.DEVICE, 2);

    s.MUTE = 0x0F;
    ApplyDirectOption(s, RouteOptionCommand(402));
    EXPECT_EQ(s.MUTE, 0x0Bu);
    ApplyDirectOption(s, RouteOptionCommand(412));
    EXPECT_EQ(s.MUTE, 0xF4u);
    ApplyDirectOption(s, RouteOptionCommand(412));  // swap twice gives the mask back
    EXPECT_EQ(s.MUTE, 0x0Bu);
    ApplyDirectOption(s, RouteOptionCommand(411));
    EXPECT_EQ(s.MUTE, 255u);
    ApplyDirectOption(s, RouteOptionCommand(410));
    EXPECT_EQ(s.MUTE, 0u);

    s.OPTION = 0;
    ApplyDirectOption(s, RouteOptionCommand(483));
    EXPECT_EQ(s.OPTION, 0x08u);

    s.PLAYTIME = 1;  // any non-zero value counts as set
    ApplyDirectOption(s, RouteOptionCommand(500));
    EXPECT_EQ(s.PLAYTIME, 0);
    ApplyDirectOption(s, RouteOptionCommand(500));
    EXPECT_EQ(s.PLAYTIME, -1);

    ApplyDirectOption(s, RouteOptionCommand(513));
    EXPECT_EQ(s.PLAYTYPE, 3u);

    // Radio groups need their value tables; nothing is changed here.
    const SettingsRecord before = s;
    EXPECT_FALSE(ApplyDirectOption(s, RouteOptionCommand(220)));
    EXPECT_EQ(s.RATE, before.RATE);
}

TEST(ViewChoice, StepsWrapAtBothEnds) {
    EXPECT_EQ(StepViewIndex(7, +1), 0u);
    EXPECT_EQ(StepViewIndex(0, -1), 7u);
    EXPECT_EQ(StepViewIndex(3, +1), 4u);
    EXPECT_EQ(StepViewIndex(3, -1), 2u);
}

}  // namespace
