#include "render_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "snesapu_core.h"

namespace {

struct OptionSpec {
    const char* name;
    const char* value_name;  // null for a flag
    const char* help;
    // Applies the option; returns an error text, or null.
    const char* (*apply)(RenderOptions& o, const char* value);
};

const char* apply_seconds(RenderOptions& o, const char* value) {
    errno = 0;
    char* end = nullptr;
    const double s = std::strtod(value, &end);
    // 24 hours is far beyond any song and keeps frame counts well inside 32 bits.
    if (errno || end == value || *end || !std::isfinite(s) || s < 0 || s > 86400)
        return "--seconds needs a number of seconds from 0 to 86400";
    o.seconds = s;
    o.seconds_given = true;
    return nullptr;
}

// Reads a decimal number that must lie in [lo, hi].
bool read_number(const char* value, double lo, double hi, double& out) {
    errno = 0;
    char* end = nullptr;
    const double x = std::strtod(value, &end);
    if (errno || end == value || *end || !std::isfinite(x) || x < lo || x > hi) return false;
    out = x;
    return true;
}

// Reads a whole number (decimal, or hexadecimal after 0x) that must lie in [lo, hi].
bool read_whole(const char* value, long lo, long hi, long& out) {
    errno = 0;
    char* end = nullptr;
    const long x = std::strtol(value, &end, 0);
    if (errno || end == value || *end || x < lo || x > hi) return false;
    out = x;
    return true;
}

// Index of `value` in a null-terminated list of names, or -1.
int find_name(const char* const* names, const char* value) {
    for (int i = 0; names[i]; ++i)
        if (std::strcmp(names[i], value) == 0) return i;
    return -1;
}

// A percentage in [lo, hi] as 16.16 fixed point (100 % is 0x10000).
bool read_percent(const char* value, double lo, double hi, uint32_t& out) {
    double percent;
    if (!read_number(value, lo, hi, percent)) return false;
    out = uint32_t(std::llround(percent * 65536.0 / 100.0));
    return true;
}

template <typename T>
bool read_whole_into(const char* value, long lo, long hi, T& out) {
    long x;
    if (!read_whole(value, lo, hi, x)) return false;
    out = T(x);
    return true;
}

const char* apply_fade(RenderOptions& o, const char* value) {
    if (!read_number(value, 0, 86400, o.fade))
        return "--fade needs a number of seconds from 0 to 86400";
    o.fade_given = true;
    return nullptr;
}

const char* apply_rate(RenderOptions& o, const char* value) {
    return read_whole_into(value, SnesApu::kMinRate, SnesApu::kMaxRate, o.rate)
               ? nullptr
               : "--rate needs a whole number of Hz from 1000 to 192000";
}

const char* apply_bits(RenderOptions& o, const char* value) {
    static const char* const names[] = {"8", "16", "24", "32", "float", nullptr};
    static const int bits[] = {8, 16, 24, 32, -32};
    const int i = find_name(names, value);
    if (i < 0) return "--bits needs 8, 16, 24, 32 or float";
    o.bits = bits[i];
    return nullptr;
}

const char* apply_channels(RenderOptions& o, const char* value) {
    return read_whole_into(value, 1, 2, o.channels) ? nullptr : "--channels needs 1 or 2";
}

const char* apply_interpolation(RenderOptions& o, const char* value) {
    static const char* const names[] = {"none", "linear", "cubic", "gaussian", nullptr};
    const int i = find_name(names, value);
    if (i < 0) return "--interpolation needs none, linear, cubic or gaussian";
    o.interpolation = i;
    return nullptr;
}

const char* apply_hq(RenderOptions& o, const char*) {
    o.hq = true;
    return nullptr;
}

const char* apply_option(RenderOptions& o, const char* value) {
    // In bit order: bit 0 is "analog".
    static const char* const names[] = {"analog",       "old-adpcm", "invert-phase",
                                        "swap-stereo",  "no-echo",   "no-pitch-read",
                                        "no-pitch-mod", "no-fir",    nullptr};
    const int i = find_name(names, value);
    if (i < 0)
        return "--option needs analog, old-adpcm, invert-phase, swap-stereo, no-echo, "
               "no-pitch-read, no-pitch-mod or no-fir";
    o.option_bits |= 1u << i;
    return nullptr;
}

const char* apply_speed(RenderOptions& o, const char* value) {
    return read_percent(value, 6.25, 800, o.speed) ? nullptr
                                                   : "--speed needs a percentage from 6.25 to 800";
}

const char* apply_pitch(RenderOptions& o, const char* value) {
    return read_whole_into(value, 8000, SnesApu::kMaxPitchBase, o.pitch)
               ? nullptr
               : "--pitch needs a pitch base in Hz from 8000 to 131072 (32000 is normal)";
}

const char* apply_separation(RenderOptions& o, const char* value) {
    return read_percent(value, 0, 100, o.separation)
               ? nullptr
               : "--separation needs a percentage from 0 to 100 (50 is normal)";
}

// 0 % crosstalk is the library's 32768 and 100 % its -32768.
const char* apply_feedback(RenderOptions& o, const char* value) {
    uint32_t fraction;
    if (!read_percent(value, 0, 100, fraction))
        return "--feedback needs a percentage of echo crosstalk from 0 to 100 (0 is normal)";
    o.feedback = int32_t(32768 - fraction);
    return nullptr;
}

const char* apply_amp(RenderOptions& o, const char* value) {
    return read_percent(value, 0, 1600, o.amp) ? nullptr
                                               : "--amp needs a percentage from 0 to 1600";
}

const char* apply_mute(RenderOptions& o, const char* value) {
    return read_whole_into(value, 0, 255, o.mute)
               ? nullptr
               : "--mute needs a voice mask from 0 to 255 (bit 0 is voice 1)";
}

const char* apply_hardware(RenderOptions& o, const char*) {
    o.reference_quirks = false;
    return nullptr;
}

const char* apply_reference(RenderOptions& o, const char*) {
    o.reference_quirks = true;
    return nullptr;
}

const char* apply_raw(RenderOptions& o, const char*) {
    o.raw = true;
    return nullptr;
}

const char* apply_output_dir(RenderOptions& o, const char* value) {
    if (!*value) return "-o needs an output folder";
    o.output_dir = value;
    return nullptr;
}

const char* apply_jobs(RenderOptions& o, const char* value) {
    return read_whole_into(value, 1, 256, o.jobs) ? nullptr
                                                  : "--jobs needs a number of songs from 1 to 256";
}

const char* apply_help(RenderOptions& o, const char*) {
    o.help = true;
    return nullptr;
}

const OptionSpec kOptions[] = {
    {"--seconds", "S",
     "render exactly S seconds of the song, without fade (default: tag time plus fade)",
     apply_seconds},
    {"--fade", "S", "fade out over S seconds (the last S of --seconds, else after the tag time)",
     apply_fade},
    {"--rate", "HZ", "sample rate, 1000 to 192000 (default 32000)", apply_rate},
    {"--bits", "B", "sample format: 8, 16, 24, 32 or float (default 16)", apply_bits},
    {"--channels", "N", "1 (mono) or 2 (default 2)", apply_channels},
    {"--interpolation", "I", "none, linear, cubic or gaussian (default gaussian)",
     apply_interpolation},
    {"--hq", nullptr, "use the better rate converter", apply_hq},
    {"--option", "NAME",
     "analog, old-adpcm, invert-phase, swap-stereo, no-echo, no-pitch-read, "
     "no-pitch-mod or no-fir (repeatable)",
     apply_option},
    {"--speed", "PCT", "playback speed in percent, 6.25 to 800 (default 100)", apply_speed},
    {"--pitch", "HZ", "pitch base, 8000 to 131072 (default 32000)", apply_pitch},
    {"--separation", "PCT", "stereo separation, 0 to 100 (default 50)", apply_separation},
    {"--feedback", "PCT", "echo feedback crosstalk, 0 to 100 (default 0)", apply_feedback},
    {"--amp", "PCT", "volume in percent, 0 to 1600, clipped (default 100)", apply_amp},
    {"--mute", "MASK", "voices to mute, bit 0 = voice 1 (default 0)", apply_mute},
    {"--reference", nullptr,
     "reproduce game-music-emu's departures from the hardware (MUL YA's zero flag, what "
     "stands for the mapped boot ROM, no read before a store to the DSP data port)",
     apply_reference},
    {"--hardware", nullptr, "follow the hardware in those three corners (the default)",
     apply_hardware},
    {"--raw", nullptr, "write headerless little-endian PCM instead of WAV", apply_raw},
    {"-o", "DIR",
     "render every input (files, or folders meaning their .spc files) into DIR, each to its "
     "own name with .wav or .raw, several at once",
     apply_output_dir},
    {"--jobs", "N", "with -o: songs rendered at once (default: one per core)", apply_jobs},
    {"--help", nullptr, "show this text", apply_help},
};

const OptionSpec* find_option(const char* arg) {
    for (const OptionSpec& spec : kOptions)
        if (std::strcmp(arg, spec.name) == 0) return &spec;
    return nullptr;
}

}  // namespace

