// What a file is, judged by its first bytes (never by its name).
#pragma once
#include <cstddef>
#include <cstdint>

#include "apu/include/spc_file_layout.h"  // kSpcSignature

enum FileKind : int32_t {
    KindOther = 0,
    KindSpc = 1,
    KindList = 2,
    KindDirectory = 9,
};

constexpr size_t kClassifyHeadSize = 64;

// head: the file's first bytes in a zero-filled buffer of kClassifyHeadSize bytes.
FileKind KindOfHead(const uint8_t* head);
