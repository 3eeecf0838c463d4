// Restoring a snapshot: registers, RAM, DSP registers, extra RAM and the I/O state that RAM
// $F0-$FF implies; clocks back at 0; bad images refused without touching the machine.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "boot_rom.h"
#include "cpu_test_support.h"

namespace {
std::vector<uint8_t> song_image() {
    std::vector<uint8_t> image = make_snapshot(0x0400, 0x11, 0x22, 0x33, 0x02, 0xCF);
    // MOV A,$F4 ; MOV $F7,A ; SLEEP
    const uint8_t program[] = {0xE4, 0xF4, 0xC4, 0xF7, 0xEF};
    for (size_t i = 0; i < sizeof program; i++)
        snapshot_ram(image, uint16_t(0x0400 + i)) = program[i];
    snapshot_ram(image, 0x1234) = 0x99;
    snapshot_ram(image, 0xF1) = 0x84;  // timer 2 on, boot ROM mapped
    snapshot_ram(image, 0xF2) = 0x2C;
    for (int i = 0; i < 4; i++) snapshot_ram(image, uint16_t(0xF4 + i)) = uint8_t(0xC0 + i);
    snapshot_ram(image, 0xFC) = 2;     // timer 2 target
    snapshot_ram(image, 0xFF) = 0x37;  // only the low four bits are a count
    snapshot_ram(image, 0xFFC0) = 0x5E;
    image[spc_snapshot::kDspRegisters + 0x2C] = 0x40;
    image[spc_snapshot::kDspRegisters + 0x6C] = 0x20;  // echo writes off
    image[spc_snapshot::kExtraRam] = 0xE1;
    image[spc_snapshot::kExtraRam + 63] = 0xE2;
    return image;
}
}  // namespace

TEST(CpuSnapshot, RestoresRegistersMemoryAndIoState) {
    auto machine = std::make_unique<SpcMachine>();
    SpcMachine& m = *machine;
    m.run_cycles(5000);
    std::vector<uint8_t> image = song_image();
    ASSERT_TRUE(m.load_snapshot(image.data(), image.size()));

    SpcRegisters r = m.registers();
    EXPECT_EQ(r.pc, 0x0400);
    EXPECT_EQ(r.a, 0x11);
    EXPECT_EQ(r.x, 0x22);
    EXPECT_EQ(r.y, 0x33);
    EXPECT_EQ(r.psw, 0x02);
    EXPECT_EQ(r.sp, 0xCF);
    EXPECT_EQ(m.cycles(), 0u);
    EXPECT_EQ(m.ticks(), 0u);
    EXPECT_FALSE(m.halted());
    EXPECT_EQ(m.ram()[0x1234], 0x99);
    EXPECT_EQ(m.extra_ram()[0], 0xE1);
    EXPECT_EQ(m.extra_ram()[63], 0xE2);
    EXPECT_EQ(m.dsp().registers()[0x2C], 0x40);
    for (int i = 0; i < 4; i++) EXPECT_EQ(m.output_ports()[i], 0xC0 + i);

    SmpBus& bus = m.bus();
    EXPECT_EQ(bus.read(0xFF), 7) << "counter restored from the low bits";
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(bus.read(uint16_t(0xF4 + i)), 0xC0 + i) << "input ports restored";
    EXPECT_EQ(bus.read(0xF2), 0x2C);
    EXPECT_EQ(bus.read(0xF3), 0x40) << "DSP address restored";
    EXPECT_EQ(bus.read(0xFFC0), kBootRom[0]) << "ROM mapped by bit 7";
    EXPECT_EQ(m.ram()[0xFFC0], 0x5E) << "RAM under the ROM kept";
}

TEST(CpuSnapshot, TimersResumeWithTheirTargetAndPhase) {
    auto machine = std::make_unique<SpcMachine>();
    SpcMachine& m = *machine;
    std::vector<uint8_t> image = song_image();
    snapshot_ram(image, 0xFF) = 0;
    ASSERT_TRUE(m.load_snapshot(image.data(), image.size()));
    // Timer 2 runs from the load with target 2: ticks at 1, 17, 33, 49 make two counts.
    EXPECT_EQ(read_at(m.bus(), 0xFF, 49), 2);
}

