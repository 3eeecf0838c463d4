// The play list file (".lst", and the saved list Kestrel.stk): a 29-byte header, the
// item count as a signed 32-bit little-endian number, then per item a 260-byte path and
// a 32-byte display title, both zero-padded (a full field has no terminator). Played
// marks and the selection are not stored.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/core/play_list_model.h"
#include "files/core/spc_image.h"

constexpr size_t kListHeaderSize = 29;
extern const char kListSignature[];  // kListHeaderSize characters, stored without a terminator
constexpr size_t kListCountOffset = 29;
constexpr size_t kListItemsOffset = 33;
constexpr size_t kListPathChars = kPathBufferSize - 1;  // the longest name the program handles
constexpr size_t kListTitleChars = 32;
constexpr size_t kListItemSize = kListPathChars + kListTitleChars;
// A reader never needs more than this: later items are beyond the list's capacity.
constexpr size_t kListFileMaxUsedBytes = kListItemsOffset + kListItemSize * MaxListItems;

struct ListItemText {
    std::string path;
    std::string title;
};

// A zero-padded text field of a file: its text runs to the first zero byte or to its width.
std::string FieldText(const uint8_t* field, size_t width);

// bytes: the file's first bytes (up to kListFileMaxUsedBytes are looked at). Returns
// false when they do not start with the header (also when the file is shorter than it):
// such a file is ignored and the list stays as it was. Otherwise items receives the
// complete items in order, at most MaxListItems of them; a count of 0 or less, or a
// count cut short, gives none, and an item cut short ends the list before it.
bool ParseListFile(const uint8_t* bytes, size_t size, std::vector<ListItemText>* items);

// The whole file for these items; a longer path or title is cut to its field.
std::vector<uint8_t> BuildListFile(const std::vector<ListItemText>& items);
