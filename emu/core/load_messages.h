// How loading the emulation library ended, and what the user is told when it failed.
#pragma once
#include <cstdint>

enum LoadStatus : int32_t {
    kLoadCompleted = 0,
    kLoadLibraryMissing = 1,   // the library could not be loaded
    kLoadLibraryUnusable = 2,  // loaded, but wrong version or an entry point missing
};

// The text for a failed load status (1 or 2); null for any other status.
const char* LoadFailureMessage(int32_t status);
