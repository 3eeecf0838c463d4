// Data reads where the DSP stores echo see the echo stores made up to their cycle, wherever
// the ring lies, also when it wraps past $FFFF; reads next to it see plain RAM.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "spc_file_layout.h"
#include "spc_image_builder.h"
#include "spc_machine.h"

namespace {

// The ring runs from $FF00 for 0x800 bytes (ESA $FF, EDL 1), so on from $0000 to $06FF.
// Nothing sounds and there is no feedback: the echo unit stores zeros over RAM that holds
// 0x5A. The program waits about 160 samples (the echo has passed $FF00-$017F by then), reads
// one byte and copies it to port 0; the DSP catches up only once the processor stops.
uint8_t port_after_reading(uint16_t addr, bool direct_page) {
    constexpr uint16_t kCode = 0x1000;
    std::vector<uint8_t> code(2600, 0x00);  // NOPs, two cycles each
    if (direct_page)
        code.insert(code.end(), {0xE4, uint8_t(addr)});  // MOV A,dp
    else
        code.insert(code.end(), {0xE5, uint8_t(addr), uint8_t(addr >> 8)});  // MOV A,!abs
    code.insert(code.end(), {0xC4, 0xF4, 0x2F, 0xFE});  // MOV $F4,A; BRA self
    SpcImageBuilder b;
    b.put(kCode, code)
        .put(addr, {0x5A})
        .preset(0x6D, 0xFF)
        .preset(0x7D, 0x01)
        .preset(0x6C, 0x00);  // echo writes on
    std::vector<uint8_t> image = b.build();
    image[spc_snapshot::kPcLow] = uint8_t(kCode);
    image[spc_snapshot::kPcHigh] = uint8_t(kCode >> 8);
    image[spc_snapshot::kA] = 0x33;
    image[spc_snapshot::kRam + 0xF1] = 0x00;  // the ROM unmapped: RAM up to $FFFF
    SpcMachine m;
    EXPECT_TRUE(m.load_snapshot(image.data(), image.size()));
    m.run_cycles(5400);
    return m.output_ports()[0];
}

TEST(CpuEchoRingRead, ReadsInAWrappingRingSeeTheEchoStores) {
    const struct {
        const char* what;
        uint16_t addr;
        bool direct_page;
        uint8_t seen;
    } cases[] = {
        {"below the ring", 0xFEFF, false, 0x5A},
        {"at its start", 0xFF00, false, 0x00},
        {"before the wrap", 0xFF84, false, 0x00},
        {"past the wrap", 0x0010, false, 0x00},
        {"past the wrap, in the direct page", 0x0010, true, 0x00},
        {"the stack page, past the wrap", 0x0120, false, 0x00},
        {"where the echo has yet to come", 0x0400, false, 0x5A},
        {"above the ring", 0x0700, false, 0x5A},
    };
    for (const auto& c : cases)
        EXPECT_EQ(port_after_reading(c.addr, c.direct_page), c.seen) << c.what;
}

}  // namespace
