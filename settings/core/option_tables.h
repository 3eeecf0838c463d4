// The option groups of the Options menu as constant tables. Each radio group pairs a menu
// id, its caption and the value the item stores in its Settings field; the menu checks the
// row whose value equals the field. Ids are consecutive inside a group and every group owns
// one block of ten ids (sample rate, speed and volume own two), so that id / 10 * 10 names
// the group and the id minus the group's first id indexes its table.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

struct OptionRow {
    uint32_t id;
    const char* caption;
    int32_t value;
};

// "(HQ)" rows differ from the plain ones by the calculation mode only.
struct SampleWidthRow {
    uint32_t id;
    const char* caption;
    int32_t bit;   // Settings.BIT
    uint32_t cal;  // Settings.CAL
};

// Speed and volume offer the same 16.16 fixed-point ladder under their own ids and captions.
struct SpeedVolumeRow {
    uint32_t speedId;
    const char* speedCaption;
    uint32_t volumeId;
    const char* volumeCaption;
    uint32_t value;
};

// An independent check item that owns one bit of a mask.
struct BitRow {
    uint32_t id;
    const char* caption;
    uint32_t bit;
};

// Settings.CHANNEL
inline constexpr std::array<OptionRow, 2> kChannelRows = {{
    {200, "&1 mono", 1},
    {201, "&2 stereo", 2},
}};

// Settings.BIT and Settings.CAL
inline constexpr std::array<SampleWidthRow, 7> kSampleWidthRows = {{
    {210, "&8 bit", 1, 1},
    {211, "&16 bit", 2, 1},
    {212, "&16 bit (HQ)", 2, 3},
    {213, "&24 bit", 3, 1},
    {214, "&24 bit (HQ)", 3, 3},
    {215, "&32 bit", 4, 1},
    {216, "&32 bit (HQ)", 4, 3},
}};

// Settings.RATE
inline constexpr std::array<OptionRow, 14> kRateRows = {{
    {220, "&8,000 Hz", 8000},
    {221, "&11,025 Hz", 11025},
    {222, "&12,000 Hz", 12000},
    {223, "&16,000 Hz", 16000},
    {224, "&22,050 Hz", 22050},
    {225, "&24,000 Hz", 24000},
    {226, "&32,000 Hz", 32000},
    {227, "&40,000 Hz", 40000},
    {228, "&44,100 Hz", 44100},
    {229, "&48,000 Hz", 48000},
    {230, "&64,000 Hz", 64000},
    {231, "&80,000 Hz", 80000},
    {232, "&88,200 Hz", 88200},
    {233, "&96,000 Hz", 96000},
}};

// Settings.INTER
inline constexpr std::array<OptionRow, 4> kInterpolationRows = {{
    {300, "&No", 0},
    {301, "&Linear", 1},
    {302, "&Cubic", 2},
    {303, "&Gaussian", 3},
}};

// Settings.PITCH; the same submenu holds the sync check item after a separator.
inline constexpr std::array<OptionRow, 3> kPitchRows = {{
    {310, "&Normal", 32000},
    {311, "Old Sound &Blaster Card", 32458},
    {312, "Old &ZSNES", 32768},
}};

// Settings.SEPARATE; only meaningful in stereo.
inline constexpr std::array<OptionRow, 9> kSeparationRows = {{
    {320, "&0 % - no", 0},
    {321, "&12.5 %", 8192},
    {322, "&25 %", 16384},
    {323, "&37.5 %", 24576},
    {324, "&50 % - normal", 32768},
    {325, "&62.5 %", 40960},
    {326, "&75 %", 49152},
    {327, "&87.5 %", 57344},
    {328, "&100 % - full", 65536},
}};

// Settings.FEEDBACK: the value falls while the crosstalk rises; only meaningful in stereo.
inline constexpr std::array<OptionRow, 9> kFeedbackRows = {{
    {330, "&0 % - normal", 32768},
    {331, "&12.5 %", 24576},
    {332, "&25 %", 16384},
    {333, "&37.5 %", 8192},
    {334, "&50 % - middle", 0},
    {335, "&62.5 %", -8192},
    {336, "&75 %", -16384},
    {337, "&87.5 %", -24576},
    {338, "&100 % - full", -32768},
}};

