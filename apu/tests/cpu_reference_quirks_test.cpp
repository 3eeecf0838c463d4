// The reference-quirks switch: off is the hardware, on reproduces game-music-emu's
// MUL YA flags and its boot ROM image in the DSP's memory.
#include <gtest/gtest.h>

#include <memory>

#include "boot_rom.h"
#include "cpu_test_support.h"

namespace {

constexpr uint16_t kCode = 0x0400;

std::unique_ptr<SpcMachine> machine_with(std::vector<uint8_t> image, bool quirks) {
    auto m = std::make_unique<SpcMachine>();
    m->set_reference_quirks(quirks);
    EXPECT_TRUE(m->load_snapshot(image.data(), image.size()));
    return m;
}

TEST(ReferenceQuirks, MulSetsZeroFromYOrFromTheWholeProduct) {
    struct Case {
        uint8_t y, a;
        bool z_hardware, z_reference;
    };
    const Case cases[] = {
        {0x00, 0x00, true, true},    // product 0
        {0x01, 0x01, true, false},   // product 1: Y = 0
        {0x0F, 0x11, true, false},   // product 255: Y = 0
        {0x10, 0x10, false, false},  // product 256: Y = 1
        {0xFF, 0xFF, false, false},  // N from Y in both
    };
    for (const Case& c : cases)
        for (bool quirks : {false, true}) {
            std::vector<uint8_t> image = make_snapshot(kCode, c.a, 0, c.y);
            snapshot_ram(image, kCode) = 0xCF;  // MUL YA
            auto m = machine_with(image, quirks);
            m->cpu().step();
            const SpcRegisters r = m->registers();
            const unsigned product = unsigned(c.y) * c.a;
            EXPECT_EQ(r.a | r.y << 8, product);
            EXPECT_EQ(bool(r.psw & Spc700::Z), quirks ? c.z_reference : c.z_hardware)
                << int(c.y) << "*" << int(c.a) << (quirks ? " with quirks" : "");
            EXPECT_EQ(bool(r.psw & Spc700::N), bool(r.y & 0x80));
        }
}

// The DSP reads the machine's RAM array; a snapshot with the ROM mapped and a pattern under it.
std::vector<uint8_t> rom_mapped_image() {
    std::vector<uint8_t> image = make_snapshot(kCode, 0x5A);
    snapshot_ram(image, 0xF1) = 0x80;
    for (unsigned i = 0; i < 64; ++i)
        snapshot_ram(image, uint16_t(kBootRomBase + i)) = uint8_t(0xA0 ^ i);
    // MOV $FFC5,A ; MOV A,$FFC0 ; MOV $F1,#0 (unmaps the ROM)
    const uint8_t code[] = {0xC5, 0xC5, 0xFF, 0xE5, 0xC0, 0xFF, 0x8F, 0x00, 0xF1};
    for (unsigned i = 0; i < sizeof code; ++i) snapshot_ram(image, uint16_t(kCode + i)) = code[i];
    return image;
}

TEST(ReferenceQuirks, DspSeesRamOrTheRomImageUnderTheMappedRom) {
    for (bool quirks : {false, true}) {
        auto m = machine_with(rom_mapped_image(), quirks);
        const uint8_t* dsp_view = m->ram() + kBootRomBase;
        for (unsigned i = 0; i < 64; ++i)
            ASSERT_EQ(dsp_view[i], quirks ? kReferenceBootImage[i] : uint8_t(0xA0 ^ i))
                << i << quirks;

        m->cpu().step();  // the CPU's write goes to the RAM under the ROM
        EXPECT_EQ(dsp_view[5], quirks ? kReferenceBootImage[5] : 0x5A) << quirks;
        m->cpu().step();  // the CPU reads the ROM, or with quirks the reference's image of it
        EXPECT_EQ(m->registers().a, quirks ? kReferenceBootImage[0] : kBootRom[0]) << quirks;

        m->cpu().step();  // unmapped: the RAM, with the CPU's write, is back in view
        EXPECT_FALSE(m->bus().rom_mapped());
        for (unsigned i = 0; i < 64; ++i)
            ASSERT_EQ(dsp_view[i], i == 5 ? 0x5A : uint8_t(0xA0 ^ i)) << i << quirks;
    }
}

TEST(ReferenceQuirks, SwitchingWhileMappedKeepsTheRamUnderTheRom) {
    auto m = machine_with(rom_mapped_image(), false);
    m->set_reference_quirks(true);
    EXPECT_EQ(m->ram()[kBootRomBase + 0x3E], kReferenceBootImage[0x3E]);
    m->set_reference_quirks(false);
    for (unsigned i = 0; i < 64; ++i) ASSERT_EQ(m->ram()[kBootRomBase + i], uint8_t(0xA0 ^ i)) << i;
}

}  // namespace