bool parse_render_options(int argc, char** argv, RenderOptions& options, std::string& error) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--") == 0) {
            for (++i; i < argc; ++i) positional.push_back(argv[i]);
            break;
        }
        if (arg[0] != '-' || arg[1] == 0) {
            positional.push_back(arg);
            continue;
        }
        const OptionSpec* spec = find_option(arg);
        if (!spec) {
            error = std::string("unknown option ") + arg;
            return false;
        }
        const char* value = nullptr;
        if (spec->value_name) {
            if (i + 1 >= argc) {
                error = std::string(spec->name) + " needs a value";
                return false;
            }
            value = argv[++i];
        }
        if (const char* problem = spec->apply(options, value)) {
            error = problem;
            return false;
        }
    }
    if (options.help) return true;
    if (options.fade_given && options.seconds_given && options.fade > options.seconds) {
        error = "--fade needs a number of seconds from 0 to the --seconds given";
        return false;
    }
    if (!options.output_dir.empty()) {
        if (positional.empty()) {
            error = "expected input SPC files or folders after -o";
            return false;
        }
        options.inputs = positional;
        return true;
    }
    if (positional.size() != 2) {
        error = "expected an input SPC file and an output file";
        return false;
    }
    options.input = positional[0];
    options.output = positional[1];
    return true;
}

std::string render_usage() {
    std::string text =
        "usage: spcrender [options] IN.spc OUT.wav\n"
        "       spcrender [options] -o DIR IN...\n"
        "Renders at 32000 Hz, 16-bit stereo, Gaussian interpolation unless told.\n";
    for (const OptionSpec& spec : kOptions) {
        std::string left = std::string("  ") + spec.name;
        if (spec.value_name) left += std::string(" ") + spec.value_name;
        left.resize(left.size() < 18 ? 18 : left.size() + 1, ' ');
        text += left + spec.help + "\n";
    }
    return text;
}
