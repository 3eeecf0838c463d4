// The demo song as an SPC file: the driver, its song and the encoded samples laid out in
// sound RAM, the DSP silent until the driver sets it up, and the tag.
//
// RAM: direct page (driver variables) · stack page · $0200 driver, tables and tracks ·
// next page: sample directory, then the BRR samples · $D000-$F7FF echo buffer.
#pragma once
#include <cstdint>
#include <vector>

namespace demo_spc {

constexpr uint16_t kDriverOrigin = 0x0200;
constexpr uint16_t kEchoBuffer = 0xD000;
// Two passes of the song, then a fade.
constexpr unsigned kPlaySeconds = 66;
constexpr unsigned kFadeMilliseconds = 5000;

std::vector<uint8_t> build();

}  // namespace demo_spc
