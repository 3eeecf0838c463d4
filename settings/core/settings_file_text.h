// Kestrel.ini as text. The reader matches the writer's fixed 13-character key prefixes
// literally, so the format is exactly what WriteSettingsText produces: a header line,
// one "KEY      0 : value" line per field in alphabetical order, CR LF line ends.
// Window-free: the program's file calls only move these texts in and out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/core/settings.h"

// Kept in the program's folder, beside the saved play list.
constexpr char kSettingsFileName[] = "Kestrel.ini";
extern const char kSettingsHeader[];  // 28 characters
constexpr size_t kSettingsPrefixLength = 13;

// A value text as the file holds it: optional leading blanks, an optional sign, then
// decimal digits (signed 32-bit range) or up to eight hexadecimal digits after "$",
// "x", "X", "0x" or "0X", and nothing after. False when the text does not convert.
bool ParseSettingsNumber(const std::string& text, int32_t& value);

// Applies the key lines that follow the header to s. Lines before the header, unknown
// or malformed lines and values that do not convert leave the fields as they were.
void ReadSettingsText(const std::string& text, SettingsRecord& s);

// The whole file for s, written at every normal exit.
std::string WriteSettingsText(const SettingsRecord& s);
