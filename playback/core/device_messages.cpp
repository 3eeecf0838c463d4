#include "playback/core/device_messages.h"

namespace {
// waveOutOpen results that get a message of their own.
constexpr uint32_t kDeviceAllocated = 4;  // MMSYSERR_ALLOCATED
constexpr uint32_t kNoDriver = 6;         // MMSYSERR_NODRIVER
constexpr uint32_t kBadFormat = 32;       // WAVERR_BADFORMAT
}  // namespace

const char* DeviceOpenErrorText(uint32_t mmresult) {
    switch (mmresult) {
    case kDeviceAllocated: return "Can't open audio device .1";
    case kNoDriver: return "Can't open audio device .2";
    case kBadFormat: return "Can't open audio device .3";
    default: return "Can't open audio device .4";
    }
}