TEST(CpuSnapshot, SongResumesAtTheSavedPc) {
    auto machine = std::make_unique<SpcMachine>();
    SpcMachine& m = *machine;
    std::vector<uint8_t> image = song_image();
    ASSERT_TRUE(m.load_snapshot(image.data(), image.size()));
    m.input_ports()[0] = 0x6B;
    m.run_cycles(64);
    EXPECT_TRUE(m.halted());
    EXPECT_EQ(m.output_ports()[3], 0x6B);
    EXPECT_EQ(m.registers().a, 0x6B);
}

TEST(CpuSnapshot, RefusesShortOrUnsignedImagesAndKeepsState) {
    auto machine = std::make_unique<SpcMachine>();
    SpcMachine& m = *machine;
    std::vector<uint8_t> good = song_image();
    ASSERT_TRUE(m.load_snapshot(good.data(), good.size()));
    m.run_cycles(320);

    std::vector<uint8_t> other = make_snapshot(0x0999, 0x44);
    EXPECT_FALSE(m.load_snapshot(other.data(), other.size() - 1));
    other[3] = 'X';
    EXPECT_FALSE(m.load_snapshot(other.data(), other.size()));
    EXPECT_FALSE(m.load_snapshot(nullptr, 0));

    EXPECT_EQ(m.cycles(), 320u);
    EXPECT_EQ(m.ticks(), 20u);
    EXPECT_EQ(m.ram()[0x1234], 0x99);
    EXPECT_EQ(m.output_ports()[3], 0xC0) << "state of the first song, untouched";
}

TEST(CpuSnapshot, TickCounterCountsFromEachLoad) {
    auto machine = std::make_unique<SpcMachine>();
    SpcMachine& m = *machine;
    std::vector<uint8_t> image = song_image();
    ASSERT_TRUE(m.load_snapshot(image.data(), image.size()));
    std::vector<int16_t> out(2 * 320);
    m.render(out.data(), 320);
    EXPECT_EQ(m.ticks(), 640u);
    EXPECT_EQ(*m.tick_counter(), 640u);
    m.run_cycles(8);
    EXPECT_EQ(m.ticks(), 640u) << "half a tick";
    m.run_cycles(8);
    EXPECT_EQ(m.ticks(), 641u);
    ASSERT_TRUE(m.load_snapshot(image.data(), image.size()));
    EXPECT_EQ(m.ticks(), 0u);
}

TEST(CpuSnapshot, EchoBufferIsClearedOnlyWhileEchoWritesAreOn) {
    struct Case {
        uint8_t flg;
        uint8_t cleared_value;
    };
    const Case cases[] = {{0x00, 0xFF}, {0x20, 0x77}};
    for (const Case& k : cases) {
        std::vector<uint8_t> image = song_image();
        image[spc_snapshot::kDspRegisters + 0x6C] = k.flg;
        image[spc_snapshot::kDspRegisters + 0x6D] = 0x40;  // echo at $4000
        image[spc_snapshot::kDspRegisters + 0x7D] = 0x01;  // 2 KB
        for (uint16_t a = 0x3FFF; a <= 0x4800; a++) snapshot_ram(image, a) = 0x77;
        auto machine = std::make_unique<SpcMachine>();
        ASSERT_TRUE(machine->load_snapshot(image.data(), image.size()));
        const uint8_t* ram = machine->ram();
        EXPECT_EQ(ram[0x3FFF], 0x77);
        EXPECT_EQ(ram[0x4000], k.cleared_value) << "flg " << int(k.flg);
        EXPECT_EQ(ram[0x47FF], k.cleared_value);
        EXPECT_EQ(ram[0x4800], 0x77);
    }
}
