// Command-line options of spcrender, parsed through a table so that new output options are
// one entry each.
#pragma once
#include <string>
#include <vector>

#include <cstdint>

struct RenderOptions {
    bool seconds_given = false;
    double seconds = 0;  // exact length, no fade unless --fade, when given
    bool fade_given = false;
    double fade = 0;  // seconds of fade: the last ones of --seconds, else after the tag time

    // Output format and library settings, in the library's own units.
    uint32_t rate = 32000;
    int bits = 16;  // 8, 16, 24, 32, or -32 for float
    int channels = 2;
    int interpolation = 3;
    bool hq = false;
    uint32_t option_bits = 0;
    uint32_t speed = 0x10000;  // 16.16
    uint32_t pitch = 32000;    // pitch base
    uint32_t separation = 0x8000;
    int32_t feedback = 32768;  // echo feedback crosstalk
    uint32_t amp = 0x10000;    // 16.16
    uint32_t mute = 0;         // bit v mutes voice v

    bool reference_quirks = false;  // game-music-emu's departures from the hardware
    bool raw = false;              // headerless little-endian PCM instead of WAV
    bool help = false;
    // IN OUT: one song to one file.
    std::string input;
    std::string output;
    // -o DIR IN...: every input (a file, or a folder's .spc files) to a file of its own
    // name in DIR, `jobs` songs at a time (0: one per core).
    std::string output_dir;
    std::vector<std::string> inputs;
    unsigned jobs = 0;
};

// Parses argv[1..]; on failure returns false with a one-line reason in `error`.
bool parse_render_options(int argc, char** argv, RenderOptions& options, std::string& error);

// The usage text, listing every option of the table.
std::string render_usage();
