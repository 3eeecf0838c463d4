// The I/O registers at $F0-$FF other than the timers, and the boot ROM overlay.
#include <gtest/gtest.h>

#include <memory>

#include "boot_rom.h"
#include "cpu_test_support.h"

namespace {
struct IoRig {
    std::unique_ptr<SpcMachine> machine = std::make_unique<SpcMachine>();
    SmpBus& bus = machine->bus();
};
}  // namespace

TEST(CpuIoPage, PortsKeepTheTwoDirectionsApart) {
    IoRig rig;
    uint8_t* in = rig.machine->input_ports();
    for (int i = 0; i < 4; i++) in[i] = uint8_t(0x10 + i);
    for (int i = 0; i < 4; i++) rig.bus.write(uint16_t(0xF4 + i), uint8_t(0xA0 + i));
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(rig.bus.read(uint16_t(0xF4 + i)), 0x10 + i)
            << "the CPU reads what the other side wrote";
        EXPECT_EQ(rig.machine->output_ports()[i], 0xA0 + i);
        EXPECT_EQ(rig.machine->ram()[0xF4 + i], 0xA0 + i) << "writes reach RAM too";
    }
}

TEST(CpuIoPage, ControlBitsClearInputPortsInPairs) {
    struct Case {
        uint8_t control;
        uint8_t expected[4];
    };
    const Case cases[] = {
        {0x10, {0, 0, 3, 4}},
        {0x20, {1, 2, 0, 0}},
        {0x30, {0, 0, 0, 0}},
        {0x00, {1, 2, 3, 4}},
    };
    for (const Case& k : cases) {
        IoRig rig;
        uint8_t* in = rig.machine->input_ports();
        for (int i = 0; i < 4; i++) in[i] = uint8_t(i + 1);
        rig.bus.write(0xF1, k.control);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(rig.bus.read(uint16_t(0xF4 + i)), k.expected[i])
                << "control " << int(k.control);
    }
}

TEST(CpuIoPage, BootRomOverlaysReadsWhileWritesReachRam) {
    IoRig rig;
    ASSERT_TRUE(rig.bus.rom_mapped()) << "mapped at power-on";
    rig.bus.write(0xFFC0, 0x12);
    rig.bus.write(0xFFFF, 0x34);
    EXPECT_EQ(rig.machine->ram()[0xFFC0], 0x12);
    EXPECT_EQ(rig.bus.read(0xFFC0), kBootRom[0]);
    EXPECT_EQ(rig.bus.read(0xFFFF), kBootRom[63]);
    EXPECT_EQ(rig.bus.read(0xFFBF), 0xFF) << "RAM just below the ROM";

    rig.bus.write(0xF1, 0x00);
    EXPECT_EQ(rig.bus.read(0xFFC0), 0x12);
    EXPECT_EQ(rig.bus.read(0xFFFF), 0x34);
    rig.bus.write(0xF1, 0x80);
    EXPECT_EQ(rig.bus.read(0xFFC0), kBootRom[0]);
}

TEST(CpuIoPage, BootProgramRunsFromTheResetVector) {
    // The boot program announces itself with $AA, $BB on ports 0 and 1 and waits for $CC.
    IoRig rig;
    EXPECT_EQ(rig.machine->registers().pc, 0xFFC0);
    rig.machine->run_cycles(20000);
    EXPECT_EQ(rig.machine->output_ports()[0], 0xAA);
    EXPECT_EQ(rig.machine->output_ports()[1], 0xBB);
    uint16_t pc = rig.machine->registers().pc;
    EXPECT_GE(pc, 0xFFC0) << "still waiting inside the ROM";
    EXPECT_EQ(rig.machine->ram()[0x0001], 0x00) << "it cleared $01-$EF";
    EXPECT_EQ(rig.machine->ram()[0x00EF], 0x00);
    EXPECT_EQ(rig.machine->ram()[0x0000], 0xFF);
}

TEST(CpuIoPage, DspAddressAndDataPorts) {
    IoRig rig;
    rig.bus.write(0xF2, 0x2C);
    rig.bus.write(0xF3, 0x55);
    EXPECT_EQ(rig.machine->dsp().registers()[0x2C], 0x55);
    EXPECT_EQ(rig.bus.read(0xF2), 0x2C);
    EXPECT_EQ(rig.bus.read(0xF3), 0x55);

    // Addresses $80-$FF read the mirror below and ignore writes.
    rig.bus.write(0xF2, 0xAC);
    rig.bus.write(0xF3, 0x11);
    EXPECT_EQ(rig.machine->dsp().registers()[0x2C], 0x55);
    EXPECT_EQ(rig.bus.read(0xF3), 0x55);
    EXPECT_EQ(rig.bus.read(0xF2), 0xAC);
}

