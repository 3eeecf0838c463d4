// The SPC file: a snapshot of the sound unit behind a signature, with the ID666 tag in its
// header. The first 66,048 bytes are the snapshot; an extended tag may follow and is not
// read. Offsets are from the start of the file. Both the library and the player read the
// file through this one layout.
#pragma once
#include <cstddef>
#include <cstdint>

// The signature at offset 0, trailing blank included; a version text ("v0.30") follows.
inline constexpr char kSpcSignature[] = "SNES-SPC700 Sound File Data ";
constexpr size_t kSpcSignatureLength = sizeof kSpcSignature - 1;
// The library accepts a snapshot by the signature's words alone, without that blank.
constexpr size_t kSpcSignatureWordsLength = kSpcSignatureLength - 1;

constexpr size_t kSpcImageSize = 0x10200;
// Byte 0x23 holds this value when the header carries an ID666 tag (the format writes 27
// for none).
constexpr uint8_t kId666TagFlag = 26;

struct SpcImageLayout {
    char Header[33];            // 0x00 signature and version text
    uint8_t HeaderTail[2];      // 0x21 26, 26
    uint8_t TagFlag;            // 0x23 kId666TagFlag when a tag is present
    uint8_t MinorVersion;       // 0x24
    uint8_t PcLow, PcHigh;      // 0x25 SPC700 registers
    uint8_t A, X, Y, Psw, Sp;   // 0x27
    uint8_t RegistersTail[2];   // 0x2C reserved
    // ID666 tag, text layout (a binary tag differs from 0x9E on, see below).
    char SongTitle[32];         // 0x2E
    char GameTitle[32];         // 0x4E
    char Dumper[16];            // 0x6E
    char Comment[32];           // 0x7E
    char DumpDate[11];          // 0x9E
    char PlaySeconds[3];        // 0xA9 decimal digits
    char FadeMilliseconds[5];   // 0xAC decimal digits
    char Artist[32];            // 0xB1
    uint8_t ChannelDisables;    // 0xD1
    uint8_t Emulator;           // 0xD2 an ASCII digit in a text tag
    uint8_t TitleFromFileName;  // 0xD3 reserved by the format; the player's own mark: 1 when
                                //      SongTitle came from the file name
    uint8_t Reserved[44];       // 0xD4
    uint8_t Ram[65536];         // 0x100 SPC700 RAM
    uint8_t DspRegisters[128];  // 0x10100
    uint8_t Unused[64];         // 0x10180
    uint8_t ExtraRam[64];       // 0x101C0 the RAM under the boot ROM
};

// The binary tag's fields where they differ from the text layout.
namespace id666_binary {
constexpr size_t kDay = 0x9E;              // 1 byte
constexpr size_t kMonth = 0x9F;            // 1 byte
constexpr size_t kYear = 0xA0;             // 16 bits, little-endian
constexpr size_t kPlaySeconds = 0xA9;      // 3 bytes, the low 16 bits used
constexpr size_t kFadeMilliseconds = 0xAC; // 4 bytes, the low 24 bits used
constexpr size_t kArtist = 0xB0;           // 32 bytes
constexpr size_t kChannelDisables = 0xD0;
constexpr size_t kEmulator = 0xD1;
}  // namespace id666_binary

static_assert(sizeof(SpcImageLayout) == kSpcImageSize, "the image must match the file layout");
static_assert(offsetof(SpcImageLayout, TagFlag) == 0x23);
static_assert(offsetof(SpcImageLayout, PcLow) == 0x25);
static_assert(offsetof(SpcImageLayout, Sp) == 0x2B);
static_assert(offsetof(SpcImageLayout, SongTitle) == 0x2E);
static_assert(offsetof(SpcImageLayout, DumpDate) == 0x9E);
static_assert(offsetof(SpcImageLayout, PlaySeconds) == 0xA9);
static_assert(offsetof(SpcImageLayout, FadeMilliseconds) == 0xAC);
static_assert(offsetof(SpcImageLayout, Artist) == 0xB1);
static_assert(offsetof(SpcImageLayout, Emulator) == 0xD2);
static_assert(offsetof(SpcImageLayout, TitleFromFileName) == 0xD3);
static_assert(offsetof(SpcImageLayout, Ram) == 0x100);
static_assert(offsetof(SpcImageLayout, DspRegisters) == 0x10100);
static_assert(offsetof(SpcImageLayout, ExtraRam) == 0x101C0);

// Offsets of the parts the library reads from a raw image.
namespace spc_snapshot {
constexpr size_t kPcLow = offsetof(SpcImageLayout, PcLow);
constexpr size_t kPcHigh = offsetof(SpcImageLayout, PcHigh);
constexpr size_t kA = offsetof(SpcImageLayout, A);
constexpr size_t kX = offsetof(SpcImageLayout, X);
constexpr size_t kY = offsetof(SpcImageLayout, Y);
constexpr size_t kPsw = offsetof(SpcImageLayout, Psw);
constexpr size_t kSp = offsetof(SpcImageLayout, Sp);
constexpr size_t kTagFlag = offsetof(SpcImageLayout, TagFlag);
constexpr size_t kRam = offsetof(SpcImageLayout, Ram);
constexpr size_t kDspRegisters = offsetof(SpcImageLayout, DspRegisters);
constexpr size_t kExtraRam = offsetof(SpcImageLayout, ExtraRam);
}  // namespace spc_snapshot
