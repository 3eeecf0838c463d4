// The values the transport hands the emulation library, derived from the settings.
#pragma once
#include <cstdint>
#include "settings/core/settings.h"

struct ApuOptionValues {
    uint32_t cal;
    uint32_t channels;
    int32_t bits;  // BIT x 8; -32 selects float
    uint32_t rate;
    uint32_t inter;
    uint32_t options;
    uint32_t sampleClock;  // SPEED with its fine tuning added
    uint32_t pitch;
    bool stereo;  // separation and feedback are sent only in stereo
    uint32_t separation;
    int32_t feedback;
    uint32_t amp;
};

// x rounded to the nearest integer, an exact half going to the even one, then taken
// modulo 2^32 as the library's unsigned arguments are.
uint32_t RoundHalfEvenU32(double x);

ApuOptionValues ComputeOptionValues(const SettingsRecord& s);

// The mute byte of a voice record: bit 0 follows bit `voice` of the mute mask, the other
// bits belong to the library and stay.
uint8_t VoiceMuteByte(uint8_t current, uint32_t muteMask, int voice);
