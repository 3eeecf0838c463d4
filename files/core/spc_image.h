// The current SPC file held in memory: the first 66,048 bytes of the file, with the
// ID666 tag area rewritten to the text layout after loading. Readers use the named
// fields; the emulation library receives the whole block.
#pragma once
#include <cstddef>
#include <cstdint>

#include "apu/include/spc_file_layout.h"

inline uint8_t* ImageBytes(SpcImageLayout& image) {
    return reinterpret_cast<uint8_t*>(&image);
}
inline const uint8_t* ImageBytes(const SpcImageLayout& image) {
    return reinterpret_cast<const uint8_t*>(&image);
}

// The one current file; all zero until the first successful open.
extern SpcImageLayout SpcImage;
// Full path of the current file, zero-padded; meaningful only once FileLoaded is set.
constexpr size_t kPathBufferSize = 261;
extern char CurrentPath[kPathBufferSize];
// Set by the first successful open, never cleared (32-bit boolean).
extern int32_t FileLoaded;
