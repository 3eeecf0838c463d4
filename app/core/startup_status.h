// Result of Startup, handed to Shutdown so it tears down exactly what was built.
#pragma once
#include "emu/core/load_messages.h"

enum StartupStatus : int {
    kStartupCompleted = kLoadCompleted,
    kStartupLibraryMissing = kLoadLibraryMissing,
    kStartupLibraryUnusable = kLoadLibraryUnusable,
    kStartupOtherCopy = 9,  // a copy is already running and got the file
};
