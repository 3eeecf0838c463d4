#include "random_case.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "spc_image_builder.h"

namespace {

constexpr uint8_t kKon = 0x4C, kKoff = 0x5C, kFlg = 0x6C, kEndx = 0x7C;
constexpr uint8_t kEfb = 0x0D, kPmon = 0x2D, kNon = 0x3D, kEon = 0x4D;
constexpr uint8_t kDir = 0x5D, kEsa = 0x6D, kEdl = 0x7D;
constexpr uint8_t kMvol[2] = {0x0C, 0x1C}, kEvol[2] = {0x2C, 0x3C};
// Room for the program: the builder's code limit less the longest step.
// Without page-zero cases, the top of memory is all end blocks.
constexpr unsigned kFence = 0xFF80;
constexpr size_t kCodeBudget = SpcImageBuilder::kProgramLimit - SpcImageBuilder::kProgramStart - 64;

class Generator {
public:
    Generator(uint32_t seed, unsigned seconds, bool page_zero)
        : rng_(seed), seconds_(seconds), page_zero_(page_zero) {
        c_.seed = seed;
    }

    FuzzCase run() {
        plan_memory();
        make_samples();
        make_directories();
        preset_registers();
        make_program();
        return c_;
    }

private:
    unsigned below(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(rng_); }
    unsigned between(unsigned lo, unsigned hi) { return lo + below(hi - lo + 1); }
    bool chance(unsigned percent) { return below(100) < percent; }
    uint8_t byte() { return uint8_t(below(256)); }

    // Echo: every ESA used with the longest EDL used must stay clear of the program. With
    // page_zero_ the region may wrap past $FFFF into pages 0 and 1, which the program does
    // not use but whose $F0-$FF it keeps writing, and may cover the directories, which sends
    // voices there once echo zeroes their entries. Without it the echo stays off both.
    void plan_memory() {
        const unsigned r = below(10);
        max_edl_ = r < 3 ? 0 : r < 7 ? between(1, 3) : between(1, 15);
        dir_[0] = uint8_t(between(0x30, 0xFB));
        dir_[1] = uint8_t(between(0x30, 0xFB));
        const unsigned length = std::max(max_edl_ * 0x800u, 4u);
        const unsigned top = page_zero_ ? 0x10200u : kFence;
        for (unsigned esa = 0x30; esa * 0x100 + length <= top; ++esa) {
            bool clear = true;
            for (uint8_t d : dir_)
                clear = clear && (esa * 0x100 + length <= d * 0x100u || esa >= d + 4u);
            if (clear || page_zero_) esa_choices_.push_back(uint8_t(esa));
        }
        if (esa_choices_.empty()) {  // the directories left no room: no echo region then
            max_edl_ = 0;
            esa_choices_.push_back(0xFF);
        }
        // Whatever RAM a stray pointer finds: random bytes.
        std::vector<uint8_t> noise(0x10000 - 0x3000);
        for (uint8_t& b : noise) b = byte();
        c_.data.push_back({0x3000, noise, "random bytes"});
        // A voice that runs on through memory stops here, whatever byte its block starts at.
        if (!page_zero_)
            c_.data.push_back(
                {uint16_t(kFence), std::vector<uint8_t>(0x10000 - kFence, 0x01), "end fence"});
    }

    uint8_t random_esa() { return esa_choices_[below(unsigned(esa_choices_.size()))]; }
    uint8_t random_edl() { return uint8_t(between(0, max_edl_)); }

    std::vector<uint8_t> make_brr(unsigned blocks, uint8_t last_flags) {
        std::vector<uint8_t> out;
        const bool loud = chance(70);
        for (unsigned i = 0; i < blocks; ++i) {
            const unsigned range =
                chance(85) ? (loud ? between(7, 12) : between(0, 12)) : between(13, 15);
            uint8_t header = uint8_t(range << 4 | below(4) << 2);
            if (i + 1 == blocks)
                header |= last_flags;
            else if (chance(4))
                header |= uint8_t(below(4));  // stray flags inside a sample
            out.push_back(header);
            for (int k = 0; k < 8; ++k) out.push_back(byte());
        }
        return out;
    }

