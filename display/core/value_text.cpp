#include "display/core/value_text.h"

std::string FormatDigits(uint32_t value, int width) {
    std::string digits(width > 0 ? width : 0, '0');
    for (int i = width - 1; i >= 0; --i, value /= 10)
        digits[i] = static_cast<char>('0' + value % 10);
    return digits;
}

void ValueText::Put(char c) {
    if (length_ == kCapacity) return;  // longest value string is 36 characters
    text_[length_++] = c;
    text_[length_] = 0;
}

ValueText& ValueText::Digits(uint32_t value, int width) {
    for (char c : FormatDigits(value, width)) Put(c);
    return *this;
}

ValueText& ValueText::Hex(uint32_t value, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        Put("0123456789ABCDEF"[shift < 32 ? value >> shift & 0xF : 0]);
    return *this;
}

ValueText& ValueText::Add(const char* text) {
    while (*text) Put(*text++);
    return *this;
}
