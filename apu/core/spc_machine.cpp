#include "spc_machine.h"

#include <cstring>

#include "boot_rom.h"
#include "dsp_registers.h"
#include "spc_file_layout.h"

namespace {
// With echo writes enabled, the echo buffer is filled with 0xFF before play starts, as
// game-music-emu does: dumps often hold stale echo data there.
void clear_echo_buffer(uint8_t* ram, const uint8_t* dsp_regs) {
    if (dsp_regs[dsp_reg::kFlg] & dsp_reg::kFlgEchoOff) return;
    size_t start = size_t(dsp_regs[dsp_reg::kEsa]) << 8;
    size_t end = start + size_t(dsp_regs[dsp_reg::kEdl] & 0x0F) * 0x800;
    if (end > 0x10000) end = 0x10000;
    std::memset(ram + start, 0xFF, end - start);
}

bool looks_like_snapshot(const uint8_t* image, size_t size) {
    return image && size >= kSpcImageSize &&
           std::memcmp(image, kSpcSignature, kSpcSignatureWordsLength) == 0;
}
}  // namespace

SpcMachine::SpcMachine() : cpu_(bus_) {
    dsp_.attach_ram(bus_.ram());
    dsp_.attach_ram_log(bus_.ram_write_log());
    bus_.attach_dsp(&dsp_);
    power_on();
}

void SpcMachine::power_on() {
    std::memset(bus_.ram(), 0xFF, 0x10000);
    std::memset(extra_ram_, 0, sizeof extra_ram_);
    bus_.power_on();
    SpcRegisters regs;
    regs.pc = uint16_t(kBootRom[0x3E] | kBootRom[0x3F] << 8);
    cpu_.set_registers(regs);
    cpu_.set_halted(false);
    dsp_.power_on();
    bus_.sync_echo_ring();
    now_ = 0;
    dsp_target_ = 0;
    ticks_ = 0;
}

bool SpcMachine::load_snapshot(const uint8_t* image, size_t size) {
    namespace s = spc_snapshot;
    if (!looks_like_snapshot(image, size)) return false;
    SpcRegisters regs;
    regs.pc = uint16_t(image[s::kPcLow] | image[s::kPcHigh] << 8);
    regs.a = image[s::kA];
    regs.x = image[s::kX];
    regs.y = image[s::kY];
    regs.psw = image[s::kPsw];
    regs.sp = image[s::kSp];
    cpu_.set_registers(regs);
    cpu_.set_halted(false);

    uint8_t* ram = bus_.ram();
    std::memcpy(ram, image + s::kRam, 0x10000);
    std::memcpy(extra_ram_, image + s::kExtraRam, sizeof extra_ram_);
    bus_.restore_io_from_ram();
    dsp_.load_registers(image + s::kDspRegisters, 0);
    bus_.sync_echo_ring();
    clear_echo_buffer(ram, image + s::kDspRegisters);
    now_ = 0;
    dsp_target_ = 0;
    ticks_ = 0;
    return true;
}

void SpcMachine::set_reference_quirks(bool on) {
    cpu_.set_reference_quirks(on);
    bus_.set_reference_quirks(on);
    // The hardware's DSP sees each CPU store at its own cycle; the reference's, at catch-up.
    dsp_.attach_ram_log(bus_.ram_write_log());
    bus_.sync_echo_ring();
}

void SpcMachine::set_speed(uint32_t speed) {
    bus_.dsp_clock().set_speed(speed, bus_.cycle());
}

void SpcMachine::advance_to(uint64_t end) {
    cpu_.run_until(end);
    // The DSP catches up to where the processor stopped (it may trail `end` by part of an
    // instruction), as the reference does; the rest follows with the next accesses.
    dsp_.run_until(bus_.dsp_clock().to_dsp(bus_.cycle()));
    now_ = end;
    ticks_ = uint32_t(now_ / kCyclesPerTick);
}

void SpcMachine::run_cycles(uint64_t cycles) {
    dsp_.set_output(nullptr, 0);
    advance_to(now_ + cycles);
    dsp_target_ = bus_.dsp_clock().to_dsp(now_);
}

size_t SpcMachine::render(int16_t* stereo, size_t frames) {
    dsp_.set_output(stereo, frames);
    dsp_target_ += uint64_t(frames) * kCyclesPerFrame;
    const uint64_t end = bus_.dsp_clock().to_smp(dsp_target_);
    advance_to(end > now_ ? end : now_);
    // With the SMP slowed down, one trailing instruction is worth more DSP time than the
    // frames queued ahead cover; the DSP then runs on by itself.
    while (dsp_.frames_written() < frames) dsp_.run_next_sample();
    return dsp_.frames_written();
}
