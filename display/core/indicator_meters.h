// The graphic indicator's memory between buffers: the level meters, which jump up at
// once and fall slowly, and the per-voice silence counters that hide voices which have
// not sounded for a while.
#pragma once
#include <cstdint>

#include "display/core/apu_snapshot.h"

struct MeterPair {
    uint8_t Left, Right;  // 0 to 48 pixels
};

struct IndicatorMeterState {
    MeterPair Master;
    MeterPair Voice[kVoiceCount];
    uint32_t HideCounter[kVoiceCount];  // ms of silence, capped at Settings.HIDELENG
};

extern IndicatorMeterState IndicatorMeters;

// Every meter to 0 and every voice's silence counter to Settings.HIDELENG, so nothing
// shows until it sounds.
void ResetMeters();

// One buffer's step of one meter: with a fall speed (low 8 bits non-zero) it drops by
// fallSpeed pixels per buffer but never below target; otherwise it takes the target.
uint8_t NextMeterHeight(uint8_t meter, int target, uint32_t fallSpeed);

// Moves all eighteen meters towards the levels of snapshot (Settings.VOLSPEED).
void UpdateMeters(const ApuSnapshot& snapshot);

// Advances voice's silence counter by one buffer of elapsed ms and says whether the voice
// is hidden: always when muted, and after Settings.HIDELENG ms without sound when
// Settings.VOLRESET asks for silent voices to hide.
bool UpdateVoiceHidden(int voice, const ApuSnapshot& snapshot, uint32_t elapsed);
