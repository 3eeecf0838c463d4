#include "files/core/id666_tag.h"

#include <cstddef>
#include <cstring>

namespace {

namespace binary = id666_binary;  // the binary layout, read only by the converter

// The header, tag included: everything before the RAM.
constexpr size_t kTagAreaSize = offsetof(SpcImageLayout, Ram);

void WriteDigits(char* out, uint32_t value, int count) {
    uint32_t place = 1;
    for (int i = 1; i < count; ++i) place *= 10;
    for (int i = 0; i < count; ++i, place /= 10) out[i] = DecimalDigit(value, place);
}

void ConvertBinaryDate(SpcImageLayout& image, const uint8_t* tag) {
    uint32_t day = tag[binary::kDay];
    uint32_t month = tag[binary::kMonth];
    uint32_t year = tag[binary::kYear] | (uint32_t(tag[binary::kYear + 1]) << 8);
    char* date = image.DumpDate;
    if (year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31) {
        WriteDigits(date, year, 4);
        date[4] = '/';
        WriteDigits(date + 5, month, 2);
        date[7] = '/';
        WriteDigits(date + 8, day, 2);
        // The eleventh byte is left as it was.
    } else {
        date[0] = 0;
    }
}

void ConvertBinaryTag(SpcImageLayout& image) {
    // Both layouts overlap, so every read comes from a copy taken before any write.
    uint8_t tag[kTagAreaSize];
    std::memcpy(tag, ImageBytes(image), kTagAreaSize);

    ConvertBinaryDate(image, tag);

    uint32_t seconds = tag[binary::kPlaySeconds] | (uint32_t(tag[binary::kPlaySeconds + 1]) << 8);
    if (seconds > 999) seconds = 999;
    if (seconds > 0) WriteDigits(image.PlaySeconds, seconds, 3);

    uint32_t fade = tag[binary::kFadeMilliseconds] |
                    (uint32_t(tag[binary::kFadeMilliseconds + 1]) << 8) |
                    (uint32_t(tag[binary::kFadeMilliseconds + 2]) << 16);
    if (fade > 99999) fade = 99999;
    if (fade > 0) WriteDigits(image.FadeMilliseconds, fade, 5);

    std::memcpy(image.Artist, tag + binary::kArtist, sizeof image.Artist);
    image.ChannelDisables = tag[binary::kChannelDisables];
    image.Emulator = tag[binary::kEmulator];
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Keeps the leading digits; everything from the first other byte on becomes zero.
void KeepLeadingDigits(char* field, size_t width) {
    size_t i = 0;
    while (i < width && IsDigit(field[i])) ++i;
    std::memset(field + i, 0, width - i);
}

}  // namespace

char DecimalDigit(uint32_t value, uint32_t place) {
    return static_cast<char>('0' + (value / place) % 10);
}

bool IsBinaryTag(const SpcImageLayout& image) {
    return image.TagFlag == kId666TagFlag && image.Emulator < '0';
}

void NormalizeTag(SpcImageLayout& image) {
    if (IsBinaryTag(image)) ConvertBinaryTag(image);

    if (image.TagFlag == kId666TagFlag) {
        KeepLeadingDigits(image.PlaySeconds, sizeof image.PlaySeconds);
        KeepLeadingDigits(image.FadeMilliseconds, sizeof image.FadeMilliseconds);
        if (image.PlaySeconds[0] != 0 && image.FadeMilliseconds[0] == 0)
            image.FadeMilliseconds[0] = '0';
    } else {
        std::memset(image.PlaySeconds, 0, sizeof image.PlaySeconds);
        std::memset(image.FadeMilliseconds, 0, sizeof image.FadeMilliseconds);
    }
}

void ApplyTitleFromFileName(SpcImageLayout& image, const char* fileTitle) {
    image.TitleFromFileName = 0;
    if (image.SongTitle[0] != 0 && image.TagFlag == kId666TagFlag) return;
    std::memset(image.SongTitle, 0, sizeof image.SongTitle);
    size_t length = std::strlen(fileTitle);
    if (length > sizeof image.SongTitle) length = sizeof image.SongTitle;
    std::memcpy(image.SongTitle, fileTitle, length);
    image.TitleFromFileName = 1;
}

const char* FileTitleOf(const char* path) {
    const char* title = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') title = p + 1;
    return title;
}
