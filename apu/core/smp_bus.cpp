#include "smp_bus.h"

#include <cstring>

#include "boot_rom.h"
#include "dsp.h"

namespace {
// Prescaler periods in SMP cycles, as powers of two: 128 (8 kHz) for timers 0 and 1, 16
// (64 kHz) for timer 2.
constexpr uint8_t kTimerStepShifts[3] = {7, 7, 4};

enum Reg : unsigned {
    kTest = 0x0,
    kControl = 0x1,
    kDspAddr = 0x2,
    kDspData = 0x3,
    kPort0 = 0x4,
    kAux0 = 0x8,
    kAux1 = 0x9,
    kTarget0 = 0xA,
    kCounter0 = 0xD,
};
}  // namespace

SmpBus::SmpBus() {
    std::memset(ram_, 0, sizeof ram_);
    update_line_classes();
    for (int i = 0; i < 3; i++) timers_[i].step_shift = kTimerStepShifts[i];
}

void SmpBus::set_flat(bool flat, BusTrace* trace) {
    flat_ = flat;
    trace_ = flat ? trace : nullptr;
    update_ranges();
}

void SmpBus::update_ranges() {
    // With the reference's quirks the RAM holds the ROM image while it is mapped, so reads
    // there are plain RAM reads.
    rom_from_ = rom_mapped_ && !flat_ && !quirks_ ? kBootRomBase : 0x10000;
    read_slow_from_ = trace_ ? 0 : rom_from_;
    const bool logs = !quirks_ && !flat_;
    if (logs != logs_stores_) ram_log_.clear();
    logs_stores_ = logs;
    write_slow_from_ = trace_ ? 0 : rom_mapped_ && !flat_ && quirks_ ? kBootRomBase : 0x10000;
    update_line_classes();
}

void SmpBus::map_rom(bool mapped) {
    if (quirks_ && mapped != rom_mapped_) swap_under_rom(mapped);
    rom_mapped_ = mapped;
    update_ranges();
}

void SmpBus::swap_under_rom(bool mapped) {
    uint8_t* top = ram_ + kBootRomBase;
    if (mapped) {
        std::memcpy(under_rom_, top, sizeof under_rom_);
        std::memcpy(top, quirk_image_, sizeof under_rom_);
    } else {
        std::memcpy(top, under_rom_, sizeof under_rom_);
    }
}

void SmpBus::set_reference_quirks(bool on) {
    if (on == quirks_) return;
    if (rom_mapped_) swap_under_rom(on);
    quirks_ = on;
    update_ranges();
}

void SmpBus::power_on() {
    ram_log_.clear();
    quirk_image_ = kBootRom;  // not yet a song: the boot program runs as it is
    cycle_ = 0;
    dsp_clock_.restart();
    dsp_addr_ = 0;
    std::memset(in_ports_, 0, sizeof in_ports_);
    std::memset(out_ports_, 0, sizeof out_ports_);
    for (int i = 0; i < 3; i++) {
        SmpTimer& t = timers_[i];
        t = SmpTimer();
        t.step_shift = kTimerStepShifts[i];
        t.counter = 0x0F;
    }
    rom_mapped_ = false;  // RAM was just filled: nothing is saved under the ROM yet
    map_rom(true);
}

void SmpBus::restore_io_from_ram() {
    const uint8_t* io = ram_ + 0xF0;
    cycle_ = 0;
    ram_log_.clear();
    dsp_clock_.restart();
    dsp_addr_ = io[kDspAddr];
    for (int i = 0; i < 4; i++) {
        in_ports_[i] = io[kPort0 + i];
        out_ports_[i] = io[kPort0 + i];
    }
    for (int i = 0; i < 3; i++) {
        SmpTimer& t = timers_[i];
        t = SmpTimer();
        t.step_shift = kTimerStepShifts[i];
        t.set_target(io[kTarget0 + i]);
        t.counter = io[kCounter0 + i] & 0x0F;
        t.enabled = (io[kControl] >> i) & 1;
    }
    rom_mapped_ = false;                 // RAM was just loaded: nothing is saved under the ROM yet
    quirk_image_ = kReferenceBootImage;  // a song as the reference plays it
    map_rom(io[kControl] & 0x80);
}

void SmpBus::make_room_in_log(uint64_t dsp_cycle) {
    // The DSP drops the stores it no longer needs as it catches up.
    if (dsp_) dsp_->run_until(dsp_cycle - 1);
    if (ram_log_.full()) ram_log_.clear();  // no DSP reads through it
}

void SmpBus::record(uint16_t addr, uint8_t value, BusEvent::Kind kind) {
    if (trace_->count < BusTrace::kCapacity)
        trace_->events[trace_->count] = BusEvent{addr, value, kind};
    trace_->count++;
}

SPC_HOT uint8_t SmpBus::read_io(unsigned reg) {
    switch (reg) {
    case kDspAddr: return dsp_addr_;
    case kDspData: return dsp_value_at(dsp_addr_ & 0x7F, cycle_);
    case kPort0:
    case kPort0 + 1:
    case kPort0 + 2:
    case kPort0 + 3: return in_ports_[reg - kPort0];
    case kAux0:
    case kAux1: return ram_[0xF0 + reg];
    case kCounter0:
    case kCounter0 + 1:
    case kCounter0 + 2: {
        // Reading a counter hands out its value and restarts it from 0.
        SmpTimer& t = timers_[reg - kCounter0];
        t.catch_up(cycle_);
        uint8_t value = t.counter;
        t.counter = 0;
        return value;
    }
    default:
        // Test, control and the targets are write-only and read back as 0.
        return 0;
    }
}

