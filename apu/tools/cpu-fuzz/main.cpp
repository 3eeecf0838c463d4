// cpu-fuzz: random SPC700 programs, played by our machine and by game-music-emu, compared
// sample for sample. Each program is a run of blocks of random instructions (every family
// and addressing mode, timer counters, ports, CONTROL and the other registers at $F0-$FF);
// after each block its registers and a few bytes it touched go into voice volumes, so a
// difference in what an instruction leaves, or in its timing, is heard.
//
//   cpu-fuzz [--seed N] [--count K] [--seconds S] [--blocks B] [--units U] [--reduce]
//            [--snapshot-io] [--test-register] [--no-boot-rom]
//
// Seeds N .. N+K-1 (default 1, 100; 3 s, 200 blocks of up to 30 units). For each seed that
// diverges it prints the first differing frame and the first block whose dump differs
// (the shortest prefix of blocks that still diverges), with its listing; --reduce also
// drops every block and instruction that the divergence does not need. Exit status 1 when
// any seed diverged. --snapshot-io starts from random timer, counter and CONTROL values in
// the snapshot; --test-register stores other values than $0A into TEST; --no-boot-rom never
// maps the boot ROM (to look past differences in what it reads as).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gme_reference.h"
#include "random_program.h"
#include "stream_compare.h"

namespace {

struct Options {
    uint32_t seed = 1;
    unsigned count = 100;
    unsigned seconds = 3;
    FuzzShape shape;
    bool reduce = false;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        auto number = [&] { return unsigned(std::strtoul(argv[++i], nullptr, 0)); };
        if (a == "--seed" && has_value)
            o.seed = number();
        else if (a == "--count" && has_value)
            o.count = number();
        else if (a == "--seconds" && has_value)
            o.seconds = number();
        else if (a == "--blocks" && has_value)
            o.shape.blocks = number();
        else if (a == "--units" && has_value)
            o.shape.max_units = number();
        else if (a == "--snapshot-io")
            o.shape.snapshot_io = true;
        else if (a == "--test-register")
            o.shape.test_register = true;
        else if (a == "--no-boot-rom")
            o.shape.boot_rom = false;
        else if (a == "--reduce")
            o.reduce = true;
        else
            return false;
    }
    return o.seconds > 0 && o.shape.blocks > 0 && o.shape.max_units > 0;
}

StreamDifference compare(const CpuCase& c, size_t block_count, unsigned seconds,
                         std::string& error) {
    const ReferenceComparison r =
        compare_with_reference(c.build(block_count), size_t(seconds) * 32000);
    error = r.error;
    return r.difference;
}

bool diverges(const CpuCase& c, size_t block_count, unsigned seconds) {
    std::string error;
    return !compare(c, block_count, seconds, error).identical && error.empty();
}

// Fewest leading blocks that still diverge (the whole program diverges).
size_t shortest_prefix(const CpuCase& c, unsigned seconds) {
    size_t lo = 0, hi = c.blocks.size();  // prefix lo matches, prefix hi diverges
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        (diverges(c, mid, seconds) ? hi : lo) = mid;
    }
    return hi;
}

// Drops whole blocks before the last one, then single units everywhere, keeping each drop
// after which the program still diverges.
CpuCase reduce(CpuCase c, unsigned seconds) {
    for (size_t b = c.blocks.size() - 1; b-- > 0;) {
        CpuCase t = c;
        t.blocks.erase(t.blocks.begin() + long(b));
        if (diverges(t, t.blocks.size(), seconds)) c = std::move(t);
    }
    for (size_t b = c.blocks.size(); b-- > 0;) {
        for (size_t u = c.blocks[b].units.size(); u-- > 0;) {
            CpuCase t = c;
            t.blocks[b].units.erase(t.blocks[b].units.begin() + long(u));
            if (diverges(t, t.blocks.size(), seconds)) c = std::move(t);
        }
    }
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: cpu-fuzz [--seed N] [--count K] [--seconds S] [--blocks B] [--units "
                     "U] [--reduce] [--snapshot-io] [--test-register] [--no-boot-rom]\n");
        return 2;
    }
    unsigned diverged = 0;
    for (unsigned k = 0; k < o.count; ++k) {
        const uint32_t seed = o.seed + k;
        CpuCase c = random_cpu_case(seed, o.shape);
        std::string error;
        const StreamDifference d = compare(c, c.blocks.size(), o.seconds, error);
        if (!error.empty()) {
            std::printf("seed %u: not played: %s\n", seed, error.c_str());
            ++diverged;
            continue;
        }
        if (d.identical) continue;
        ++diverged;
        std::printf("seed %u: %s\n", seed, d.describe().c_str());
        const size_t prefix = shortest_prefix(c, o.seconds);
        c.blocks.resize(prefix);
        std::printf("  first differing block: %zu\n%s", prefix - 1,
                    c.listing(prefix).substr(c.listing(prefix).rfind("    block ")).c_str());
        if (o.reduce) {
            const CpuCase small = reduce(c, o.seconds);
            const StreamDifference r = compare(small, small.blocks.size(), o.seconds, error);
            std::printf("  reduced: %s\n%s", r.describe().c_str(),
                        small.listing(small.blocks.size()).c_str());
        }
        std::fflush(stdout);
    }
    std::printf("%u of %u seeds diverged (%u s each)\n", diverged, o.count, o.seconds);
    return diverged ? 1 : 0;
}
