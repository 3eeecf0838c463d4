// Which handler each message of the main window goes to, by message number.
#pragma once
#include <cstdint>

enum class MessageRoute {
    Other,
    Size,
    Activate,
    Close,
    QueryEndSession,
    EndSession,
    VKeyToItem,
    Command,
    CaptureChanged,
    DropFiles,
    WaveOpened,
    WaveClosed,
    WaveDone,
    HandOff,
};

struct MessageRouteRow {
    uint32_t message;
    MessageRoute route;
};

constexpr int kMessageRouteCount = 13;
extern const MessageRouteRow kMessageRoutes[kMessageRouteCount];

MessageRoute RouteMessage(uint32_t message);

// Activation codes in the low word of WM_ACTIVATE; 3 is our own posted re-sync.
constexpr uint32_t kActivateResync = 3;
enum class ActivateAction { Remember, Activate, Resync, None };
ActivateAction RouteActivate(uint32_t lowWord);
