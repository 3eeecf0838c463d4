#include <gtest/gtest.h>

#include "app/core/command_routes.h"
#include "app/core/message_routes.h"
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

TEST(ViewChoice, StepsWrapAtBothEnds) {
    EXPECT_EQ(StepViewIndex(7, +1), 0u);
    EXPECT_EQ(StepViewIndex(0, -1), 7u);
    EXPECT_EQ(StepViewIndex(3, +1), 4u);
    EXPECT_EQ(StepViewIndex(3, -1), 2u);
}

}  // namespace
