#include "fuzz_case.h"

#include <cstdio>

#include "spc_image_builder.h"

std::vector<uint8_t> FuzzCase::build() const {
    SpcImageBuilder b;
    for (const FuzzData& d : data) b.put(d.addr, d.bytes);
    for (int r = 0; r < 128; ++r) b.preset(uint8_t(r), regs[r]);
    for (const FuzzStep& s : steps) {
        switch (s.kind) {
        case FuzzStep::Write: b.write(s.reg, s.value); break;
        case FuzzStep::WriteWord: b.write_word(s.reg, s.value); break;
        case FuzzStep::WaitMs: b.wait_ms(s.count); break;
        case FuzzStep::WaitCycles: b.wait_cycles(s.count); break;
        case FuzzStep::Copy: b.copy_loop(s.reg, s.value, s.count); break;
        case FuzzStep::Poke: b.poke(uint16_t(s.count), s.value); break;
        case FuzzStep::Poll: b.poll_until_set(s.reg, s.value); break;
        case FuzzStep::WaitTimer: b.wait_timer0(s.value, uint8_t(s.count)); break;
        }
    }
    return b.build();
}

uint64_t FuzzCase::step_cycles(const FuzzStep& s) {
    switch (s.kind) {
    case FuzzStep::Write: return 10;
    case FuzzStep::WriteWord: return 9;
    case FuzzStep::WaitMs: return 1026ull * s.count;
    case FuzzStep::WaitCycles: return s.count;
    case FuzzStep::Copy: return 23ull * s.count + 2 * (s.count / 255 + 1);
    case FuzzStep::Poke: return 7;
    case FuzzStep::Poll: return 32;  // unknown: as long as the DSP takes
    case FuzzStep::WaitTimer: return 128ull * (s.value ? s.value : 256) * s.count;
    }
    return 0;
}

namespace {

const char* register_name(uint8_t reg) {
    static const char* const voice[16] = {"VOLL",  "VOLR",  "PITCHL", "PITCHH", "SRCN", "ADSR1",
                                          "ADSR2", "GAIN",  "ENVX",   "OUTX",   "$xA",  "$xB",
                                          nullptr, nullptr, "$xE",    "FIR"};
    static const char* const column_c[8] = {"MVOLL", "MVOLR", "EVOLL", "EVOLR",
                                            "KON",   "KOFF",  "FLG",   "ENDX"};
    static const char* const column_d[8] = {"EFB", "$1D", "PMON", "NON",
                                            "EON", "DIR", "ESA",  "EDL"};
    const int low = reg & 0x0F, row = (reg >> 4) & 7;
    if (low == 0x0C) return column_c[row];
    if (low == 0x0D) return column_d[row];
    return voice[low];
}

}  // namespace

std::string FuzzCase::describe(const FuzzStep& s) {
    char text[96];
    switch (s.kind) {
    case FuzzStep::Write:
    case FuzzStep::WriteWord: {
        const char* how = s.kind == FuzzStep::Write ? "write" : "write (MOVW)";
        const int low = s.reg & 0x0F;
        if (low == 0x0C || low == 0x0D)
            std::snprintf(text, sizeof text, "%s %s ($%02X) = $%02X", how, register_name(s.reg),
                          s.reg, s.value);
        else
            std::snprintf(text, sizeof text, "%s V%d %s ($%02X) = $%02X", how, s.reg >> 4,
                          register_name(s.reg), s.reg, s.value);
        break;
    }
    case FuzzStep::WaitMs: std::snprintf(text, sizeof text, "wait %u ms", s.count); break;
    case FuzzStep::WaitCycles: std::snprintf(text, sizeof text, "wait %u cycles", s.count); break;
    case FuzzStep::Copy:
        std::snprintf(text, sizeof text, "copy $%02X to $%02X %u times", s.reg, s.value, s.count);
        break;
    case FuzzStep::Poke:
        std::snprintf(text, sizeof text, "store $%02X at $%04X", s.value, s.count);
        break;
    case FuzzStep::Poll:
        std::snprintf(text, sizeof text, "read $%02X until a bit of $%02X is set", s.reg, s.value);
        break;
    case FuzzStep::WaitTimer:
        std::snprintf(text, sizeof text, "wait %u ticks of timer 0 (target %u)", s.count, s.value);
        break;
    }
    return text;
}

std::vector<uint64_t> step_start_frames(const FuzzCase& c) {
    std::vector<uint64_t> frames;
    uint64_t cycle = 0;
    for (const FuzzStep& s : c.steps) {
        frames.push_back(cycle / 32);
        cycle += FuzzCase::step_cycles(s);
    }
    return frames;
}

std::string listing(const FuzzCase& c) {
    std::string out;
    char line[128];
    for (const FuzzData& d : c.data) {
        std::snprintf(line, sizeof line, "// data $%04X, %zu bytes: %s\n", d.addr, d.bytes.size(),
                      d.label.c_str());
        out += line;
    }
    for (int r = 0; r < 128; ++r) {
        if (c.regs[r] == 0) continue;
        std::snprintf(line, sizeof line, ".preset(0x%02X, 0x%02X)  // %s\n", r, c.regs[r],
                      register_name(uint8_t(r)) ? register_name(uint8_t(r)) : "?");
        out += line;
    }
    const std::vector<uint64_t> frames = step_start_frames(c);
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const FuzzStep& s = c.steps[i];
        switch (s.kind) {
        case FuzzStep::Write:
            std::snprintf(line, sizeof line, ".write(0x%02X, 0x%02X)", s.reg, s.value);
            break;
        case FuzzStep::WriteWord:
            std::snprintf(line, sizeof line, ".write_word(0x%02X, 0x%02X)", s.reg, s.value);
            break;
        case FuzzStep::WaitMs: std::snprintf(line, sizeof line, ".wait_ms(%u)", s.count); break;
        case FuzzStep::WaitCycles:
            std::snprintf(line, sizeof line, ".wait_cycles(%u)", s.count);
            break;
        case FuzzStep::Copy:
            std::snprintf(line, sizeof line, ".copy_loop(0x%02X, 0x%02X, %u)", s.reg, s.value,
                          s.count);
            break;
        case FuzzStep::Poke:
            std::snprintf(line, sizeof line, ".poke(0x%04X, 0x%02X)", s.count, s.value);
            break;
        case FuzzStep::Poll:
            std::snprintf(line, sizeof line, ".poll_until_set(0x%02X, 0x%02X)", s.reg, s.value);
            break;
        case FuzzStep::WaitTimer:
            std::snprintf(line, sizeof line, ".wait_timer0(0x%02X, %u)", s.value, s.count);
            break;
        }
        out += line;
        std::snprintf(line, sizeof line, "  // ~frame %llu: %s\n", (unsigned long long)frames[i],
                      FuzzCase::describe(s).c_str());
        out += line;
    }
    return out;
}