    void make_samples() {
        const unsigned count = between(3, 10);
        for (unsigned i = 0; i < count; ++i) {
            const bool wraps = page_zero_ && chance(15);
            // A sample that wraps past $FFFF stays short: page 0 holds the I/O registers' image.
            const unsigned blocks = wraps || chance(20) ? between(1, 3) : between(4, 60);
            uint16_t addr;
            if (wraps)
                addr = uint16_t(between(0x10000 - 9 * 3, 0xFFFF));
            else
                addr = uint16_t(between(0x3000, (page_zero_ ? 0x10000 : kFence) - blocks * 9));
            const unsigned f = below(10);
            // A wrapping sample ends, or it would play on through page 0.
            const uint8_t last = f < 5 || wraps ? 3 : f < 8 ? 1 : f < 9 ? 2 : 0;
            uint16_t loop = addr;
            if (chance(50)) loop = uint16_t(addr + 9 * below(blocks));
            char label[64];
            std::snprintf(label, sizeof label, "sample %u: %u blocks, end flags %u, loop $%04X", i,
                          blocks, last, loop);
            c_.data.push_back({addr, make_brr(blocks, last), label});
            samples_.push_back({addr, loop});
        }
    }

    void make_directories() {
        for (int d = 0; d < 2; ++d) {
            std::vector<uint8_t> dir(0x400);
            for (unsigned e = 0; e < 256; ++e) {
                uint16_t start, loop;
                if (e < samples_.size() * 2) {
                    const auto& s = samples_[(e + d) % samples_.size()];
                    start = s.first;
                    loop = s.second;
                } else {
                    start = uint16_t(between(0x3000, 0xFFFF));
                    loop = uint16_t(between(0x3000, 0xFFFF));
                }
                dir[e * 4] = uint8_t(start);
                dir[e * 4 + 1] = uint8_t(start >> 8);
                dir[e * 4 + 2] = uint8_t(loop);
                dir[e * 4 + 3] = uint8_t(loop >> 8);
            }
            char label[32];
            std::snprintf(label, sizeof label, "directory %d", d);
            c_.data.push_back({uint16_t(dir_[d] * 0x100), dir, label});
        }
    }

    // Mostly up to `typical` in size, so that eight voices seldom clip the mix and hide a
    // difference; now and then the extremes.
    uint8_t volume(unsigned typical = 0x40) {
        const unsigned r = below(20);
        if (r == 0) return 0x80;
        if (r == 1) return 0x7F;
        const unsigned size = r < 4 ? between(0, 127) : between(0, typical);
        return chance(25) ? uint8_t(-int(size)) : uint8_t(size);
    }

    uint8_t srcn() { return chance(90) ? uint8_t(below(unsigned(samples_.size() * 2))) : byte(); }

    uint16_t pitch() {
        const unsigned r = below(10);
        if (r < 5) return uint16_t(between(0x0400, 0x1400));
        if (r < 7) return uint16_t(between(0x3000, 0x3FFF) | (chance(20) ? 0xC000 : 0));
        return uint16_t(below(0x10000));
    }

    uint8_t gain() {
        // Direct, and the four rate modes with any rate.
        return uint8_t(chance(20) ? below(0x80) : 0x80 | below(0x80));
    }

    uint8_t flg() {
        uint8_t v = uint8_t(below(32));
        if (chance(3)) v |= 0x80;
        if (chance(10)) v |= 0x40;
        if (chance(30)) v |= 0x20;
        return v;
    }

    uint8_t mask() { return chance(50) ? uint8_t(1u << below(8)) : byte(); }

    uint8_t fir() {
        if (chance(25)) return chance(50) ? 0x7F : 0x80;
        return uint8_t(int(between(0, 80)) - 40);
    }

