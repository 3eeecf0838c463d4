// What the fuzz targets and the soak driver hold the code to. A broken promise stops the
// process with the promise's text, so libFuzzer keeps the input and the soak run reports
// where it stood.
#pragma once
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, what)                                               \
    do {                                                                          \
        if (!(condition)) {                                                       \
            std::fprintf(stderr, "%s:%d: broken: %s (%s)\n", __FILE__, __LINE__, \
                         what, #condition);                                       \
            std::abort();                                                         \
        }                                                                         \
    } while (0)
