// The graphic indicator's arithmetic and what it paints: bar heights, meters that fall,
// voices that hide when muted or silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "apu/include/snesapu_interface.h"
#include "display/core/bar_heights.h"
#include "display/core/graphic_indicator.h"
#include "display/core/indicator_meters.h"
#include "playback/core/wave_format.h"
#include "recording_canvas.h"
#include "settings/core/settings.h"

namespace {

struct HeightCase {
    const char* name;
    int (*convert)(uint32_t);
    uint32_t input;
    int height;
};

int Volume(uint32_t v) {
    return VolumeHeight(static_cast<uint8_t>(v));
}
int Delay(uint32_t v) {
    return DelayHeight(static_cast<uint8_t>(v));
}
int Pitch(uint32_t v) {
    return PitchHeight(static_cast<uint16_t>(v));
}

TEST(BarHeights, EdgeValues) {
    const HeightCase cases[] = {
        {"volume -128", Volume, 0x80, 48},
        {"volume -1", Volume, 0xFF, 0},
        {"volume 127", Volume, 127, 48},
        {"volume 64", Volume, 64, 24},
        {"volume 0", Volume, 0, 0},
        {"delay 15", Delay, 15, 48},
        {"delay 8", Delay, 8, 26},
        {"delay 255", Delay, 255, 48},
        {"pitch 0", Pitch, 0, 0},
        {"pitch 0x1000", Pitch, 0x1000, 34},
        {"pitch 0x3FFF", Pitch, 0x3FFF, 48},
        {"pitch 0xFFFF", Pitch, 0xFFFF, 48},
        {"pitch 100", Pitch, 100, 0},
        {"peak 0", LevelHeight, 0, 0},
        {"peak 1000", LevelHeight, 1000, 9},
        {"peak 37311", LevelHeight, 37311, 47},
        {"peak 37312", LevelHeight, 37312, 48},
        {"peak max", LevelHeight, 0xFFFFFFFF, 48},
    };
    for (const HeightCase& c : cases) EXPECT_EQ(c.convert(c.input), c.height) << c.name;
}

TEST(BarHeights, RegisterMagnitudeIsTheComplementOfNegativeBytes) {
    EXPECT_EQ(RegisterMagnitude(0xFF), 0x00);
    EXPECT_EQ(RegisterMagnitude(0x80), 0x7F);
    EXPECT_EQ(RegisterMagnitude(0x7F), 0x7F);
}

class IndicatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings(Settings);
        std::memset(&snapshot, 0, sizeof snapshot);
    }
    void SetVoicePeak(int voice, uint32_t left, uint32_t right) {
        std::memcpy(&snapshot.Voices[voice][VoiceRecordLayout::kPeakLeft], &left, 4);
        std::memcpy(&snapshot.Voices[voice][VoiceRecordLayout::kPeakRight], &right, 4);
    }
    void Mute(int voice) {
        snapshot.Voices[voice][VoiceRecordLayout::kFlags] |= VoiceRecordLayout::kMuted;
    }
    // Paints one buffer and says whether voice's panel was cleared.
    bool PaintedHidden(int voice) {
        RecordingCanvas canvas;
        PaintGraphicIndicator(snapshot, kBufferMilliseconds, canvas);
        const auto& cleared = canvas.ClearedPanels;
        return std::find(cleared.begin(), cleared.end(), VoicePanelX(voice)) != cleared.end();
    }
    ApuSnapshot snapshot;
};

TEST_F(IndicatorTest, FullMeterFallsToZeroInSixteenBuffersAtSpeedThree) {
    Settings.VOLSPEED = 3;
    ResetMeters();
    snapshot.PeakLeft = 100000;  // far above the 48-pixel level
    RecordingCanvas canvas;
    PaintGraphicIndicator(snapshot, kBufferMilliseconds, canvas);
    ASSERT_EQ(IndicatorMeters.Master.Left, 48);
    snapshot.PeakLeft = 0;
    int buffers = 0;
    while (IndicatorMeters.Master.Left > 0 && buffers < 100) {
        PaintGraphicIndicator(snapshot, kBufferMilliseconds, canvas);
        ++buffers;
    }
    EXPECT_EQ(buffers, 16);
}

TEST(Meters, StepRules) {
    struct Case {
        uint8_t meter;
        int target;
        uint32_t speed;
        uint8_t next;
    } cases[] = {
        {48, 0, 0, 0},            // no fall speed: straight to the level
        {10, 30, 3, 30},          // rises at once
        {30, 10, 3, 27},          // falls by the speed
        {11, 10, 3, 10},          // never below the level
        {48, 0, 0x100, 0},        // only the low eight bits decide whether it falls
        {48, 0, 0x103, 0},        // but the whole value is the step
        {40, 0, 0xFFFFFF01, 48},  // a negative step climbs, and stops at the ramp's top
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextMeterHeight(c.meter, c.target, c.speed), c.next)
            << int(c.meter) << " towards " << c.target << " at " << c.speed;
}

