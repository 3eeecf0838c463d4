// The caption of the main window. While minimised the task bar shows what is playing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "display/core/window_state.h"

// Offsets of the tag fields the caption uses, inside the SPC image.
constexpr size_t kTagFlagOffset = 0x23;
constexpr size_t kSongTitleOffset = 0x2E;
constexpr size_t kGameTitleOffset = 0x4E;
constexpr size_t kTitleFieldWidth = 32;
// The tag-flag value that says the image carries an ID666 tag.
constexpr uint8_t kTagPresent = 26;

// `image` must hold at least the tag area. The song shows only while minimised.
std::string ComposeTitle(AppWindowState state, bool fileLoaded, const uint8_t* image);

// A fixed-width text field up to its first zero byte, never beyond its width.
std::string FixedField(const uint8_t* field, size_t width);
