#include "spc_file_writer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>

#include "files/core/spc_image.h"
#include "spc_snapshot.h"

namespace spc_file {
namespace {

constexpr char kSignature[] = "SNES-SPC700 Sound File Data v0.30";
constexpr uint8_t kMarker = 26;  // the two bytes after the signature
constexpr uint8_t kMinorVersion = 30;
constexpr char kEmulatorUnknown = '0';

void put_text(std::vector<uint8_t>& file, size_t at, size_t width, const std::string& text) {
    std::memcpy(&file[at], text.data(), std::min(width, text.size()));
}

// Zero-padded decimal digits filling the field.
void put_digits(std::vector<uint8_t>& file, size_t at, size_t width, unsigned value) {
    std::string digits = std::to_string(value);
    if (digits.size() > width) throw std::invalid_argument("tag time too long: " + digits);
    digits.insert(0, width - digits.size(), '0');
    put_text(file, at, width, digits);
}

}  // namespace

std::vector<uint8_t> write(const Machine& m, const Tag& tag) {
    std::vector<uint8_t> file(spc_snapshot::kSize, 0);
    std::memcpy(file.data(), kSignature, sizeof kSignature - 1);
    file[sizeof kSignature - 1] = kMarker;
    file[sizeof kSignature] = kMarker;
    file[offsetof(SpcImageLayout, TagFlag)] = kId666TagFlag;
    file[offsetof(SpcImageLayout, MinorVersion)] = kMinorVersion;

    file[spc_snapshot::kPcLow] = uint8_t(m.pc);
    file[spc_snapshot::kPcHigh] = uint8_t(m.pc >> 8);
    file[spc_snapshot::kA] = m.a;
    file[spc_snapshot::kX] = m.x;
    file[spc_snapshot::kY] = m.y;
    file[spc_snapshot::kPsw] = m.psw;
    file[spc_snapshot::kSp] = m.sp;

#define TAG_FIELD(field) offsetof(SpcImageLayout, field), sizeof(SpcImageLayout::field)
    put_text(file, TAG_FIELD(SongTitle), tag.title);
    put_text(file, TAG_FIELD(GameTitle), tag.game);
    put_text(file, TAG_FIELD(Dumper), tag.dumper);
    put_text(file, TAG_FIELD(Comment), tag.comment);
    put_text(file, TAG_FIELD(DumpDate), tag.date);
    put_digits(file, TAG_FIELD(PlaySeconds), tag.play_seconds);
    put_digits(file, TAG_FIELD(FadeMilliseconds), tag.fade_milliseconds);
    put_text(file, TAG_FIELD(Artist), tag.artist);
#undef TAG_FIELD
    file[offsetof(SpcImageLayout, Emulator)] = kEmulatorUnknown;

    std::memcpy(&file[spc_snapshot::kRam], m.ram.data(), m.ram.size());
    std::memcpy(&file[spc_snapshot::kDspRegisters], m.dsp.data(), m.dsp.size());
    // What lies in RAM under the boot ROM, for players that map the ROM over it.
    std::memcpy(&file[spc_snapshot::kExtraRam], &m.ram[0xFFC0], 64);
    return file;
}

}  // namespace spc_file
