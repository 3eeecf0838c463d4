#include "spc_file_writer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "spc_file_layout.h"

namespace spc_file {
namespace {

constexpr char kVersion[] = "v0.30";
constexpr uint8_t kHeaderMark = 26;  // the two bytes after the signature
constexpr uint8_t kMinorVersion = 30;
constexpr char kEmulatorUnknown = '0';

template <size_t N>
void put_text(char (&field)[N], const std::string& text) {
    std::memcpy(field, text.data(), std::min(N, text.size()));
}

// Zero-padded decimal digits filling the field.
template <size_t N>
void put_digits(char (&field)[N], unsigned value) {
    std::string digits = std::to_string(value);
    if (digits.size() > N) throw std::invalid_argument("tag time too long: " + digits);
    put_text(field, std::string(N - digits.size(), '0') + digits);
}

}  // namespace

std::vector<uint8_t> write(const Machine& m, const Tag& tag) {
    auto image = std::make_unique<SpcImageLayout>();
    std::memset(image.get(), 0, sizeof *image);
    SpcImageLayout& f = *image;
    put_text(f.Header, std::string(kSpcSignature) + kVersion);
    f.HeaderTail[0] = f.HeaderTail[1] = kHeaderMark;
    f.TagFlag = kId666TagFlag;
    f.MinorVersion = kMinorVersion;

    f.PcLow = uint8_t(m.pc);
    f.PcHigh = uint8_t(m.pc >> 8);
    f.A = m.a;
    f.X = m.x;
    f.Y = m.y;
    f.Psw = m.psw;
    f.Sp = m.sp;

    put_text(f.SongTitle, tag.title);
    put_text(f.GameTitle, tag.game);
    put_text(f.Dumper, tag.dumper);
    put_text(f.Comment, tag.comment);
    put_text(f.DumpDate, tag.date);
    put_digits(f.PlaySeconds, tag.play_seconds);
    put_digits(f.FadeMilliseconds, tag.fade_milliseconds);
    put_text(f.Artist, tag.artist);
    f.Emulator = kEmulatorUnknown;

    std::memcpy(f.Ram, m.ram.data(), sizeof f.Ram);
    std::memcpy(f.DspRegisters, m.dsp.data(), sizeof f.DspRegisters);
    // What lies in RAM under the boot ROM, for players that map the ROM over it.
    std::memcpy(f.ExtraRam, &m.ram[0x10000 - sizeof f.ExtraRam], sizeof f.ExtraRam);

    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(image.get());
    return std::vector<uint8_t>(bytes, bytes + sizeof *image);
}

}  // namespace spc_file
