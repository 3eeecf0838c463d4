#include "spc_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "files/core/id666_tag.h"
#include "files/core/spc_image.h"
#include "playback/core/play_length.h"
#include "spc_snapshot.h"

namespace {

constexpr char kSignature[] = "SNES-SPC700 Sound File Data";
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

}  // namespace

bool load_spc_input(const std::string& path, SpcInput& input, std::string& error) {
    if (!read_whole_file(path, input.image, error)) return false;
    const std::vector<uint8_t>& image = input.image;
    if (image.size() < sizeof kSignature - 1 ||
        std::memcmp(image.data(), kSignature, sizeof kSignature - 1) != 0) {
        error = path + ": not an SPC file";
        return false;
    }
    if (image.size() < spc_snapshot::kSize) {
        error = path + ": truncated (" + std::to_string(image.size()) +
                " bytes, a snapshot needs " + std::to_string(spc_snapshot::kSize) + ")";
        return false;
    }

    auto layout = std::make_unique<SpcImageLayout>();
    std::memcpy(layout.get(), image.data(), sizeof *layout);
    NormalizeTag(*layout);
    const uint32_t seconds = ReadTimeField(layout->PlaySeconds, sizeof layout->PlaySeconds);
    if (seconds == 0) {
        input.play_ms = kDefaultPlayMs;
        input.fade_ms = kDefaultFadeMs;
    } else {
        input.play_ms = seconds * 1000;
        input.fade_ms = ReadTimeField(layout->FadeMilliseconds, sizeof layout->FadeMilliseconds);
    }
    return true;
}
