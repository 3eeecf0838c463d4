// Long playback through the library's exported entry points: the real songs of a folder in
// turn, each started with random settings and played for a random while with the changes
// of support/playback_events.h between buffers. Every buffer is checked by the session;
// the process's resident memory is sampled and must stay flat once warmed up.
//
// Usage: soak-playback --hours H DIR [--seed N]
//   H: hours of output to render (not wall time); DIR: a folder of .spc files.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "support/fuzz_check.h"
#include "support/playback_events.h"
#include "support/player_session.h"

namespace {

class SeededChooser : public Chooser {
public:
    explicit SeededChooser(uint32_t seed) : generator_(seed) {}
    uint32_t Pick(uint32_t lo, uint32_t hi) override {
        return std::uniform_int_distribution<uint32_t>(lo, hi)(generator_);
    }

private:
    std::mt19937 generator_;
};

std::vector<std::vector<uint8_t>> ReadSongs(const std::string& folder) {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".spc") paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<std::vector<uint8_t>> songs;
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        songs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return songs;
}

// Resident set size in KiB, from the kernel's account of this process.
long ResidentKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

int Usage() {
    std::fprintf(stderr, "usage: soak-playback --hours H DIR [--seed N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    double hours = 0;
    uint32_t seed = 1;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--hours") && i + 1 < argc)
            hours = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc)
            seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 0));
        else if (argv[i][0] != '-')
            folder = argv[i];
        else
            return Usage();
    }
    if (hours <= 0 || folder.empty()) return Usage();
    const std::vector<std::vector<uint8_t>> songs = ReadSongs(folder);
    if (songs.empty()) {
        std::fprintf(stderr, "no .spc files in %s\n", folder.c_str());
        return 2;
    }

    SeededChooser choose(seed);
    const auto started = std::chrono::steady_clock::now();
    const double target_seconds = hours * 3600;
    double rendered = 0;
    uint64_t plays = 0, buffers = 0;
    long warm_kib = -1, peak_kib = 0, last_kib = 0;
    double next_report = 3600;
    while (rendered < target_seconds) {
        const std::vector<uint8_t>& song = songs[plays % songs.size()];
        PlayerSession session(RandomSettings(choose));
        session.OpenFile(song.data(), song.size());
        // A few seconds to a minute of this song, at 33 ms a buffer.
        const uint32_t count = choose.Pick(60, 1800);
        for (uint32_t b = 0; b < count; ++b) {
            session.Fill();
            PlayEvent(choose, session);
        }
        rendered += session.OutputSeconds();
        buffers += count;
        ++plays;

        last_kib = ResidentKib();
        peak_kib = std::max(peak_kib, last_kib);
        // Once every song has been played and a tenth of the run is done, every buffer
        // size and converter has been set up at least once: from here memory is flat.
        if (warm_kib < 0 && plays >= songs.size() && rendered >= target_seconds / 10)
            warm_kib = last_kib;
        if (rendered >= next_report) {
            std::printf("%.1f h rendered, %llu songs played, resident %ld KiB\n", rendered / 3600,
                        static_cast<unsigned long long>(plays), last_kib);
            std::fflush(stdout);
            next_report += 3600;
        }
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("soak: %.2f hours of output rendered in %.0f s (%.0f x real time), %llu songs "
                "played, %llu buffers checked\n",
                rendered / 3600, wall, rendered / wall, static_cast<unsigned long long>(plays),
                static_cast<unsigned long long>(buffers));
    std::printf("memory: peak %ld KiB resident; %ld KiB after warming up, %ld KiB at the end\n",
                peak_kib, warm_kib, last_kib);
    // Flat: the end within 1 MiB of the warmed-up figure.
    if (warm_kib >= 0) FUZZ_CHECK(last_kib - warm_kib <= 1024, "memory stays flat");
    return 0;
}
