#include "files/core/file_kind.h"

#include <cstring>

#include "apu/include/spc_file_layout.h"
#include "files/core/list_file.h"  // kListSignature

namespace {

// The head read as text up to its first zero byte must equal the signature exactly;
// since neither signature holds a zero byte, that is a byte-for-byte prefix match.
bool StartsWith(const uint8_t* head, const char* signature) {
    return std::memcmp(head, signature, std::strlen(signature)) == 0;
}

}  // namespace

FileKind KindOfHead(const uint8_t* head) {
    if (StartsWith(head, kSpcSignature)) return KindSpc;
    if (StartsWith(head, kListSignature)) return KindList;
    return KindOther;
}
