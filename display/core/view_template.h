// The template of each view: the text the view area shows as its own window text, with
// the song's title, game and the time labels on the first three lines and the view's
// labels or file information below. Live values are painted into its blanks.
#pragma once
#include <cstdint>
#include <string>

#include "files/core/spc_image.h"

// Lines joined by CR LF, no break after the last. Views outside 0 to 7 have only the
// first three lines.
std::string ComposeViewTemplate(const SpcImageLayout& image, uint32_t view);

// The emulator that made the dump, by its code (binary value or digit character).
const char* EmulatorName(uint8_t code);

// A tag's time text read as a number: optional leading blanks and sign, then decimal
// digits or hexadecimal ones after '$', 'x', 'X', "0x" or "0X", and nothing else;
// anything else reads as 0. Reads up to width bytes or the first zero byte.
int64_t TimeFieldValue(const char* text, size_t width);
