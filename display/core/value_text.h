// Number formatting for the live values: a value string is built in a fixed buffer (no
// allocation while playing) and handed to DrawGlyphs, where '-' skips a cell.
#pragma once
#include <cstdint>
#include <string>

// value in decimal, zero-padded to width digits; only the last width digits when longer.
std::string FormatDigits(uint32_t value, int width);

class ValueText {
public:
    ValueText& Digits(uint32_t value, int width);
    // Upper-case hexadecimal, exactly digits wide.
    ValueText& Hex(uint32_t value, int digits);
    ValueText& Add(const char* text);
    const char* c_str() const { return text_; }

private:
    static constexpr int kCapacity = 64;
    void Put(char c);
    char text_[kCapacity + 1] = {};
    int length_ = 0;
};
