// dsp-fuzz: plays random SPC images on our machine and on game-music-emu and reports every
// image whose output differs, with the first differing sample and what the program did up
// to there.
//
//   dsp-fuzz [--seed N] [--count K] [--seconds S] [--reduce] [--all-steps] [--page-zero]
//            [--steps A,B]
//
// Seeds N .. N+K-1 are tried (default 1, 100, 4 s). --reduce shrinks each diverging case
// and prints it as builder calls; --all-steps lists every step up to the difference, not
// the last twelve; --page-zero lets samples and the echo region wrap past $FFFF into page 0
// and the echo run over the directories (every register write is then a MOVW, see
// random_case.h). --steps A,B compares no longer with game-music-emu but our machine with
// itself, in the hardware's behaviour, rendered A and then B frames per call: any
// difference means the output depends on how rendering is sliced. The exit status is 1
// when any seed diverged.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_case.h"
#include "gme_reference.h"
#include "random_case.h"
#include "reduce_case.h"
#include "step_render.h"
#include "stream_compare.h"

namespace {

struct Options {
    uint32_t seed = 1;
    unsigned count = 100;
    unsigned seconds = 4;
    bool reduce = false;
    bool all_steps = false;
    bool page_zero = false;
    size_t step_a = 0, step_b = 0;  // both set: compare the two step sizes
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--seed" && has_value)
            o.seed = uint32_t(std::strtoul(argv[++i], nullptr, 0));
        else if (a == "--count" && has_value)
            o.count = unsigned(std::strtoul(argv[++i], nullptr, 0));
        else if (a == "--seconds" && has_value)
            o.seconds = unsigned(std::strtoul(argv[++i], nullptr, 0));
        else if (a == "--reduce")
            o.reduce = true;
        else if (a == "--all-steps")
            o.all_steps = true;
        else if (a == "--page-zero")
            o.page_zero = true;
        else if (a == "--steps" && has_value) {
            char* rest = nullptr;
            o.step_a = size_t(std::strtoul(argv[++i], &rest, 0));
            if (*rest != ',') return false;
            o.step_b = size_t(std::strtoul(rest + 1, nullptr, 0));
            if (!o.step_a || !o.step_b) return false;
        }
        else
            return false;
    }
    return o.seconds > 0;
}

ReferenceComparison compare(const FuzzCase& c, const Options& o) {
    const std::vector<uint8_t> image = c.build();
    const size_t frames = size_t(o.seconds) * 32000;
    if (!o.step_a) return compare_with_reference(image, frames);
    ReferenceComparison r;
    r.difference = compare_streams(render_in_steps(image, frames, o.step_a),
                                   render_in_steps(image, frames, o.step_b));
    return r;
}

// The steps around the first difference (all with `all`).
void print_steps(const FuzzCase& c, size_t frame, bool all) {
    const std::vector<uint64_t> starts = step_start_frames(c);
    size_t last = 0;
    while (last < starts.size() && starts[last] <= frame) ++last;
    const size_t first = all || last < 12 ? 0 : last - 12;
    for (size_t i = first; i < last && i < c.steps.size(); ++i)
        std::printf("    ~frame %7llu  %s\n", (unsigned long long)starts[i],
                    FuzzCase::describe(c.steps[i]).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: dsp-fuzz [--seed N] [--count K] [--seconds S] [--reduce] "
                     "[--all-steps] [--page-zero] [--steps A,B]\n");
        return 2;
    }
    unsigned diverged = 0;
    for (unsigned k = 0; k < o.count; ++k) {
        const uint32_t seed = o.seed + k;
        const FuzzCase c = random_case(seed, o.seconds, o.page_zero);
        const ReferenceComparison out = compare(c, o);
        if (!out.error.empty()) {
            std::printf("seed %u: not played: %s\n", seed, out.error.c_str());
            ++diverged;
            continue;
        }
        if (out.difference.identical) continue;
        ++diverged;
        std::printf("seed %u: %s\n", seed, out.difference.describe().c_str());
        std::printf("  steps up to there (%zu in all):\n", c.steps.size());
        print_steps(c, out.difference.first_frame, o.all_steps);
        if (o.reduce) {
            const FuzzCase small = reduce_case(c, [&](const FuzzCase& t) {
                const ReferenceComparison r = compare(t, o);
                return r.error.empty() && !r.difference.identical;
            });
            const ReferenceComparison r = compare(small, o);
            std::printf("  reduced: %s\n%s", r.difference.describe().c_str(),
                        listing(small).c_str());
        }
        std::fflush(stdout);
    }
    std::printf("%u of %u seeds diverged (%u s each)\n", diverged, o.count, o.seconds);
    return diverged ? 1 : 0;
}
