// One of the three SMP timers: a prescaler stage that ticks every 2^`step_shift` cycles (128
// for the 8 kHz timers, 16 for the 64 kHz one), an 8-bit divider compared with the target, and the
// 4-bit counter the CPU reads. Caught up lazily, only when the CPU touches a timer register.
#pragma once
#include <cstdint>

struct SmpTimer {
    uint64_t next_tick = 1;  // absolute cycle of the next prescaler tick
    uint8_t step_shift = 7;
    uint16_t target = 256;  // 1..256; a written 0 means 256
    uint8_t divider = 0;
    uint8_t counter = 0;
    bool enabled = false;

    // Counts every tick at or before `now`. Ticks pass while disabled too (the prescaler keeps
    // its phase); they only reach the divider while enabled.
    void catch_up(uint64_t now) {
        if (now < next_tick) return;
        uint64_t ticks = ((now - next_tick) >> step_shift) + 1;
        next_tick += ticks << step_shift;
        if (enabled) count(ticks);
    }

    void set_target(uint8_t value) { target = value ? value : 256; }

    // The cycle of the tick that will next raise the counter, once caught up to `now`; `now`
    // itself when the counter is already non-zero, UINT64_MAX when stopped.
    uint64_t next_count(uint64_t now) {
        catch_up(now);
        if (counter) return now;
        if (!enabled) return UINT64_MAX;
        return next_tick + (uint64_t(ticks_to_match() - 1) << step_shift);
    }

private:
    // The divider is 8 bits wide: a target below the divider is only met after it wraps.
    uint32_t ticks_to_match() const { return ((target - divider - 1) & 0xFF) + 1; }

    void count(uint64_t ticks) {
        uint32_t until_match = ticks_to_match();
        if (ticks < until_match) {
            divider = uint8_t(divider + ticks);
            return;
        }
        uint64_t beyond = ticks - until_match;
        counter = uint8_t((counter + 1 + beyond / target) & 0x0F);
        divider = uint8_t(beyond % target);
    }
};
