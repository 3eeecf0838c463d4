#include "settings/core/settings_file_text.h"

#include <cstring>

const char kSettingsHeader[] = "Velmora Kestrel INIFile v2.0";

namespace {

// How a field's 32 bits are written; every form reads back through ParseSettingsNumber.
enum class ValueForm { Unsigned, Signed, Flag, Constant };

struct SettingsKey {
    const char* prefix;  // the whole line for the constant form
    ValueForm form;
    uint32_t SettingsRecord::*bits;  // Unsigned
    int32_t SettingsRecord::*value;  // Signed and Flag
};

constexpr SettingsKey U(const char* prefix, uint32_t SettingsRecord::*field) {
    return {prefix, ValueForm::Unsigned, field, nullptr};
}
constexpr SettingsKey S(const char* prefix, int32_t SettingsRecord::*field) {
    return {prefix, ValueForm::Signed, nullptr, field};
}
constexpr SettingsKey F(const char* prefix, int32_t SettingsRecord::*field) {
    return {prefix, ValueForm::Flag, nullptr, field};
}

// In file order. The VERSION line is written for the file's readers and matches no key.
const SettingsKey kSettingsKeys[] = {
    U("AMP      0 : ", &SettingsRecord::AMP),
    S("BIT      0 : ", &SettingsRecord::BIT),
    U("CAL      0 : ", &SettingsRecord::CAL),
    U("CHANNEL  0 : ", &SettingsRecord::CHANNEL),
    S("DEVICE   0 : ", &SettingsRecord::DEVICE),
    U("FADELENG 0 : ", &SettingsRecord::FADELENG),
    S("FEEDBACK 0 : ", &SettingsRecord::FEEDBACK),
    U("HIDELENG 0 : ", &SettingsRecord::HIDELENG),
    U("INFO     0 : ", &SettingsRecord::INFO),
    U("INTER    0 : ", &SettingsRecord::INTER),
    S("LEFT     0 : ", &SettingsRecord::LEFT),
    U("MUTE     0 : ", &SettingsRecord::MUTE),
    U("NEXTLENG 0 : ", &SettingsRecord::NEXTLENG),
    U("OPTION   0 : ", &SettingsRecord::OPTION),
    U("PITCH    0 : ", &SettingsRecord::PITCH),
    F("PITCHSNC 0 : ", &SettingsRecord::PITCHSNC),
    F("PLAYDEF  0 : ", &SettingsRecord::PLAYDEF),
    U("PLAYLENG 0 : ", &SettingsRecord::PLAYLENG),
    F("PLAYTIME 0 : ", &SettingsRecord::PLAYTIME),
    U("PLAYTYPE 0 : ", &SettingsRecord::PLAYTYPE),
    U("PRIORITY 0 : ", &SettingsRecord::PRIORITY),
    U("RATE     0 : ", &SettingsRecord::RATE),
    F("SEEKFAST 0 : ", &SettingsRecord::SEEKFAST),
    U("SEEKTIME 0 : ", &SettingsRecord::SEEKTIME),
    U("SEPARATE 0 : ", &SettingsRecord::SEPARATE),
    U("SPEED    0 : ", &SettingsRecord::SPEED),
    S("SPEEDTUN 0 : ", &SettingsRecord::SPEEDTUN),
    S("TOP      0 : ", &SettingsRecord::TOP),
    F("TOPMOST  0 : ", &SettingsRecord::TOPMOST),
    {"VERSION  0 : 2.8.0", ValueForm::Constant, nullptr, nullptr},
    F("VOLRESET 0 : ", &SettingsRecord::VOLRESET),
    U("VOLSPEED 0 : ", &SettingsRecord::VOLSPEED),
    U("WAITLENG 0 : ", &SettingsRecord::WAITLENG),
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Strips the line break: a line feed ends a line, a carriage return anywhere is dropped.
std::string WithoutCarriageReturns(const std::string& line) {
    std::string out;
    out.reserve(line.size());
    for (char c : line)
        if (c != '\r') out += c;
    return out;
}

void ApplyKeyLine(const std::string& line, SettingsRecord& s) {
    if (line.size() < kSettingsPrefixLength) return;
    for (const SettingsKey& key : kSettingsKeys) {
        if (key.form == ValueForm::Constant) continue;
        if (line.compare(0, kSettingsPrefixLength, key.prefix) != 0) continue;
        int32_t number;
        if (!ParseSettingsNumber(line.substr(kSettingsPrefixLength), number)) return;
        if (key.form == ValueForm::Unsigned)
            s.*key.bits = static_cast<uint32_t>(number);
        else
            s.*key.value = number;
        return;
    }
}

}  // namespace

bool ParseSettingsNumber(const std::string& text, int32_t& value) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    bool hex = false;
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        i += 1;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i == n) return false;

    if (hex) {
        if (n - i > 8) return false;
        uint32_t bits = 0;
        for (; i < n; ++i) {
            const int digit = HexDigit(text[i]);
            if (digit < 0) return false;
            bits = bits << 4 | static_cast<uint32_t>(digit);
        }
        // Hexadecimal gives any bit pattern; a sign negates it in 32 bits.
        value = static_cast<int32_t>(negative ? 0u - bits : bits);
        return true;
    }

    const int64_t limit = negative ? int64_t(1) << 31 : (int64_t(1) << 31) - 1;
    int64_t magnitude = 0;
    for (; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > limit) return false;
    }
    value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

void ReadSettingsText(const std::string& text, SettingsRecord& s) {
    const size_t headerLength = std::strlen(kSettingsHeader);
    bool headerSeen = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = WithoutCarriageReturns(text.substr(start, end - start));
        start = end + 1;
        if (line.compare(0, headerLength, kSettingsHeader) == 0) headerSeen = true;
        if (headerSeen) ApplyKeyLine(line, s);
    }
}

std::string WriteSettingsText(const SettingsRecord& s) {
    std::string out = std::string(kSettingsHeader) + "\r\n";
    for (const SettingsKey& key : kSettingsKeys) {
        out += key.prefix;
        switch (key.form) {
        case ValueForm::Unsigned: out += std::to_string(s.*key.bits); break;
        case ValueForm::Signed: out += std::to_string(s.*key.value); break;
        case ValueForm::Flag: out += s.*key.value != 0 ? "1" : "0"; break;
        case ValueForm::Constant: break;
        }
        out += "\r\n";
    }
    return out;
}
