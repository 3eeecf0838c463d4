// The end-of-item decision made on every buffer: the end tick, and for items on the
// default lengths a run of silence.
#pragma once
#include <cstdint>

// A voice is audible in a buffer when one of its volumes and its envelope are non-zero.
bool AnyVoiceAudible(const uint8_t* dspRegs);

struct EndOfItemInput {
    uint32_t now;  // the library's live tick counter
    uint32_t endTick;
    bool defaultLength;
    const uint8_t* dspRegs;  // the DSP registers of the buffer being heard
    uint32_t nextLengMs;
};

// True when the item has ended. Arms, keeps or clears *silenceDeadline as the silence
// rule requires. The caller handles a disarmed end tick before calling.
bool ItemHasEnded(const EndOfItemInput& in, uint32_t* silenceDeadline);
