#include "files/core/list_item_title.h"

#include <algorithm>
#include <cstring>

#include "files/core/list_file.h"

namespace {

std::string FileTitleText(const char* fileTitle) {
    return std::string(fileTitle, std::min(std::strlen(fileTitle), kListTitleChars));
}

}  // namespace

static_assert(sizeof(SpcImageLayout::SongTitle) == kListTitleChars, "titles share one width");

std::string ListTitleOfImage(const SpcImageLayout& image, const char* fileTitle) {
    if (image.SongTitle[0] != 0 && image.TagFlag == kId666TagFlag && image.TitleFromFileName != 1)
        return FieldText(reinterpret_cast<const uint8_t*>(image.SongTitle), kListTitleChars);
    return FileTitleText(fileTitle);
}

std::string ListTitleOfHead(const uint8_t* head, const char* fileTitle) {
    const uint8_t* songTitle = head + offsetof(SpcImageLayout, SongTitle);
    if (songTitle[0] != 0 && head[offsetof(SpcImageLayout, TagFlag)] == kId666TagFlag)
        return FieldText(songTitle, kListTitleChars);
    return FileTitleText(fileTitle);
}