    void preset_registers() {
        uint8_t* r = c_.regs;
        for (int v = 0; v < 8; ++v) {
            uint8_t* vr = r + v * 0x10;
            vr[0] = volume(0x20);
            vr[1] = volume(0x20);
            const uint16_t p = pitch();
            vr[2] = uint8_t(p);
            vr[3] = uint8_t(p >> 8);
            vr[4] = srcn();
            vr[5] = chance(60) ? uint8_t(0x80 | below(0x80)) : byte();
            vr[6] = byte();
            vr[7] = gain();
            vr[8] = chance(80) ? 0 : byte();
            vr[9] = chance(80) ? 0 : byte();
            vr[0x0F] = fir();
        }
        r[kMvol[0]] = volume(0x30);
        r[kMvol[1]] = volume(0x30);
        r[kEvol[0]] = volume(0x30);
        r[kEvol[1]] = volume(0x30);
        r[kKon] = chance(10) ? mask() : 0;
        r[kKoff] = chance(10) ? mask() : 0;
        r[kFlg] = chance(90) ? flg() & 0x7F
                             : flg() | 0x80;  // a snapshot taken in soft reset now and then
        r[kEndx] = chance(20) ? byte() : 0;
        r[kEfb] = volume(0x50);
        r[kPmon] = chance(30) ? byte() : 0;
        r[kNon] = chance(20) ? mask() : 0;
        r[kEon] = byte();
        r[kDir] = dir_[0];
        r[kEsa] = random_esa();
        r[kEdl] = random_edl();
    }

    void step(FuzzStep s) {
        code_ +=
            s.kind == FuzzStep::Poll || s.kind == FuzzStep::WaitTimer ? 14
            : s.kind == FuzzStep::Write || s.kind == FuzzStep::WriteWord || s.kind == FuzzStep::Poke
                ? 6
            : s.kind == FuzzStep::WaitCycles ? s.count / 2 + 1
            : s.kind == FuzzStep::Copy       ? 15 * (s.count / 255 + 1)
                                             : 9 * (s.count / 255 + 1);
        cycles_ += FuzzCase::step_cycles(s);
        c_.steps.push_back(s);
    }
    // In page-zero cases every write is a MOVW: MOV dp,#imm reads $F3 before writing it,
    // and how that read orders the DSP against the RAM byte under $F3 is the processor's
    // matter, not the DSP's.
    void write(uint8_t reg, uint8_t value) {
        const bool word = page_zero_ || chance(30);
        step({word ? FuzzStep::WriteWord : FuzzStep::Write, reg, value, 0});
    }

    // A store into a sample, a directory entry or anywhere in the data, never into the fence.
    // (A random store can still point a directory entry at page 0, rarely.)
    void poke() {
        uint16_t addr;
        const unsigned r = below(3);
        if (r == 0 && !samples_.empty())
            addr = uint16_t(samples_[below(unsigned(samples_.size()))].first + below(40));
        else if (r == 1)  // low bytes only: a zero high byte would point into page 0
            addr = uint16_t(dir_[below(2)] * 0x100 + below(0x20) * 2);
        else
            addr = uint16_t(between(0x3000, kFence - 1));
        if (addr < 0x3000 || addr >= kFence) return;
        step({FuzzStep::Poke, 0, byte(), addr});
    }

