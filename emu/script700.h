// Script700 support: the companion script of each opened SPC file is read and handed to
// the library, and a running script's requests for further files are answered. All of
// it does nothing unless the library offers the engine (Script700Available).
#pragma once
#include <cstdint>

// What the library answered for the script it was given last; -1 means none.
extern int32_t Script700Size;

// Looks beside the SPC file for its script and hands it over; when there is none the
// previous file's script is cleared.
void FindScript700(const char* spcPath);

// Reads the file whole and hands its text to the library. False when the file does not
// exist or is empty; a file that exists but cannot be read counts as handed over (the
// library then receives no script).
bool LoadScript700(const char* path);

// A script's request for the file `name` in the current SPC file's folder: -1 when it
// was handed over, 0 otherwise (also for a name reaching outside that folder).
uint32_t LoadScript700Named(const char* name);

// Registered with the library. Kind 0 is answered -1, kind 1 names a file to load as
// the new script (answered as LoadScript700Named), every other kind 0.
uint32_t __stdcall Script700Callback(uint32_t kind, const char* name, uint32_t extra);
