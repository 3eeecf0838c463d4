// Any text as Kestrel.ini: read over the defaults, then written and read back as the
// program does at each exit and start.
#include <algorithm>
#include <cstdint>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "settings/core/settings.h"
#include "settings/core/settings_file_text.h"
#include "support/fuzz_check.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SettingsRecord read = DefaultSettings();
    ReadSettingsText(text, read);
    // Carriage returns never count (a lone one is dropped), so without them the header
    // must appear somewhere for any line to be read.
    std::string lines = text;
    lines.erase(std::remove(lines.begin(), lines.end(), '\r'), lines.end());
    if (lines.find(kSettingsHeader) == std::string::npos) {
        const SettingsRecord defaults = DefaultSettings();
        FUZZ_CHECK(std::memcmp(&read, &defaults, sizeof read) == 0,
                   "a file without its header changes nothing");
    }

    // What one exit writes, the next start reads and the next exit writes again the same,
    // line for line, except an unsigned value above the signed range: that one no longer
    // converts and goes back to its default. From then on the file stays as it is.
    const std::string first = WriteSettingsText(read);
    SettingsRecord next = DefaultSettings();
    ReadSettingsText(first, next);
    const std::string second = WriteSettingsText(next);
    const std::vector<std::string> was = Lines(first), now = Lines(second);
    FUZZ_CHECK(was.size() == now.size(), "every exit writes the same lines");
    for (size_t i = 0; i < was.size(); ++i)
        if (was[i] != now[i])
            FUZZ_CHECK(std::stoll(was[i].substr(kSettingsPrefixLength)) > INT32_MAX,
                       "a written value reads back, unless it is beyond the signed range");
    SettingsRecord after = DefaultSettings();
    ReadSettingsText(second, after);
    FUZZ_CHECK(WriteSettingsText(after) == second, "a file written twice stays as it is");

    // A value that converts stands for itself when written in decimal.
    int32_t value = 0;
    if (ParseSettingsNumber(text, value)) {
        int32_t back = 0;
        FUZZ_CHECK(ParseSettingsNumber(std::to_string(value), back) && back == value,
                   "a converted number reads back from its decimal form");
    }
    return 0;
}
