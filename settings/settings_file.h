// Kestrel.ini on disk: read once at start-up over the defaults, written once at a normal
// exit. No error is reported: a file that cannot be read changes nothing, one that
// cannot be written is left as it was.
#pragma once
#include <string>

#include "settings/core/settings.h"

// The settings file in a program folder given with its trailing backslash.
std::string SettingsFilePath(const std::string& programDir);

void ReadSettingsFile(const std::string& path, SettingsRecord& s);
void WriteSettingsFile(const std::string& path, const SettingsRecord& s);
