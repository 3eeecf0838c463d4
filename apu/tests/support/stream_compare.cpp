#include "stream_compare.h"

#include <cmath>
#include <cstdio>

std::string StreamDifference::describe() const {
    if (identical) return "identical";
    char text[160];
    std::snprintf(
        text, sizeof text,
        "first differing sample: frame %zu (%s), expected %d, got %d; SNR of the rest %.1f dB",
        first_frame, channel ? "right" : "left", expected, actual, snr_db);
    return text;
}

StreamDifference compare_streams(const std::vector<int16_t>& expected,
                                 const std::vector<int16_t>& actual) {
    StreamDifference d;
    const size_t n = expected.size() < actual.size() ? expected.size() : actual.size();
    size_t i = 0;
    while (i < n && expected[i] == actual[i]) ++i;
    if (i == n) return d;
    d.identical = false;
    d.first_frame = i / 2;
    d.channel = static_cast<int>(i % 2);
    d.expected = expected[i];
    d.actual = actual[i];
    double signal = 0, noise = 0;
    for (size_t k = i - i % 2; k < n; ++k) {
        const double e = expected[k];
        const double diff = e - actual[k];
        signal += e * e;
        noise += diff * diff;
    }
    d.snr_db = noise > 0 ? 10.0 * std::log10((signal > 0 ? signal : 1.0) / noise) : INFINITY;
    return d;
}
