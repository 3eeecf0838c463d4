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

void ProgressBar::update(uint64_t done, const std::string& note) {
    if (!enabled_ || total_ == 0) return;
    const int percent = int(done * 100 / total_);
    if (percent == last_percent_ && note == last_note_) return;
    last_percent_ = percent;
    last_note_ = note;
    const int width = 40;
    const int filled = percent * width / 100;
    std::string line = "\r[";
    for (int i = 0; i < width; ++i) line += i < filled ? '#' : '.';
    char tail[16];
    std::snprintf(tail, sizeof tail, "] %3d%%", percent);
    line += tail;
    if (!note.empty()) line += "  " + note;
    drawn_width_ = line.size() - 1;
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

void ProgressBar::clear() {
    if (!enabled_ || last_percent_ < 0) return;
    std::fprintf(stderr, "\r%*s\r", int(drawn_width_), "");
    last_percent_ = -1;
}

void ProgressBar::finish() {
    if (enabled_ && last_percent_ >= 0) std::fputc('\n', stderr);
}
