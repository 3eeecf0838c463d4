// Helpers shared by the processor tests: snapshots with chosen registers and bus timing helpers.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "smp_bus.h"
#include "spc_machine.h"
#include "spc_file_layout.h"
#include "spc_image_builder.h"

// A valid snapshot: signature, registers, zeroed RAM and DSP registers.
inline std::vector<uint8_t> make_snapshot(uint16_t pc, uint8_t a = 0, uint8_t x = 0, uint8_t y = 0,
                                          uint8_t psw = 0, uint8_t sp = 0xEF) {
    std::vector<uint8_t> image = blank_spc_image(pc);
    auto& header = *reinterpret_cast<SpcImageLayout*>(image.data());
    header.A = a;
    header.X = x;
    header.Y = y;
    header.Psw = psw;
    header.Sp = sp;
    return image;
}

inline uint8_t& snapshot_ram(std::vector<uint8_t>& image, uint16_t addr) {
    return image[spc_snapshot::kRam + addr];
}

inline void put_bytes(uint8_t* ram, uint16_t addr, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) ram[addr++] = b;
}

// Bus accesses that happen at a chosen absolute cycle (an access takes the cycle after the
// counter's current value).
inline void idle_until(SmpBus& bus, uint64_t cycle) {
    while (bus.cycle() < cycle) bus.idle();
}
inline uint8_t read_at(SmpBus& bus, uint16_t addr, uint64_t cycle) {
    idle_until(bus, cycle - 1);
    return bus.read(addr);
}
inline void write_at(SmpBus& bus, uint16_t addr, uint8_t value, uint64_t cycle) {
    idle_until(bus, cycle - 1);
    bus.write(addr, value);
}
