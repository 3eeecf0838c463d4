// Any bytes as a list file (a .lst file or the saved Kestrel.stk): what the reader keeps,
// and that the list it keeps is written and read back unchanged.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "files/core/list_file.h"
#include "support/fuzz_check.h"

namespace {

int32_t CountOf(const uint8_t* bytes) {
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                   uint32_t(bytes[3]) << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // In a buffer of its exact size, so that a read past the file's end is caught.
    std::unique_ptr<uint8_t[]> file(new uint8_t[size]);
    if (size) std::memcpy(file.get(), data, size);
    std::vector<ListItemText> items = {{"kept", "kept"}};
    const bool read = ParseListFile(file.get(), size, &items);

    const bool header = size >= kListHeaderSize &&
                        std::memcmp(file.get(), kListSignature, kListHeaderSize) == 0;
    FUZZ_CHECK(read == header, "a list file is taken by its header alone");
    if (!read) {
        FUZZ_CHECK(items.size() == 1 && items[0].path == "kept", "a refused file changes nothing");
        return 0;
    }
    // Complete items up to the count, never more than the list holds.
    size_t expected = 0;
    if (size >= kListItemsOffset) {
        const int32_t count = CountOf(file.get() + kListCountOffset);
        const size_t complete = (size - kListItemsOffset) / kListItemSize;
        expected = count <= 0 ? 0 : std::min<size_t>({size_t(count), complete, MaxListItems});
    }
    FUZZ_CHECK(items.size() == expected, "the list holds the complete items up to the count");
    for (const ListItemText& item : items) {
        FUZZ_CHECK(item.path.size() <= kListPathChars && item.title.size() <= kListTitleChars,
                   "fields stay within their widths");
        FUZZ_CHECK(item.path.find('\0') == std::string::npos &&
                       item.title.find('\0') == std::string::npos,
                   "fields end at their first zero");
    }

    // Saved and read again, the list is the same.
    const std::vector<uint8_t> saved = BuildListFile(items);
    FUZZ_CHECK(saved.size() == kListItemsOffset + kListItemSize * items.size(),
               "a saved list is its header, count and items");
    std::vector<ListItemText> again;
    FUZZ_CHECK(ParseListFile(saved.data(), saved.size(), &again), "a saved list reads back");
    FUZZ_CHECK(again.size() == items.size(), "a saved list keeps every item");
    for (size_t i = 0; i < items.size(); ++i)
        FUZZ_CHECK(again[i].path == items[i].path && again[i].title == items[i].title,
                   "a saved list keeps every path and title");
    return 0;
}