uint8_t SmpBus::dsp_value_at(uint8_t reg, uint64_t cycle) {
    return dsp_ ? dsp_->read(reg, dsp_clock_.to_dsp(cycle)) : 0;
}

bool SmpBus::dsp_data_read_changes_nothing() const {
    return dsp_ && logs_stores_ && dsp_->reads_as_held(dsp_addr_ & 0x7F);
}

bool SmpBus::dsp_ready_for(uint8_t reg, uint64_t cycle) {
    return !dsp_ || dsp_->ready_for(reg, dsp_clock_.to_dsp(cycle));
}

bool SmpBus::dsp_write_changes_nothing(uint8_t addr, uint8_t value) const {
    // Writes above $7F are dropped.
    return !dsp_ || addr >= 0x80 || Dsp::changes_nothing(addr, value, dsp_->registers()[addr]);
}

void SmpBus::sync_echo_ring() {
    const bool logged = dsp_ && logs_stores_;
    if ((logged ? dsp_->echo_ring_start() : 0u) != ring_start_ ||
        (logged ? dsp_->echo_ring_size() : 0u) != ring_size_)
        update_line_classes();
}

void SmpBus::update_line_classes() {
    ring_start_ = dsp_ && logs_stores_ ? dsp_->echo_ring_start() : 0;
    ring_size_ = dsp_ && logs_stores_ ? dsp_->echo_ring_size() : 0;
    ++limit_changes_;
    uint8_t* lines = ram_ + 0x10000;
    std::memset(lines, 0, kLines);
    if (ring_size_) {
        // One or two runs of lines, when the ring wraps past $FFFF.
        const uint32_t first = ring_start_ >> kLineShift;
        const uint32_t end = ((ring_start_ + ring_size_ - 1) >> kLineShift) + 1;
        const uint32_t wrapped = end > kLines ? end - kLines : 0;
        std::memset(lines + first, kReadSlow | kRingLine, (end < kLines ? end : kLines) - first);
        std::memset(lines, kReadSlow | kRingLine, wrapped < first ? wrapped : first);
    }
    lines[0xF0 >> kLineShift] |= kReadSlow | kWriteSlow;
    for (uint32_t addr = rom_from_; addr < 0x10000; addr += 1u << kLineShift)
        lines[addr >> kLineShift] |= kReadSlow;
    // With the reference's quirks, stores under the mapped ROM go to the RAM saved aside.
    if (!flat_ && quirks_ && rom_mapped_)
        for (uint32_t addr = kBootRomBase; addr < 0x10000; addr += 1u << kLineShift)
            lines[addr >> kLineShift] |= kWriteSlow;
}

SPC_HOT void SmpBus::write_io(unsigned reg, uint8_t value) {
    switch (reg) {
    case kControl: write_control(value); break;
    case kDspAddr: dsp_addr_ = value; break;
    case kDspData:
        // Above $7F the write changes nothing, but it still brings the DSP up to its time.
        if (dsp_) {
            dsp_->write(dsp_addr_, value, dsp_clock_.to_dsp(cycle_));
            sync_echo_ring();
        }
        break;
    case kPort0:
    case kPort0 + 1:
    case kPort0 + 2:
    case kPort0 + 3: out_ports_[reg - kPort0] = value; break;
    case kTarget0:
    case kTarget0 + 1:
    case kTarget0 + 2: {
        SmpTimer& t = timers_[reg - kTarget0];
        uint16_t target = value ? value : 256;
        if (t.target != target) {
            t.catch_up(cycle_);
            t.target = target;
        }
        break;
    }
    default:
        // The test register is not emulated; counters are read-only (the dummy read that
        // precedes most writes is what clears them); $F8/$F9 are plain RAM.
        break;
    }
}

void SmpBus::write_control(uint8_t value) {
    if (value & 0x10) in_ports_[0] = in_ports_[1] = 0;
    if (value & 0x20) in_ports_[2] = in_ports_[3] = 0;
    for (int i = 0; i < 3; i++) {
        SmpTimer& t = timers_[i];
        bool enable = (value >> i) & 1;
        if (t.enabled == enable) continue;
        t.catch_up(cycle_);
        t.enabled = enable;
        // Starting a timer restarts its divider and counter.
        if (enable) {
            t.divider = 0;
            t.counter = 0;
        }
    }
    // Drivers rewrite the control register as it is on every tick.
    if (bool(value & 0x80) != rom_mapped_) map_rom(value & 0x80);
}

uint8_t SmpBus::read_slow(uint16_t addr) {
    if (flat_) {
        uint8_t value = ram_[addr];
        if (trace_) record(addr, value, BusEvent::Read);
        return value;
    }
    if (in_io_page(addr)) return read_io(addr & 0x0F);
    if (addr >= rom_from_) return kBootRom[addr - kBootRomBase];
    // The processor's other slow reads (see line_classes).
    if (in_echo_ring(addr)) return dsp_->read_echo_ring(addr, dsp_clock_.to_dsp(cycle_));
    return ram_[addr];
}

void SmpBus::write_slow(uint16_t addr, uint8_t value) {
    if (addr >= kBootRomBase && !flat_) {  // under the mapped ROM, with quirks on
        under_rom_[addr - kBootRomBase] = value;
        return;
    }
    if (logs_stores_) log_store(cycle_, addr, value);
    ram_[addr] = value;
    if (flat_) {
        if (trace_) record(addr, value, BusEvent::Write);
        return;
    }
    write_io(addr & 0x0F, value);
}