TEST_F(IndicatorTest, SilentVoiceHidesAfterThirtyOneBuffersAndShowsWhenItSounds) {
    Settings.VOLRESET = kFlagSet;
    Settings.HIDELENG = 1000;
    ResetMeters();
    EXPECT_TRUE(PaintedHidden(2)) << "nothing shows until it sounds";
    SetVoicePeak(2, 500, 0);
    EXPECT_FALSE(PaintedHidden(2));
    SetVoicePeak(2, 0, 0);
    for (int buffer = 1; buffer <= 30; ++buffer) ASSERT_FALSE(PaintedHidden(2)) << buffer;
    EXPECT_TRUE(PaintedHidden(2)) << "the 31st silent buffer";
    SetVoicePeak(2, 0, 1);
    EXPECT_FALSE(PaintedHidden(2)) << "the first buffer it sounds in";
}

TEST_F(IndicatorTest, MutedVoiceIsHiddenWhateverHideSilentSays) {
    for (int32_t hideSilent : {0, kFlagSet}) {
        Settings.VOLRESET = hideSilent;
        ResetMeters();
        Mute(5);
        SetVoicePeak(5, 9000, 9000);
        SetVoicePeak(4, 9000, 9000);
        EXPECT_TRUE(PaintedHidden(5)) << hideSilent;
        EXPECT_FALSE(PaintedHidden(4)) << hideSilent;
    }
}

TEST_F(IndicatorTest, WithoutHideSilentASilentVoiceShows) {
    Settings.VOLRESET = 0;
    ResetMeters();
    EXPECT_FALSE(PaintedHidden(0));
    EXPECT_EQ(IndicatorMeters.HideCounter[0], Settings.HIDELENG);
}

TEST_F(IndicatorTest, PanelsShowRegistersMetersAndFlags) {
    Settings.VOLSPEED = 0;
    Settings.VOLRESET = 0;
    snapshot.DspRegs[0x0C] = 0x80;  // main volume left -128
    snapshot.DspRegs[0x1C] = 64;
    snapshot.DspRegs[0x2C] = 0xFF;  // echo volume left -1
    snapshot.DspRegs[0x3C] = 127;
    snapshot.DspRegs[0x7D] = 8;   // echo delay
    snapshot.DspRegs[0x0D] = 64;  // feedback
    snapshot.PeakLeft = 1000;
    snapshot.PeakRight = 0;
    // Voice 2 (the third): volumes, pitch 0x1000, envelope, echo and noise on.
    snapshot.DspRegs[0x20] = 127;
    snapshot.DspRegs[0x21] = 0x80;
    snapshot.DspRegs[0x22] = 0x00;
    snapshot.DspRegs[0x23] = 0x10;
    snapshot.DspRegs[0x28] = 64;
    snapshot.DspRegs[0x4D] = 1 << 2;
    snapshot.DspRegs[0x3D] = 1 << 2;
    SetVoicePeak(2, 1000, 37312);
    Mute(7);
    ResetMeters();
    RecordingCanvas canvas;
    PaintGraphicIndicator(snapshot, kBufferMilliseconds, canvas);

    const std::vector<RecordedBar> master(canvas.Bars.begin(), canvas.Bars.begin() + 8);
    const std::vector<RecordedBar> expectedMaster = {
        {48, RampGreen, 3, 4},    {24, RampGreen, 3, 8},    {0, RampOrange, 3, 12},
        {48, RampOrange, 3, 16},  {26, RampBlue, 3, 20},    {24, RampRed, 3, 24},
        {9, RampDeepBlue, 7, 28}, {0, RampDeepBlue, 7, 36},
    };
    EXPECT_EQ(master, expectedMaster);
    const int x = VoicePanelX(2);
    const std::vector<RecordedBar> expectedVoice = {
        {48, RampGreen, 3, x},    {48, RampGreen, 3, x + 4},    {34, RampOrange, 3, x + 8},
        {24, RampRed, 3, x + 12}, {9, RampDeepBlue, 5, x + 16}, {48, RampDeepBlue, 5, x + 22},
    };
    const std::vector<RecordedBar> voice(canvas.Bars.begin() + 8 + 12,
                                         canvas.Bars.begin() + 8 + 18);
    EXPECT_EQ(voice, expectedVoice);
    EXPECT_EQ(canvas.Bars.size(), 8u + 7 * 6) << "the muted eighth voice draws no bars";
    EXPECT_EQ(canvas.ClearedPanels, std::vector<int>{VoicePanelX(7)});

    const std::vector<int> separators = {0, 2, 44, 46, 76, 106, 136, 166, 196, 226, 256, 286};
    EXPECT_EQ(canvas.Separators, separators);
    // Heading row: MIXER, voice numbers, and voice 3's echo and noise letters.
    const int headingY = 37;
    EXPECT_EQ(canvas.At(10, headingY), 'O');
    EXPECT_EQ(canvas.At(34, headingY), 'S');
    EXPECT_EQ(canvas.At(x, headingY), '3');
    EXPECT_EQ(canvas.At(x + 9, headingY), 'I');
    EXPECT_EQ(canvas.At(x + 15, headingY), ' ');
    EXPECT_EQ(canvas.At(x + 21, headingY), 'K');
    EXPECT_EQ(canvas.At(VoicePanelX(7), headingY), '8');
    EXPECT_EQ(canvas.At(VoicePanelX(7) + 21, headingY), ' ') << "hidden voices blank their letters";
}

}  // namespace
