// The display title of a play list item: the song title of its tag when it has one,
// else the file title (the name without its directory), cut to 32 bytes either way.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/core/spc_image.h"

// For the current file, whose image already went through the title fill of loading:
// a song title that was taken from the file name counts as none.
std::string ListTitleOfImage(const SpcImageLayout& image, const char* fileTitle);

// What a drop reads of each file: its header and tag area.
constexpr size_t kTitleHeadSize = offsetof(SpcImageLayout, Ram);
// head: the first bytes of the file in a zero-filled buffer of kTitleHeadSize bytes.
std::string ListTitleOfHead(const uint8_t* head, const char* fileTitle);
