// A one-line progress bar on stderr, drawn only when stderr is a terminal.
#pragma once
#include <cstdint>
#include <string>

class ProgressBar {
public:
    explicit ProgressBar(uint64_t total);
    // `note` follows the percentage (for example how many files are done).
    void update(uint64_t done, const std::string& note = {});
    // Blanks the line so that a message can be printed; the next update redraws it.
    void clear();
    void finish();

private:
    uint64_t total_;
    bool enabled_;
    int last_percent_ = -1;
    std::string last_note_;
    size_t drawn_width_ = 0;
};
