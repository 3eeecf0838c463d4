// Loading and binding the emulation library from the program's folder.
#pragma once
#include <cstdint>
#include <string>

// The library's file beside the program (or found by the system's search when the
// program folder is empty).
std::string SnesApuPath(const char* programDir);

// Loads, binds and checks the library into SnesApu and Script700Available.
// Returns kLoadCompleted, kLoadLibraryMissing or kLoadLibraryUnusable.
int32_t LoadSnesApu(const char* programDir);

// FreeLibrary when a module is held; the table is cleared either way.
void FreeSnesApu();