TEST(CpuIoPage, StoresToTheDspPortsInARunReachRamAndTheDsp) {
    const uint8_t program[] = {
        0x8F, 0x2C, 0xF2,  // 0400 MOV $F2,#$2C
        0x8F, 0x55, 0xF3,  // 0403 MOV $F3,#$55
        0xE8, 0x4C,        // 0406 MOV A,#$4C
        0xC5, 0xF2, 0x00,  // 0408 MOV !$00F2,A
        0xE4, 0xF2,        // 040B MOV A,$F2
        0xC5, 0x00, 0x03,  // 040D MOV !$0300,A
        0xEF,              // 0410 SLEEP
    };
    std::vector<uint8_t> image = make_snapshot(0x0400);
    for (size_t i = 0; i < sizeof program; i++) snapshot_ram(image, uint16_t(0x0400 + i)) = program[i];
    for (const bool reference : {false, true}) {
        IoRig rig;
        SpcMachine& m = *rig.machine;
        m.set_reference_quirks(reference);
        ASSERT_TRUE(m.load_snapshot(image.data(), image.size()));
        m.run_cycles(200);
        ASSERT_TRUE(m.halted()) << "reference " << reference;
        EXPECT_EQ(m.dsp().registers()[0x2C], 0x55) << "reference " << reference;
        EXPECT_EQ(rig.bus.dsp_address(), 0x4C) << "reference " << reference;
        EXPECT_EQ(m.ram()[0x0300], 0x4C) << "$F2 reads back the address";
        EXPECT_EQ(m.ram()[0x00F2], 0x4C) << "the stores reach RAM too";
        EXPECT_EQ(m.ram()[0x00F3], 0x55) << "the stores reach RAM too";
    }
}

TEST(CpuIoPage, SpareBytesActAsRamAndWriteOnlyRegistersReadZero) {
    IoRig rig;
    const uint16_t write_only[] = {0xF0, 0xF1, 0xFA, 0xFB, 0xFC};
    for (uint16_t addr : write_only) {
        rig.bus.write(addr, addr == 0xF1 ? 0x80 : 0x0A);
        EXPECT_EQ(rig.bus.read(addr), 0) << std::hex << addr;
    }
    rig.bus.write(0xF8, 0x5A);
    rig.bus.write(0xF9, 0xA5);
    EXPECT_EQ(rig.bus.read(0xF8), 0x5A);
    EXPECT_EQ(rig.bus.read(0xF9), 0xA5);
}

TEST(CpuIoPage, CodeFetchedFromThePortsRunsWhatThePortsHold) {
    // PC in the I/O page: opcodes and operands come from the input ports, not from RAM.
    IoRig rig;
    SpcMachine& m = *rig.machine;
    uint8_t* in = m.input_ports();
    in[0] = 0xE8;  // MOV A,#$5A
    in[1] = 0x5A;
    in[2] = 0xEF;  // SLEEP
    put_bytes(m.ram(), 0x00F4, {0xE8, 0x77, 0x00});
    SpcRegisters r;
    r.pc = 0x00F4;
    m.set_registers(r);
    m.run_cycles(100);
    EXPECT_EQ(m.registers().a, 0x5A);
    EXPECT_TRUE(m.halted());
}

TEST(CpuIoPage, MappingTheRomInARunTakesEffectAtOnce) {
    // One run maps and unmaps the ROM by control writes, reading under it after each, then
    // jumps into it. Results go to page 3, which the boot program leaves alone.
    const uint8_t program[] = {
        0xE5, 0xC0, 0xFF,  // 0400 MOV A,!$FFC0
        0xC5, 0x00, 0x03,  // 0403 MOV !$0300,A
        0x8F, 0x80, 0xF1,  // 0406 MOV $F1,#$80: mapped
        0xE5, 0xC0, 0xFF,  // 0409 MOV A,!$FFC0
        0xC5, 0x01, 0x03,  // 040C MOV !$0301,A
        0x8F, 0x00, 0xF1,  // 040F MOV $F1,#$00: unmapped
        0xE5, 0xC0, 0xFF,  // 0412 MOV A,!$FFC0
        0xC5, 0x02, 0x03,  // 0415 MOV !$0302,A
        0x8F, 0x80, 0xF1,  // 0418 MOV $F1,#$80: mapped
        0x5F, 0xC0, 0xFF,  // 041B JMP $FFC0
    };
    // What runs at $FFC0 if RAM is fetched there instead of the ROM: MOV A,#$55 ;
    // MOV !$0303,A ; SLEEP.
    const uint8_t under_rom[] = {0xE8, 0x55, 0xC5, 0x03, 0x03, 0xEF};
    std::vector<uint8_t> image = make_snapshot(0x0400);
    for (size_t i = 0; i < sizeof program; i++) snapshot_ram(image, uint16_t(0x0400 + i)) = program[i];
    for (size_t i = 0; i < sizeof under_rom; i++)
        snapshot_ram(image, uint16_t(0xFFC0 + i)) = under_rom[i];
    snapshot_ram(image, 0xF1) = 0x00;
    IoRig rig;
    SpcMachine& m = *rig.machine;
    ASSERT_TRUE(m.load_snapshot(image.data(), image.size()));
    ASSERT_FALSE(m.bus().rom_mapped());
    m.run_cycles(3000);
    EXPECT_EQ(m.ram()[0x0300], under_rom[0]) << "unmapped: RAM";
    EXPECT_EQ(m.ram()[0x0301], kBootRom[0]) << "mapped: the ROM";
    EXPECT_EQ(m.ram()[0x0302], under_rom[0]) << "unmapped again: RAM";
    EXPECT_EQ(m.ram()[0x0303], 0x00) << "the code at $FFC0 came from the ROM";
    EXPECT_FALSE(m.halted());
    EXPECT_GE(m.registers().pc, 0xFFC0) << "the boot program runs";
}
