// The first caption of the view area: our version and the emulation library's.
#pragma once
#include <string>

// Either string may be empty (no version resource, or the entry is missing); each then
// gives way to a stock wording.
std::string ComposeAboutText(const std::string& libraryDescription,
                             const std::string& libraryVersion);
