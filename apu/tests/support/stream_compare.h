// Compares two interleaved stereo int16 streams and says where and how badly they differ.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct StreamDifference {
    bool identical = true;
    size_t first_frame = 0;  // first frame with a differing sample
    int channel = 0;         // 0 left, 1 right
    int expected = 0;
    int actual = 0;
    double snr_db = 0;  // of the actual stream against the expected one, from first_frame on

    std::string describe() const;
};

// Compares the first min(expected, actual) frames; a length difference alone is not reported.
StreamDifference compare_streams(const std::vector<int16_t>& expected,
                                 const std::vector<int16_t>& actual);
