// The processor's stores as the DSP sees them: a store that leaves a byte as it was still
// counts where the DSP stores echo, because the echo store it follows may not be made yet.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dsp_ram_timing.h"
#include "spc_file_layout.h"
#include "spc_image_builder.h"
#include "spc_machine.h"

namespace {

// The echo frame (EDL 0: four bytes at $0100, stored on every sample) holds 0x5A; nothing
// sounds, so the echo unit stores zeros over it. After `lead` cycles the program pushes 0x5A
// onto $0100 (a push makes no read of its target first, which would bring the echo up to
// date), reads it back nine cycles later (after the echo store in both cases below, before
// the next sample's) and copies it to port 0.
uint8_t port_after_same_value_push(unsigned lead) {
    constexpr uint16_t kCode = 0x1000;
    std::vector<uint8_t> code;
    if (lead % 2) code.insert(code.end(), {0xF8, 0xF8});  // MOV X,$F8: three cycles
    code.insert(code.end(), (lead - (lead % 2) * 3) / 2, 0x00);
    code.insert(code.end(), {0xE8, 0x5A,         // MOV A,#$5A
                             0x2D,               // PUSH A (stores on its third cycle)
                             0x00, 0x00,         // NOP; NOP
                             0xE5, 0x00, 0x01,   // MOV A,!$0100 (reads on its fourth)
                             0xC4, 0xF4, 0x2F, 0xFE});
    SpcImageBuilder b;
    b.put(kCode, code)
        .put(0x0100, {0x5A, 0x5A, 0x5A, 0x5A})
        .preset(0x6D, 0x01)
        .preset(0x7D, 0x00)
        .preset(0x6C, 0x00);  // echo writes on
    std::vector<uint8_t> image = b.build();
    image[spc_snapshot::kPcLow] = uint8_t(kCode);
    image[spc_snapshot::kPcHigh] = uint8_t(kCode >> 8);
    image[spc_snapshot::kSp] = 0x00;
    SpcMachine m;
    EXPECT_TRUE(m.load_snapshot(image.data(), image.size()));
    m.run_cycles(400);
    return m.output_ports()[0];
}

TEST(CpuStoreLog, AStoreOfTheSameValueAfterAnEchoStoreSurvivesIt) {
    // The first sample's left echo store falls on the fourth cycle after `left` cycles,
    // the program's store on the fifth after `lead`.
    const unsigned left = 33 + dsp_ram_timing::kEchoWriteTick[0] - 4;
    struct Case {
        unsigned lead;
        uint8_t seen;
    };
    const Case cases[] = {
        {left - 6, 0x00},  // the store comes first: the echo's zero wins
        {left + 2, 0x5A},  // the store comes after the echo's
    };
    for (const Case& c : cases)
        EXPECT_EQ(port_after_same_value_push(c.lead), c.seen) << "lead " << c.lead;
}

}  // namespace
