#include "reduce_case.h"

#include <algorithm>
#include <cstdio>

namespace {

// Removes runs of `n` steps, halving n down to 1.
void drop_steps(FuzzCase& c, const std::function<bool(const FuzzCase&)>& diverges) {
    for (size_t n = c.steps.size() / 2; n >= 1; n /= 2) {
        for (size_t at = 0; at < c.steps.size();) {
            FuzzCase trial = c;
            const size_t end = std::min(at + n, trial.steps.size());
            trial.steps.erase(trial.steps.begin() + long(at), trial.steps.begin() + long(end));
            if (diverges(trial))
                c = trial;
            else
                at += n;
        }
    }
}

// Shortens waits and copies that survived.
void shorten_steps(FuzzCase& c, const std::function<bool(const FuzzCase&)>& diverges) {
    for (size_t i = 0; i < c.steps.size(); ++i) {
        FuzzStep& s = c.steps[i];
        if (s.kind != FuzzStep::WaitMs && s.kind != FuzzStep::WaitCycles &&
            s.kind != FuzzStep::Copy)
            continue;
        const unsigned floor = s.kind == FuzzStep::WaitCycles ? 2 : 1;
        while (s.count > floor) {
            FuzzCase trial = c;
            trial.steps[i].count = std::max(floor, s.count / 2);
            if (!diverges(trial)) break;
            c = trial;
        }
    }
}

// Only samples go: without the directories and the random fill, voices would play whatever
// lies in page 0, a different case from the one being reduced.
void drop_data(FuzzCase& c, const std::function<bool(const FuzzCase&)>& diverges) {
    for (size_t i = 0; i < c.data.size();) {
        if (c.data[i].label.rfind("sample", 0) != 0) {
            ++i;
            continue;
        }
        FuzzCase trial = c;
        trial.data.erase(trial.data.begin() + long(i));
        if (diverges(trial))
            c = trial;
        else
            ++i;
    }
}

void clear_presets(FuzzCase& c, const std::function<bool(const FuzzCase&)>& diverges) {
    // DIR and ESA keep the places the case was built for.
    constexpr int kDir = 0x5D, kEsa = 0x6D;
    for (int r = 0; r < 128; ++r) {
        if (c.regs[r] == 0 || r == kDir || r == kEsa) continue;
        FuzzCase trial = c;
        trial.regs[r] = 0;
        if (diverges(trial)) c = trial;
    }
}

}  // namespace

FuzzCase reduce_case(FuzzCase c, const std::function<bool(const FuzzCase&)>& diverges) {
    // Each pass can open the way for another; stop when one changes nothing.
    for (;;) {
        const size_t steps = c.steps.size(), data = c.data.size();
        drop_steps(c, diverges);
        drop_data(c, diverges);
        clear_presets(c, diverges);
        shorten_steps(c, diverges);
        std::fprintf(stderr, "reduced to %zu steps, %zu data regions\n", c.steps.size(),
                     c.data.size());
        if (c.steps.size() == steps && c.data.size() == data) return c;
    }
}
