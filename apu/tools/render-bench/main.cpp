// render-bench [--seconds S] [--repeat N] [--only gme|ours] FILE...: renders each file with
// game-music-emu and with our machine (the same chunking as the differential test) and
// prints per file and in total both times (the best of N runs) and the ratio ours/gme.
// With --only one side is rendered (for instruction counts under callgrind, which can
// count time_gme or time_ours alone).
#include <gme/gme.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "spc_machine.h"

namespace {

constexpr size_t kChunkFrames = 1024;

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Returns the time taken, or a negative value when the reference rejects the file.
__attribute__((noinline)) double time_gme(const std::vector<uint8_t>& image, size_t frames, std::vector<int16_t>& buf) {
    const auto start = std::chrono::steady_clock::now();
    Music_Emu* emu = nullptr;
    if (gme_open_data(image.data(), long(image.size()), &emu, 32000)) return -1;
    gme_ignore_silence(emu, 1);
    gme_set_autoload_playback_limit(emu, 0);
    gme_start_track(emu, 0);
    for (size_t done = 0; done < frames; done += kChunkFrames)
        gme_play(emu, int(kChunkFrames * 2), buf.data());
    gme_delete(emu);
    return seconds_since(start);
}

__attribute__((noinline)) double time_ours(const std::vector<uint8_t>& image, size_t frames, std::vector<int16_t>& buf) {
    const auto start = std::chrono::steady_clock::now();
    auto machine = std::make_unique<SpcMachine>();
    if (!machine->load_snapshot(image.data(), image.size())) return -1;
    for (size_t done = 0; done < frames; done += kChunkFrames)
        machine->render(buf.data(), kChunkFrames);
    return seconds_since(start);
}

// The shortest run so far, or the rejection (negative).
double keep_best(int run, double best, double time) {
    return run == 0 || time < 0 ? time : std::min(best, time);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 60;
    int repeat = 1;
    std::string only;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--repeat") && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
            only = argv[++i];
        else
            files.push_back(argv[i]);
    }
    const size_t frames = size_t(seconds * 32000);
    std::vector<int16_t> buf(kChunkFrames * 2);
    double total_gme = 0, total_ours = 0;
    std::printf("%-48s %9s %9s %7s\n", "file", "gme s", "ours s", "ratio");
    for (const std::string& path : files) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> image(std::istreambuf_iterator<char>(in), {});
        double g = 0, o = 0;
        for (int run = 0; run < repeat && g >= 0 && o >= 0; ++run) {
            if (only != "ours") g = keep_best(run, g, time_gme(image, frames, buf));
            if (only != "gme") o = keep_best(run, o, time_ours(image, frames, buf));
        }
        if (g < 0 || o < 0) continue;
        total_gme += g;
        total_ours += o;
        const char* name = std::strrchr(path.c_str(), '/');
        std::printf("%-48s %9.3f %9.3f %7.3f\n", name ? name + 1 : path.c_str(), g, o,
                    g > 0 ? o / g : 0.0);
    }
    std::printf("%-48s %9.3f %9.3f %7.3f\n", "TOTAL", total_gme, total_ours,
                total_gme > 0 ? total_ours / total_gme : 0.0);
    return 0;
}
