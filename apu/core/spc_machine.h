// The whole sound module: SPC700, its memory map and timers, and the S-DSP, all clocked from
// one SMP cycle counter (1.024 MHz). This is what the DLL layer and the tools drive.
//
// Time: `cycles()` counts SMP cycles since the last load (or power-on); the tick counter
// counts 64 kHz ticks of 16 of them. The DSP produces one stereo frame every 32 of its own
// cycles (32 kHz), which are SMP cycles unless a speed is set (see SmpDspClock). Running
// stops before an instruction that would end past the requested time, so the CPU may trail
// the machine's time by up to one instruction; that instruction runs on the next call.
//
// Nothing here allocates or calls virtually while running.
#pragma once
#include <cstddef>
#include <cstdint>

#include "dsp.h"
#include "spc_file_layout.h"
#include "smp_bus.h"
#include "spc700.h"

class SpcMachine {
public:
    static constexpr unsigned kCyclesPerFrame = 32;
    static constexpr unsigned kCyclesPerTick = 16;

    SpcMachine();
    SpcMachine(const SpcMachine&) = delete;
    SpcMachine& operator=(const SpcMachine&) = delete;

    // Power-on state: RAM filled with 0xFF, boot ROM mapped, PC at the reset vector.
    void power_on();

    // Restores a snapshot: registers from the header, RAM, DSP registers, the 64 bytes of extra
    // RAM, and the control/timer/port state held in RAM $F0-$FF. Clocks restart at 0.
    // Returns false (and leaves the machine unchanged) when the image is shorter than
    // kSpcImageSize or lacks the SPC signature.
    bool load_snapshot(const uint8_t* image, size_t size);

    // Advances the machine by `cycles` SMP cycles; samples produced meanwhile are discarded.
    void run_cycles(uint64_t cycles);

    // Advances by `frames` stereo frames (32 DSP cycles each), writing them interleaved L/R
    // into `stereo`. Returns the number of frames written (always `frames`).
    size_t render(int16_t* stereo, size_t frames);

    // 64 KB of sound RAM as the CPU writes it (the boot ROM overlays reads only; with reference
    // quirks on, $FFC0-$FFFF hold the ROM image while it is mapped).
    uint8_t* ram() { return bus_.ram(); }
    const uint8_t* ram() const { return bus_.ram(); }
    // The snapshot's 64 bytes of extra RAM, kept for callers; the CPU never maps them: the RAM
    // under the boot ROM is RAM $FFC0-$FFFF, as game-music-emu restores it.
    uint8_t* extra_ram() { return extra_ram_; }

    // What the CPU reads at $F4-$F7 (the other side writes these).
    uint8_t* input_ports() { return bus_.input_ports(); }
    // What the CPU last wrote to $F4-$F7.
    const uint8_t* output_ports() const { return bus_.output_ports(); }

    SpcRegisters registers() const { return cpu_.registers(); }
    void set_registers(const SpcRegisters& r) { cpu_.set_registers(r); }

    // SMP cycles the machine has been run for since the last load or power-on.
    uint64_t cycles() const { return now_; }
    // 64 kHz ticks since the last load; the pointer stays valid for the machine's life.
    uint32_t ticks() const { return ticks_; }
    const uint32_t* tick_counter() const { return &ticks_; }

    // The SMP and its timers run at `speed` (16.16, 0x10000 = the hardware's pace) against
    // the DSP from now on. Kept across loads.
    void set_speed(uint32_t speed);
    uint32_t speed() const { return bus_.dsp_clock().speed(); }

    // True once SLEEP or STOP has halted the CPU; time (timers, DSP) still advances.
    bool halted() const { return cpu_.halted(); }

    // Off (the default) is the hardware. On reproduces game-music-emu's three departures from
    // it, for bit-exact comparison: MUL YA sets Z from the whole product, the DSP sees the boot
    // ROM image at $FFC0-$FFFF while the ROM is mapped (see SmpBus), and a store to the DSP
    // data port makes no read of it first (see Spc700). Off, the DSP also sees each CPU store
    // to RAM at its own access cycles (see RamWriteLog); on, at its next catch-up, as the
    // reference's does, so output then depends on how rendering is sliced. Kept across loads.
    void set_reference_quirks(bool on);
    bool reference_quirks() const { return bus_.reference_quirks(); }

    Dsp& dsp() { return dsp_; }
    const Dsp& dsp() const { return dsp_; }
    SmpBus& bus() { return bus_; }
    Spc700& cpu() { return cpu_; }

private:
    void advance_to(uint64_t end);

    Dsp dsp_;
    SmpBus bus_;
    Spc700 cpu_;
    uint64_t now_ = 0;
    uint64_t dsp_target_ = 0;  // DSP cycle the frames asked for so far end on
    uint32_t ticks_ = 0;
    uint8_t extra_ram_[64] = {};
};
