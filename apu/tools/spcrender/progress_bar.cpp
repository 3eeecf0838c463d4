#include "progress_bar.h"

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#define stderr_is_terminal() (_isatty(_fileno(stderr)) != 0)
#else
#include <unistd.h>
#define stderr_is_terminal() (isatty(fileno(stderr)) != 0)
#endif

ProgressBar::ProgressBar(uint64_t total) : total_(total), enabled_(stderr_is_terminal()) {}

void ProgressBar::update(uint64_t done) {
    if (!enabled_ || total_ == 0) return;
    const int percent = int(done * 100 / total_);
    if (percent == last_percent_) return;
    last_percent_ = percent;
    const int width = 40;
    const int filled = percent * width / 100;
    char bar[width + 1];
    for (int i = 0; i < width; ++i) bar[i] = i < filled ? '#' : '.';
    bar[width] = 0;
    std::fprintf(stderr, "\r[%s] %3d%%", bar, percent);
    std::fflush(stderr);
}

void ProgressBar::finish() {
    if (enabled_ && last_percent_ >= 0) std::fputc('\n', stderr);
}
