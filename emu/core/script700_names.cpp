#include "emu/core/script700_names.h"

#include <cstring>

#include "files/core/spc_image.h"

namespace {

constexpr size_t kMaxScannedChars = kPathBufferSize - 1;

// The path as far as it is scanned: up to its first zero, at most 260 characters.
std::string ScannedPath(const char* path) {
    size_t length = 0;
    while (length < kMaxScannedChars && path[length] != 0) ++length;
    return std::string(path, length);
}

// Length of the prefix that ends with the last `mark`; the whole length without one.
size_t PrefixThroughLast(const std::string& path, char mark) {
    const size_t at = path.rfind(mark);
    return at == std::string::npos ? path.size() : at + 1;
}

// Beside "." itself, the system also folds runs like "..." or ".. " into a parent step.
bool NamesParentFolder(const std::string& component) {
    size_t dots = 0;
    for (char c : component) {
        if (c == '.')
            ++dots;
        else if (c != ' ')
            return false;
    }
    return dots >= 2;
}

}  // namespace

std::array<std::string, 4> Script700Candidates(const char* spcPath) {
    const std::string path = ScannedPath(spcPath);
    const std::string folder = path.substr(0, PrefixThroughLast(path, '\\'));
    const std::string stem = path.substr(0, PrefixThroughLast(path, '.'));
    return {stem + "700", folder + "65816.700", stem + "7se", folder + "65816.7SE"};
}

std::string Script700FolderOf(const char* currentPath) {
    const std::string path = ScannedPath(currentPath);
    return path.substr(0, PrefixThroughLast(path, '\\'));
}

bool IsSafeScript700Name(const char* name) {
    if (name[0] == '\\' || name[0] == '/') return false;
    if (std::strchr(name, ':')) return false;
    std::string component;
    for (const char* c = name;; ++c) {
        if (*c == '\\' || *c == '/' || *c == 0) {
            if (NamesParentFolder(component)) return false;
            component.clear();
            if (*c == 0) return true;
        } else {
            component += *c;
        }
    }
}
