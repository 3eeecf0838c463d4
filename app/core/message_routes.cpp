#include "app/core/message_routes.h"

const MessageRouteRow kMessageRoutes[kMessageRouteCount] = {
    {5, MessageRoute::Size},              // WM_SIZE
    {6, MessageRoute::Activate},          // WM_ACTIVATE
    {16, MessageRoute::Close},            // WM_CLOSE
    {17, MessageRoute::QueryEndSession},  // WM_QUERYENDSESSION
    {22, MessageRoute::EndSession},       // WM_ENDSESSION
    {46, MessageRoute::VKeyToItem},       // WM_VKEYTOITEM
    {273, MessageRoute::Command},         // WM_COMMAND
    {533, MessageRoute::CaptureChanged},  // WM_CAPTURECHANGED
    {563, MessageRoute::DropFiles},       // WM_DROPFILES
    {955, MessageRoute::WaveOpened},      // MM_WOM_OPEN
    {956, MessageRoute::WaveClosed},      // MM_WOM_CLOSE
    {957, MessageRoute::WaveDone},        // MM_WOM_DONE
    {1024, MessageRoute::HandOff},        // WM_USER
};

MessageRoute RouteMessage(uint32_t message) {
    for (const MessageRouteRow& row : kMessageRoutes)
        if (row.message == message) return row.route;
    return MessageRoute::Other;
}

ActivateAction RouteActivate(uint32_t lowWord) {
    switch (lowWord) {
    case 0: return ActivateAction::Remember;
    case 1:
    case 2: return ActivateAction::Activate;
    case kActivateResync: return ActivateAction::Resync;
    default: return ActivateAction::None;
    }
}
