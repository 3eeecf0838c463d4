#include "emu/core/version_strings.h"

#include <cstring>

std::string VersionStringPath(const char* key) {
    return std::string(kVersionStringBlock) + "\\" + key;
}

std::string VersionStringOrDefault(const char* value, size_t length, const char* fallback) {
    if (!value) return fallback;
    const void* nul = std::memchr(value, '\0', length);
    size_t used = nul ? static_cast<size_t>(static_cast<const char*>(nul) - value) : length;
    if (used == 0) return fallback;
    return std::string(value, used);
}
