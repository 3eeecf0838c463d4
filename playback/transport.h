// The user-facing transport: play, pause, stop and restart, handing the options to the
// emulator, muting, speed steps, seeking, and the end of an item.
#pragma once
#include <cstdint>

// Resumes when paused; otherwise reloads the song, transfers every option, arms the
// end of the item and opens the device (the ring fills on its open notification).
void StartPlayback();
void PausePlayback();
// restart: start again from the image once the device reports that it closed.
void ClosePlayback(bool restart);

enum : int {
    kApplyToEmulator = 0,  // option values: sent at once while the device is open
    kApplyToFormat = 1,    // output format: rebuilt while the device is closed
};
void ApplyOptions(int mode);

enum : int {
    kMuteClear = 0,
    kMuteSet = 1,
    kMuteToggle = 2,
};
void SetChannelMute(uint8_t mask, int action);

// Speed steps normally; rewind and fast-forward while the alternate buttons are on.
void SlowOrRewind();
void FastOrForward();

// Runs on every buffer while the play-time limit is on; slot is the buffer being heard.
void CheckEndOfItem(uint8_t slot);
// What follows an ended item. The play list sits above the transport, so start-up installs
// its AdvanceList here rather than the transport calling up into it.
using ItemEndedHandler = void (*)();
extern ItemEndedHandler ItemEnded;
