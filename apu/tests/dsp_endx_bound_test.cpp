// A read of ENDX may skip computing the samples it waits for when none of them can change the
// flags; the voices' next block headers decide that, and the CPU may store an end flag into
// one of them after the DSP looked. Each read must still see the flag as a DSP that had not
// looked would.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dsp.h"
#include "dsp_registers.h"
#include "ram_write_log.h"

namespace {

using namespace dsp_reg;

constexpr uint16_t kSample = 0x3000;
constexpr int kBlocks = 40;

// Voice 0 plays a chain of blocks whose headers have no flags but the last (end and loop).
struct World {
    std::vector<uint8_t> ram = std::vector<uint8_t>(0x10000, 0);
    RamWriteLog log;
    Dsp dsp;

    World() {
        ram[0x2000] = kSample & 0xFF;
        ram[0x2001] = kSample >> 8;
        ram[0x2002] = kSample & 0xFF;
        ram[0x2003] = kSample >> 8;
        for (int k = 0; k < kBlocks; ++k) {
            ram[kSample + 9 * k] = k == kBlocks - 1 ? 0xB3 : 0xB0;
            for (int b = 1; b < 9; ++b) ram[kSample + 9 * k + b] = uint8_t(k * 31 + b * 7);
        }
        uint8_t regs[128] = {};
        regs[kDir] = 0x20;
        regs[kPitchH] = 0x10;
        regs[kVolL] = regs[kVolR] = 0x40;
        regs[kGain] = 0x7F;
        regs[kFlg] = kFlgEchoOff;
        regs[kKon] = 0x01;
        dsp.attach_ram(ram.data());
        dsp.attach_ram_log(&log);
        dsp.set_output(nullptr, 0);
        dsp.load_registers(regs, 0);
    }
    // A CPU store at `cycle`.
    void store(uint64_t cycle, uint16_t addr, uint8_t value) {
        log.record(cycle, addr, ram[addr]);
        ram[addr] = value;
    }
};

}  // namespace

TEST(DspEndxBound, EndFlagStoredAfterALookIsSeen) {
    // Reads every 16 cycles, from the store on, until well past the block it flags.
    const struct {
        const char* name;
        int blocks_ahead;  // how far past the voice's block the flag is stored
        uint64_t look;     // cycle of the earlier reads
    } cases[] = {
        {"next block", 1, 32 * 60},
        {"two blocks on", 2, 32 * 60},
        {"three blocks on", 3, 32 * 90},
    };
    for (const auto& c : cases) {
        World looked, fresh;
        // The first read catches up; the second works out how long the flags hold.
        EXPECT_EQ(looked.dsp.read(kEndx, c.look), 0) << c.name;
        EXPECT_EQ(looked.dsp.read(kEndx, c.look + 8), 0) << c.name;
        const uint64_t at = c.look + 40;
        const uint16_t header = uint16_t(looked.dsp.voice(0).brr_addr + 9 * c.blocks_ahead);
        looked.store(at, header, 0xB3);
        fresh.store(at, header, 0xB3);
        std::vector<uint8_t> seen_looked, seen_fresh;
        for (uint64_t cycle = at + 16; cycle < at + 32 * 16 * (c.blocks_ahead + 2); cycle += 16) {
            seen_looked.push_back(looked.dsp.read(kEndx, cycle));
            seen_fresh.push_back(fresh.dsp.read(kEndx, cycle));
        }
        EXPECT_EQ(seen_fresh.back() & 1, 1) << c.name << ": the voice must reach the flag";
        EXPECT_EQ(seen_looked, seen_fresh) << c.name;
    }
}
