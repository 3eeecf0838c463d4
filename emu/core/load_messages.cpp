#include "emu/core/load_messages.h"

static const char kMissingText[] =
    "SNESapu.dll is missing or damaged .\r\nThis file is necessary for running Kestrel .";

// Shift_JIS, shown through the ANSI message box: "SNESAPU.DLL をロードできません。
// このバージョンの SNESAPU.DLL には対応していません。" followed by " (コード 2)".
// clang-format off
static const char kUnsupportedText[] =
    "SNESAPU.DLL \x82\xF0\x83\x8D\x81[\x83h\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81" "B"
    " \x82\xB1\x82\xCC\x83o\x81[\x83W\x83\x87\x83\x93\x82\xCC SNESAPU.DLL \x82\xC9\x82"
    "\xCD\x91\xCE\x89\x9E\x82\xB5\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81" "B\r\n ("
    "\x83R\x81[\x83h 2)";
// clang-format on

const char* LoadFailureMessage(int32_t status) {
    if (status == kLoadLibraryMissing) return kMissingText;
    if (status == kLoadLibraryUnusable) return kUnsupportedText;
    return nullptr;
}