    void random_write() {
        const unsigned r = below(100);
        const uint8_t v = uint8_t(below(8) << 4);
        if (r < 14) {
            write(kKon, mask());
        } else if (r < 20) {
            const uint8_t m = mask();
            write(kKoff, m);
            if (chance(60)) write(kKoff, 0);
        } else if (r < 23) {
            // Key-on and key-off on the same sample, or key-on twice.
            const uint8_t m = mask();
            if (chance(50)) {
                write(kKoff, m);
                write(kKon, m);
                write(kKoff, 0);
            } else {
                write(kKon, m);
                step({FuzzStep::WaitCycles, 0, 0, between(2, 40)});
                write(kKon, m);
            }
        } else if (r < 30) {
            write(uint8_t(v | below(2)), volume(0x20));
        } else if (r < 38) {
            const uint16_t p = pitch();
            if (chance(70)) write(uint8_t(v | 2), uint8_t(p));
            write(uint8_t(v | 3), uint8_t(p >> 8));
        } else if (r < 42) {
            write(uint8_t(v | 4), srcn());
        } else if (r < 50) {
            const unsigned which = below(3);
            write(uint8_t(v | (5 + which)), which == 2 ? gain() : byte());
        } else if (r < 52) {
            write(uint8_t(v | (8 + below(2))), byte());  // read-only in effect
        } else if (r < 54) {
            write(uint8_t(v | (chance(50) ? 0x0A : chance(50) ? 0x0B : 0x0E)), byte());
        } else if (r < 59) {
            write(kFlg, flg());
        } else if (r < 61) {
            write(kEndx, byte());
        } else if (r < 64) {
            write(kPmon, chance(30) ? 0 : byte());
        } else if (r < 67) {
            write(kNon, chance(30) ? 0 : mask());
        } else if (r < 70) {
            write(kEon, byte());
        } else if (r < 73) {
            write(kEfb, volume(0x50));
        } else if (r < 76) {
            write(kEvol[below(2)], volume(0x30));
        } else if (r < 79) {
            write(kMvol[below(2)], volume(0x30));
        } else if (r < 84) {
            write(uint8_t(v | 0x0F), fir());
        } else if (r < 87) {
            write(kEsa, random_esa());
        } else if (r < 90) {
            write(kEdl, random_edl());
        } else if (r < 91) {
            write(kDir, dir_[below(2)]);
        } else if (r < 92) {
            // The unused register, or one of the upper 128, which take no writes but catch
            // the DSP up. Upper ones by MOVW only: MOV dp,#imm would read the register
            // first, and our processor's read of $F3 there catches the DSP up as for the
            // lower register, a read the reference does not make.
            if (chance(50))
                write(0x1D, byte());
            else
                step({FuzzStep::WriteWord, uint8_t(0x80 | byte()), byte(), 0});
        } else if (r < 95) {
            poke();
        } else if (!page_zero_) {  // the copy's MOV $F3,A reads $F3 first too
            // Read-back made audible: ENVX, OUTX or ENDX copied into a pitch or volume.
            uint8_t from = chance(30) ? kEndx : uint8_t(v | (8 + below(2)));
            if (chance(20)) from |= 0x80;  // the upper half reads the lower one
            const uint8_t to = uint8_t(below(8) << 4 | (chance(50) ? 3 : below(2)));
            step({FuzzStep::Copy, from, to, between(1, 200)});
        }
    }

    void make_program() {
        const uint64_t end = uint64_t(seconds_) * 1024000;
        const unsigned density = between(1, 10);  // how busy this song is
        while (cycles_ < end && code_ < kCodeBudget) {
            if (chance(40)) {
                if (chance(3)) {
                    // Waits as song drivers make them: on the timer, or (seldom, as the voice
                    // may never end and the program with it) on a voice's end.
                    if (chance(95))
                        step({FuzzStep::WaitTimer, 0, uint8_t(between(1, 255)), between(1, 8)});
                    else
                        step({FuzzStep::Poll, kEndx, uint8_t(1u << below(8)), 0});
                } else if (chance(100 - density * 8))
                    step({FuzzStep::WaitMs, 0, 0, chance(70) ? between(1, 30) : between(30, 300)});
                else
                    step({FuzzStep::WaitCycles, 0, 0, between(2, 70)});
            } else {
                random_write();
            }
        }
    }

    std::mt19937 rng_;
    unsigned seconds_;
    bool page_zero_;
    FuzzCase c_;
    unsigned max_edl_ = 0;
    std::vector<uint8_t> esa_choices_;
    uint8_t dir_[2] = {};
    std::vector<std::pair<uint16_t, uint16_t>> samples_;  // start, loop
    size_t code_ = 0;
    uint64_t cycles_ = 0;
};

}  // namespace

FuzzCase random_case(uint32_t seed, unsigned seconds, bool page_zero) {
    return Generator(seed, seconds, page_zero).run();
}
