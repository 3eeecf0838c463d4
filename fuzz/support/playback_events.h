// What a user does to a playing song, drawn at random: the settings a session starts with
// (a settings file can hold any value, the menus a few) and the changes between buffers.
// The fuzz target draws from its input, the soak driver from a seeded generator.
#pragma once
#include <cstdint>

#include "settings/core/settings.h"
#include "support/player_session.h"

class Chooser {
public:
    // A number from lo to hi, both included.
    virtual uint32_t Pick(uint32_t lo, uint32_t hi) = 0;

    bool Coin() { return Pick(0, 1) != 0; }
    uint32_t Any() { return Pick(0, 0xFFFFFFFF); }

protected:
    ~Chooser() = default;
};

// Settings a session starts with: menu values or any value. Lengths are kept short so that a
// song's fade is reached within seconds; seek steps are bounded (a long seek only takes
// long).
SettingsRecord RandomSettings(Chooser& choose);

// A new output format, chosen while stopped.
void ChooseFormat(Chooser& choose, SettingsRecord& s);

// One thing done between two buffers: usually nothing; else an emulator option or mute
// changed, Slow or Fast (speed step or seek), a restart, or a new format.
void PlayEvent(Chooser& choose, PlayerSession& session);
