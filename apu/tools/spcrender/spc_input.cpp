#include "spc_input.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "spc_file_layout.h"

namespace {

// Far more than a snapshot plus the largest extended tag; larger files are not SPC files.
constexpr long kMaxFileSize = 16 * 1024 * 1024;

bool read_whole_file(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) {
        out.insert(out.end(), buffer, buffer + n);
        if (out.size() > size_t(kMaxFileSize)) {
            error = path + ": too large for an SPC file";
            return false;
        }
    }
    if (std::ferror(f.get())) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// A tag's time field as a number: its leading decimal digits, 0 when there are none.
uint32_t leading_digits(const char* field, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width && field[i] >= '0' && field[i] <= '9'; ++i)
        value = value * 10 + uint32_t(field[i] - '0');
    return value;
}

uint32_t little_endian(const uint8_t* bytes, size_t count) {
    uint32_t value = 0;
    for (size_t i = count; i-- > 0;) value = value << 8 | bytes[i];
    return value;
}

// The play seconds and fade of the tag, as the player reads them: a binary tag (its
// emulator byte in the text layout below '0') gives numbers, capped at what the text
// layout's digits can hold; a text tag gives digits; no tag gives nothing.
void read_tag_times(const uint8_t* image, uint32_t& seconds, uint32_t& fade_ms) {
    const auto& layout = *reinterpret_cast<const SpcImageLayout*>(image);
    seconds = fade_ms = 0;
    if (layout.TagFlag != kId666TagFlag) return;
    if (layout.Emulator < '0') {
        seconds = std::min<uint32_t>(little_endian(image + id666_binary::kPlaySeconds, 2), 999);
        fade_ms = std::min<uint32_t>(little_endian(image + id666_binary::kFadeMilliseconds, 3),
                                     99999);
    } else {
        seconds = leading_digits(layout.PlaySeconds, sizeof layout.PlaySeconds);
        fade_ms = leading_digits(layout.FadeMilliseconds, sizeof layout.FadeMilliseconds);
    }
}

}  // namespace

bool load_spc_input(const std::string& path, SpcInput& input, std::string& error) {
    if (!read_whole_file(path, input.image, error)) return false;
    const std::vector<uint8_t>& image = input.image;
    if (image.size() < kSpcSignatureWordsLength ||
        std::memcmp(image.data(), kSpcSignature, kSpcSignatureWordsLength) != 0) {
        error = path + ": not an SPC file";
        return false;
    }
    if (image.size() < kSpcImageSize) {
        error = path + ": truncated (" + std::to_string(image.size()) +
                " bytes, a snapshot needs " + std::to_string(kSpcImageSize) + ")";
        return false;
    }

    uint32_t seconds, fade_ms;
    read_tag_times(image.data(), seconds, fade_ms);
    if (seconds == 0) {
        input.play_ms = kDefaultPlayMs;
        input.fade_ms = kDefaultFadeMs;
    } else {
        input.play_ms = seconds * 1000;
        input.fade_ms = fade_ms;
    }
    return true;
}
