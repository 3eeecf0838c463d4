// Content-based classification of a file's head.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "files/core/file_kind.h"

namespace {

FileKind KindOf(const std::string& head) {
    uint8_t buffer[kClassifyHeadSize] = {};
    std::memcpy(buffer, head.data(), head.size() < sizeof buffer ? head.size() : sizeof buffer);
    return KindOfHead(buffer);
}

TEST(TagFileKind, SignaturesDecideTheKind) {
    const std::string spc = "SNES-SPC700 Sound File Data ";
    const struct {
        std::string head;
        FileKind kind;
    } cases[] = {
        {spc, KindSpc},
        {spc + "v0.30\x1a\x1a\x1a\x1e", KindSpc},
        {spc + "anything at all", KindSpc},
        {spc.substr(0, 27), KindOther},               // 27 bytes only
        {"SNES-SPC700 Sound File Data", KindOther},   // trailing blank missing
        {"snes-spc700 sound file data ", KindOther},  // case counts
        {std::string("SNES-SPC700\0Sound File Data ", 28), KindOther},
        {"Velmora Kestrel ListFile v1.0", KindList},
        {"Velmora Kestrel ListFile v1.0\r\nC:\\a.spc", KindList},
        {"Velmora Kestrel ListFile v1.", KindOther},
        {"velmora kestrel listfile v1.0", KindOther},
        {"", KindOther},
    };
    for (const auto& c : cases) EXPECT_EQ(KindOf(c.head), c.kind) << c.head;
}

}  // namespace
