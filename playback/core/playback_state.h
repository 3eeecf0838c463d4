// What the transport and the wave stream know about the current item.
#pragma once
#include <cstdint>

struct PlaybackStateRecord {
    int32_t DeviceOpen;        // written only by the wave stream's device operations
    int32_t Paused;            // likewise
    uint32_t EndTick;          // library tick at which the item ends; all ones when disarmed
    uint32_t SilenceDeadline;  // tick at which the present silence ends the item; 0 when unarmed
    int32_t DefaultLength;     // the item runs on the default lengths (and the silence rule)
    int32_t RestartOnClose;    // start again when the device reports that it closed
};

// All zero at start.
inline PlaybackStateRecord PlaybackState = {};
