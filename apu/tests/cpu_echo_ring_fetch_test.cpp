// Code run from where the DSP stores echo: its opcode and operand bytes are read at their
// own cycles, so they see the echo stores made up to then, as data reads of the ring do.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dsp_ram_timing.h"
#include "spc_file_layout.h"
#include "spc_image_builder.h"
#include "spc_machine.h"

namespace {

// The echo frame (EDL 0: four bytes at ESA, stored on every sample) holds MOV A,#$5A and two
// NOPs, followed by MOV $F4,A and a jump to itself. Nothing sounds and there is no feedback,
// so the echo unit stores zeros over the frame: NOPs, which leave A as it was (0x33).
struct EchoFetchCase {
    const char* what;
    bool reference;
    uint8_t esa;
    unsigned lead;  // cycles before the JMP into the frame (at least 2)
    uint8_t seen;
};

uint8_t port_after_running_the_frame(const EchoFetchCase& c) {
    constexpr uint16_t kCode = 0x1000;
    const uint16_t frame = uint16_t(c.esa << 8);
    // NOPs (two cycles each), after a MOV X,$F8 (three) for an odd lead.
    std::vector<uint8_t> code;
    if (c.lead % 2) code.insert(code.end(), {0xF8, 0xF8});
    code.insert(code.end(), (c.lead - (c.lead % 2) * 3) / 2, 0x00);
    code.insert(code.end(), {0x5F, uint8_t(frame), uint8_t(frame >> 8)});  // JMP !frame
    SpcImageBuilder b;
    b.put(kCode, code)
        .put(frame, {0xE8, 0x5A, 0x00, 0x00, 0xC4, 0xF4, 0x2F, 0xFE})
        .preset(0x6D, c.esa)
        .preset(0x7D, 0x00)
        .preset(0x6C, 0x00);  // echo writes on
    std::vector<uint8_t> image = b.build();
    image[spc_snapshot::kPcLow] = uint8_t(kCode);
    image[spc_snapshot::kPcHigh] = uint8_t(kCode >> 8);
    image[spc_snapshot::kA] = 0x33;
    SpcMachine m;
    m.set_reference_quirks(c.reference);
    EXPECT_TRUE(m.load_snapshot(image.data(), image.size()));
    m.run_cycles(400);
    return m.output_ports()[0];
}

TEST(CpuEchoRingFetch, FetchesFromTheEchoFrameSeeTheEchoStoresUpToTheirCycle) {
    // The first sample is due at 33, its left store (the frame's first two bytes) at 33 + 29.
    // The JMP takes three cycles, so the frame's opcode is fetched on the lead's fourth cycle
    // and its operand on the fifth.
    const unsigned left = 33 + dsp_ram_timing::kEchoWriteTick[0] - 4;
    const EchoFetchCase cases[] = {
        {"both bytes before the store", false, 0x50, left - 2, 0x5A},
        {"the operand at the store", false, 0x50, left - 1, 0x00},
        {"the opcode at the store", false, 0x50, left, 0x33},
        {"long after the store", false, 0x50, 200, 0x33},
        // The frame at the foot of the stack page.
        {"stack page, before the store", false, 0x01, left - 2, 0x5A},
        {"stack page, at the store", false, 0x01, left, 0x33},
        // game-music-emu's DSP stores only when it next catches up.
        {"reference, at the store", true, 0x50, left, 0x5A},
        {"reference, long after the store", true, 0x50, 200, 0x5A},
    };
    for (const EchoFetchCase& c : cases)
        EXPECT_EQ(port_after_running_the_frame(c), c.seen)
            << c.what << " (ESA $" << std::hex << unsigned(c.esa) << std::dec << ", lead "
            << c.lead << ")";
}

// A timer poll (MOV A,$FD; BEQ back) filling the echo frame: the first echo store turns it into
// NOPs, and the code after it marks port 0, long before timer 0 (target 256) counts. The
// poll must not be passed over as if its code stayed put.
TEST(CpuEchoRingFetch, APollInTheEchoFrameEndsWhenTheEchoOverwritesIt) {
    constexpr uint16_t kFrame = 0x5000;
    SpcImageBuilder b;
    b.put(kFrame, {0xE4, 0xFD, 0xF0, 0xFC, 0x8F, 0x77, 0xF4, 0x2F, 0xFE})  // ...; MOV $F4,#$77
        .put(0xF1, {0x01})  // timer 0 on
        .put(0xFA, {0x00})
        .preset(0x6D, kFrame >> 8)
        .preset(0x7D, 0x00)
        .preset(0x6C, 0x00);  // echo writes on
    std::vector<uint8_t> image = b.build();
    image[spc_snapshot::kPcLow] = uint8_t(kFrame);
    image[spc_snapshot::kPcHigh] = uint8_t(kFrame >> 8);
    SpcMachine m;
    EXPECT_TRUE(m.load_snapshot(image.data(), image.size()));
    m.run_cycles(400);
    EXPECT_EQ(m.output_ports()[0], 0x77);
}

}  // namespace
