#include "files/core/list_file.h"

#include <algorithm>
#include <cstring>

const char kListSignature[] = "Velmora Kestrel ListFile v1.0";
static_assert(sizeof kListSignature == kListHeaderSize + 1, "header width");

namespace {

void PutField(std::vector<uint8_t>& out, const std::string& text, size_t width) {
    const size_t used = std::min(text.size(), width);
    out.insert(out.end(), text.begin(), text.begin() + used);
    out.insert(out.end(), width - used, uint8_t{0});
}

int32_t ReadInt32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                                uint32_t{p[3]} << 24);
}

}  // namespace

std::string FieldText(const uint8_t* field, size_t width) {
    const uint8_t* end = std::find(field, field + width, uint8_t{0});
    return std::string(reinterpret_cast<const char*>(field), end - field);
}

bool ParseListFile(const uint8_t* bytes, size_t size, std::vector<ListItemText>* items) {
    // The header read as text up to its first zero must equal the signature, which holds
    // no zero byte: so all 29 bytes must match.
    if (size < kListHeaderSize || std::memcmp(bytes, kListSignature, kListHeaderSize) != 0)
        return false;
    items->clear();
    if (size < kListItemsOffset) return true;

    const int32_t count = std::min(ReadInt32(bytes + kListCountOffset), MaxListItems);
    const size_t complete = (size - kListItemsOffset) / kListItemSize;
    const size_t wanted = count > 0 ? std::min(static_cast<size_t>(count), complete) : 0;
    for (size_t i = 0; i < wanted; ++i) {
        const uint8_t* item = bytes + kListItemsOffset + kListItemSize * i;
        items->push_back(
            {FieldText(item, kListPathChars), FieldText(item + kListPathChars, kListTitleChars)});
    }
    return true;
}

std::vector<uint8_t> BuildListFile(const std::vector<ListItemText>& items) {
    std::vector<uint8_t> out(kListSignature, kListSignature + kListHeaderSize);
    const uint32_t count = static_cast<uint32_t>(items.size());
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(count >> shift));
    out.reserve(kListItemsOffset + kListItemSize * items.size());
    for (const ListItemText& item : items) {
        PutField(out, item.path, kListPathChars);
        PutField(out, item.title, kListTitleChars);
    }
    return out;
}