// Settings.SPEED and Settings.AMP. 33.3 % and 66.7 % are 0.333 and 0.667 of 65536
// truncated, not exact thirds.
inline constexpr std::array<SpeedVolumeRow, 11> kSpeedVolumeRows = {{
    {340, "&25 % slow", 360, "&25 % - min", 0x4000},
    {341, "&33.3 %", 361, "&33.3 %", 0x553F},
    {342, "&50 %", 362, "&50 %", 0x8000},
    {343, "&66.7 %", 363, "&66.7 %", 0xAAC0},
    {344, "&80 %", 364, "&80 %", 0xCCCC},
    {345, "&100 % - normal", 365, "&100 % - normal", 0x10000},
    {346, "&125 %", 366, "&125 %", 0x14000},
    {347, "&150 %", 367, "&150 %", 0x18000},
    {348, "&200 %", 368, "&200 %", 0x20000},
    {349, "&300 %", 369, "&300 %", 0x30000},
    {350, "&400 % - fast", 370, "&400 % - max", 0x40000},
}};
constexpr uint32_t kSlowestSpeed = kSpeedVolumeRows.front().value;
constexpr uint32_t kFastestSpeed = kSpeedVolumeRows.back().value;

// Settings.MUTE: a set bit mutes the voice, so a checked item means audible. The last
// caption keeps its trailing blank.
inline constexpr std::array<BitRow, 8> kVoiceRows = {{
    {400, "channel &1", 0x01},
    {401, "channel &2", 0x02},
    {402, "channel &3", 0x04},
    {403, "channel &4", 0x08},
    {404, "channel &5", 0x10},
    {405, "channel &6", 0x20},
    {406, "channel &7", 0x40},
    {407, "channel &8 ", 0x80},
}};

// Settings.OPTION
inline constexpr std::array<BitRow, 8> kEmulationOptionRows = {{
    {480, "&analog simulation", 0x01},
    {481, "old A&DPCM", 0x02},
    {482, "&Invert phase", 0x04},
    {483, "Swap &stereo", 0x08},
    {484, "No &Echo", 0x10},
    {485, "No P&itch read", 0x20},
    {486, "No &Pitch modulation", 0x40},
    {487, "No &FIR filter", 0x80},
}};
// The option bits that only mean something with two channels.
constexpr uint32_t kStereoOnlyOptions = 0x04 | 0x08;

// Settings.PLAYTYPE = id - 510
inline constexpr std::array<OptionRow, 6> kOrderRows = {{
    {510, "&Stop", 0},
    {511, "&Down", 1},
    {512, "&Up", 2},
    {513, "R&ND", 3},
    {514, "&Shuffle", 4},
    {515, "&Current", 5},
}};

// Settings.INFO = id - 600
inline constexpr std::array<OptionRow, 8> kViewRows = {{
    {600, "&GFX indicator", 0},
    {601, "&Mixer", 1},
    {602, "Registers &1", 2},
    {603, "Registers &2", 3},
    {604, "Registers &3", 4},
    {605, "SPC info &1", 5},
    {606, "SPC info &2", 6},
    {607, "Script &700 debug", 7},
}};

// The two priority classes that systems before major version 5 do not know.
constexpr int32_t kAboveNormalPriority = 0x8000;
constexpr int32_t kBelowNormalPriority = 0x4000;

// Settings.PRIORITY: process priority classes.
inline constexpr std::array<OptionRow, 6> kPriorityRows = {{
    {620, "&Real time", 0x100},
    {621, "&High", 0x80},
    {622, "Higher normal", kAboveNormalPriority},
    {623, "&Normal", 0x20},
    {624, "Below normal", kBelowNormalPriority},
    {625, "&Low", 0x40},
}};

// The row of a table whose ids are consecutive from its first row's, or nullptr. The speed
// and volume table names which of its two id columns to use.
template <typename Row, std::size_t N>
const Row* RowWithId(const std::array<Row, N>& rows, uint32_t id,
                     uint32_t Row::*idColumn = &Row::id) {
    const uint32_t first = rows.front().*idColumn;
    return id >= first && id - first < N ? &rows[id - first] : nullptr;
}
