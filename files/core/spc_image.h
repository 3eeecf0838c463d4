// The current SPC file held in memory: the first 66,048 bytes of the file, with the
// ID666 tag area rewritten to the text layout after loading. Readers use the named
// fields; the emulation library receives the whole block.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t kSpcImageSize = 66048;
constexpr uint8_t kId666TagFlag = 26;

struct SpcImageLayout {
    char Header[33];            // 0x00 signature and version text
    uint8_t HeaderTail[2];      // 0x21
    uint8_t TagFlag;            // 0x23 26 when an ID666 tag follows
    uint8_t MinorVersion;       // 0x24
    uint8_t Registers[9];       // 0x25 SPC700 registers, reserved bytes
    char SongTitle[32];         // 0x2E
    char GameTitle[32];         // 0x4E
    char Dumper[16];            // 0x6E
    char Comment[32];           // 0x7E
    char DumpDate[11];          // 0x9E
    char PlaySeconds[3];        // 0xA9 decimal digits
    char FadeMilliseconds[5];   // 0xAC decimal digits
    char Artist[32];            // 0xB1
    uint8_t ChannelDisables;    // 0xD1
    uint8_t Emulator;           // 0xD2
    uint8_t TitleFromFileName;  // 0xD3 1 when SongTitle came from the file name
    uint8_t Reserved[44];       // 0xD4
    uint8_t Ram[65536];         // 0x100
    uint8_t DspRegisters[128];  // 0x10100
    uint8_t Extra[128];         // 0x10180
};

static_assert(sizeof(SpcImageLayout) == kSpcImageSize, "image must match the file layout");
static_assert(offsetof(SpcImageLayout, TagFlag) == 0x23);
static_assert(offsetof(SpcImageLayout, SongTitle) == 0x2E);
static_assert(offsetof(SpcImageLayout, DumpDate) == 0x9E);
static_assert(offsetof(SpcImageLayout, PlaySeconds) == 0xA9);
static_assert(offsetof(SpcImageLayout, FadeMilliseconds) == 0xAC);
static_assert(offsetof(SpcImageLayout, Artist) == 0xB1);
static_assert(offsetof(SpcImageLayout, Emulator) == 0xD2);
static_assert(offsetof(SpcImageLayout, TitleFromFileName) == 0xD3);
static_assert(offsetof(SpcImageLayout, Ram) == 0x100);
static_assert(offsetof(SpcImageLayout, DspRegisters) == 0x10100);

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
