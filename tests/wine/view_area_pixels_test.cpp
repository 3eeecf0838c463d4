// The glyph sheet and the drawing primitives on the real view area, read back pixel by
// pixel: the sheet takes the desktop's colours, glyphs and bars land where they belong,
// hidden voices are cleared, meters fall, and the pump draws only when it should.
#include <gtest/gtest.h>

#include <cstring>

#include "apu/include/snesapu_interface.h"
#include "display/core/graphic_indicator.h"
#include "display/core/indicator_meters.h"
#include "display/glyph_sheet.h"
#include "display/view_area.h"
#include "emu/load_snesapu.h"
#include "fake_snesapu_folder.h"
#include "main_window_fixture.h"
#include "playback/core/playback_state.h"
#include "playback/wave_stream.h"
#include "settings/core/settings.h"
#include "wave_out_recorder.h"

namespace {

// Unusual desktop colours, so that ink and background cannot pass for black and grey.
constexpr COLORREF kTextColour = RGB(10, 20, 200);
constexpr COLORREF kFaceColour = RGB(200, 190, 20);
constexpr COLORREF kGreyTextColour = RGB(90, 90, 90);
constexpr COLORREF kUntouched = RGB(255, 0, 0);

class ViewAreaPixels : public MainWindowTest {
protected:
    void SetUp() override {
        const int which[] = {COLOR_WINDOWTEXT, COLOR_BTNFACE, COLOR_GRAYTEXT};
        for (int i = 0; i < 3; ++i) saved_[i] = GetSysColor(which[i]);
        const COLORREF ours[] = {kTextColour, kFaceColour, kGreyTextColour};
        SetSysColors(3, which, ours);
        MainWindowTest::SetUp();
        PrepareGlyphSheet(Main().IndicatorStatic.Handle(), GetModuleHandleA(nullptr));
        std::memset(&snapshot, 0, sizeof snapshot);
        Paint(kUntouched);
    }
    void TearDown() override {
        ReleaseGlyphSheet(Main().IndicatorStatic.Handle());
        MainWindowTest::TearDown();
        const int which[] = {COLOR_WINDOWTEXT, COLOR_BTNFACE, COLOR_GRAYTEXT};
        SetSysColors(3, which, saved_);
    }
    // The whole view area in one colour, so untouched pixels are recognised.
    void Paint(COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        const RECT all = {0, 0, kIndicatorWidth, kIndicatorHeight};
        FillRect(IndicatorDC, &all, brush);
        DeleteObject(brush);
    }
    COLORREF At(int x, int y) { return GetPixel(IndicatorDC, x, y); }
    COLORREF Sheet(int x, int y) { return GetPixel(GlyphDC, x, y); }
    // Whether the 6 x 9 cell at (x, y) of the view area shows the glyph of c.
    bool ShowsGlyph(int x, int y, char c) {
        const int k = GlyphIndex(c);
        for (int dy = 0; dy < kGlyphHeight; ++dy)
            for (int dx = 0; dx < kGlyphWidth; ++dx)
                if (At(x + dx, y + dy) != Sheet(GlyphCellX(k) + dx, GlyphCellY(k) + dy))
                    return false;
        return true;
    }
    bool AllOneColour(int left, int top, int right, int bottom, COLORREF colour) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (At(x, y) != colour) return false;
        return true;
    }
    // Rows of column x in the lower half, counted up from the bottom, that are not the
    // button face.
    int BarHeightAt(int x) {
        int height = 0;
        while (height < kMaxBarHeight && At(x, kBarFloor - 1 - height) != kFaceColour) ++height;
        return height;
    }
    void SetVoicePeak(int voice, uint32_t peak) {
        std::memcpy(&snapshot.Voices[voice][VoiceRecordLayout::kPeakLeft], &peak, 4);
        std::memcpy(&snapshot.Voices[voice][VoiceRecordLayout::kPeakRight], &peak, 4);
    }
    COLORREF saved_[3];
    ApuSnapshot snapshot;
};

TEST_F(ViewAreaPixels, PreparedSheetHasTheDesktopColoursWhereInkAndMagentaWere) {
    // Glyph "0": its top row is .###.. in the art.
    EXPECT_EQ(Sheet(0, 0), kFaceColour);
    EXPECT_EQ(Sheet(1, 0), kTextColour);
    EXPECT_EQ(Sheet(5, 4), kFaceColour);
    // The coloured letters keep their colours: "I" (green E) and "M" (navy K).
    const int i = GlyphIndex('I'), m = GlyphIndex('M');
    EXPECT_EQ(Sheet(GlyphCellX(i), GlyphCellY(i)), RGB(0, 128, 0));
    EXPECT_EQ(Sheet(GlyphCellX(i) + 5, GlyphCellY(i)), kFaceColour);
    EXPECT_EQ(Sheet(GlyphCellX(m), GlyphCellY(m)), RGB(0, 0, 128));
    // The blank and "N" are all background.
    for (char c : {' ', 'N'}) {
        const int k = GlyphIndex(c);
        for (int y = 0; y < kGlyphHeight; ++y)
            for (int x = 0; x < kGlyphWidth; ++x)
                ASSERT_EQ(Sheet(GlyphCellX(k) + x, GlyphCellY(k) + y), kFaceColour) << c;
    }
    // Each ramp column, seven pixels wide, from its brightest to its darkest colour.
    const COLORREF top[] = {RGB(0, 192, 0), RGB(224, 112, 0), RGB(0, 112, 224), RGB(212, 0, 0),
                            RGB(0, 0, 240)};
    const COLORREF bottom[] = {RGB(0, 96, 0), RGB(160, 80, 0), RGB(0, 80, 160), RGB(112, 0, 0),
                               RGB(0, 0, 128)};
    for (int ramp = 0; ramp < kRampCount; ++ramp)
        for (int dx = 0; dx < kRampWidth; ++dx) {
            EXPECT_EQ(Sheet(kRampAreaLeft + ramp * kRampWidth + dx, 0), top[ramp]) << ramp;
            EXPECT_EQ(Sheet(kRampAreaLeft + ramp * kRampWidth + dx, kRampHeight - 1), bottom[ramp])
                << ramp;
        }
}

TEST_F(ViewAreaPixels, GlyphsSkipCharactersTheSheetLacks) {
    SheetCanvas.DrawGlyphs(2, 1, 0, "1-:2 ");
    EXPECT_TRUE(ShowsGlyph(12, 13, '1'));
    EXPECT_TRUE(AllOneColour(18, 13, 30, 22, kUntouched)) << "'-' and ':' leave their cells alone";
    EXPECT_TRUE(ShowsGlyph(30, 13, '2'));
    EXPECT_TRUE(AllOneColour(36, 13, 42, 22, kFaceColour)) << "the blank is an empty cell";
    EXPECT_EQ(At(12, 12), kUntouched) << "glyphs start one pixel below their line";
    SheetCanvas.DrawGlyphs(0, 0, 4, "F");
    EXPECT_TRUE(ShowsGlyph(4, 1, 'F'));
}

TEST_F(ViewAreaPixels, BarsStandOnTheBottomWithTheFaceAboveThem) {
    struct Case {
        int height, x;
    } cases[] = {{10, 50}, {48, 60}, {0, 70}, {1, 80}};
    for (const Case& c : cases) {
        SheetCanvas.DrawBar(c.height, RampGreen, 3, c.x);
        for (int dx = 0; dx < 3; ++dx) {
            EXPECT_EQ(BarHeightAt(c.x + dx), c.height) << c.height;
            for (int row = 0; row < c.height; ++row)
                ASSERT_EQ(At(c.x + dx, kBarFloor - 1 - row),
                          Sheet(kRampAreaLeft + dx, kRampHeight - 1 - row));
        }
        EXPECT_TRUE(AllOneColour(c.x, kBarCeiling, c.x + 3, kBarFloor - c.height, kFaceColour));
        EXPECT_EQ(At(c.x, kBarCeiling - 1), kUntouched) << "nothing above the lower half";
        EXPECT_EQ(At(c.x + 3, kBarFloor - 1), kUntouched) << "nothing right of the bar";
    }
    SheetCanvas.DrawSeparator(100);
    EXPECT_TRUE(AllOneColour(100, 37, 101, 96, kGreyTextColour));
    EXPECT_EQ(At(100, 36), kUntouched);
    EXPECT_EQ(At(101, 60), kUntouched);
}

TEST_F(ViewAreaPixels, MutedVoiceHasItsPanelCleared) {
    Settings.VOLRESET = 0;
    ResetMeters();
    for (int n : {2, 3}) {
        snapshot.DspRegs[16 * n] = snapshot.DspRegs[16 * n + 1] = 0x7F;
        SetVoicePeak(n, 50000);
    }
    snapshot.Voices[3][VoiceRecordLayout::kFlags] = VoiceRecordLayout::kMuted;
    DrawGraphicIndicator(snapshot);
    const int shown = VoicePanelX(2), muted = VoicePanelX(3);
    EXPECT_EQ(BarHeightAt(shown), 48);
    EXPECT_EQ(BarHeightAt(shown + 16), 48) << "its meter";
    EXPECT_TRUE(AllOneColour(muted, kBarCeiling, muted + 27, kBarFloor, kFaceColour));
    EXPECT_TRUE(ShowsGlyph(muted, 37, '4'));
    EXPECT_TRUE(AllOneColour(muted + 9, 37, muted + 27, 46, kFaceColour)) << "no letters";
    EXPECT_TRUE(AllOneColour(muted + 28, 37, muted + 29, 96, kGreyTextColour));
}

TEST_F(ViewAreaPixels, FullMeterFallsToNothingInSixteenDrawnBuffersAtSpeedThree) {
    Settings.VOLSPEED = 3;
    Settings.VOLRESET = 0;
    ResetMeters();
    SetVoicePeak(0, 100000);
    DrawGraphicIndicator(snapshot);
    const int meter = VoicePanelX(0) + 16;
    ASSERT_EQ(BarHeightAt(meter), 48);
    SetVoicePeak(0, 0);
    for (int buffer = 1; buffer <= 16; ++buffer) {
        DrawGraphicIndicator(snapshot);
        ASSERT_EQ(BarHeightAt(meter), 48 - 3 * buffer) << buffer;
    }
}

TEST_F(ViewAreaPixels, SilentVoiceHidesAfterThirtyOneBuffersAndReturnsWhenItSounds) {
    Settings.VOLRESET = kFlagSet;
    Settings.HIDELENG = 1000;
    ResetMeters();
    snapshot.DspRegs[0x50] = 0x7F;  // voice 6's left volume: a full bar while shown
    const int volume = VoicePanelX(5);
    SetVoicePeak(5, 100);
    DrawGraphicIndicator(snapshot);
    ASSERT_EQ(BarHeightAt(volume), 48);
    SetVoicePeak(5, 0);
    for (int buffer = 1; buffer <= 30; ++buffer) {
        DrawGraphicIndicator(snapshot);
        ASSERT_EQ(BarHeightAt(volume), 48) << "still shown after " << buffer << " silent buffers";
    }
    DrawGraphicIndicator(snapshot);
    EXPECT_EQ(BarHeightAt(volume), 0) << "hidden in the 31st";
    SetVoicePeak(5, 1);
    DrawGraphicIndicator(snapshot);
    EXPECT_EQ(BarHeightAt(volume), 48) << "back in the first buffer it sounds";
}

TEST_F(ViewAreaPixels, PumpDrawsTheHeardSnapshotUnlessPausedAndFreezingKeepsTheGraphic) {
    // One step of the pump on the test double: it renders into slot 0 and then draws slot
    // 1, the buffer the device is playing.
    ASSERT_EQ(LoadSnesApu(FakeSnesApuFolder("complete").c_str()), 0);
    RecordWaveOut();
    WaveSetupBuffers();
    Settings.PLAYTIME = 0;
    Settings.INFO = 0;
    Settings.VOLRESET = 0;
    ResetMeters();
    ApuSnapshot& heard = WaveStream.Snapshots[1];
    heard = snapshot;
    heard.DspRegs[0x0C] = 0x7F;  // master volume left: a full bar at x 4
    heard.Tick = 64000 * 3725 + 64 * 250;
    const int timeY = 2 * kLineHeight + kGlyphTopInLine;
    auto pumpOnce = [] {
        WaveStream.Current = 0;
        WaveFill(false, false, false, true);
    };

    PlaybackState.Paused = kFlagSet;
    pumpOnce();
    EXPECT_EQ(At(4, 95), kUntouched) << "nothing while paused";
    EXPECT_EQ(At(66, timeY), kUntouched);

    PlaybackState.Paused = 0;
    IndicatorFrozen = kFlagSet;
    pumpOnce();
    EXPECT_EQ(At(4, 95), kUntouched) << "the frozen graphic is not drawn";
    EXPECT_TRUE(ShowsGlyph(66, timeY, '1')) << "but the time is";
    EXPECT_TRUE(ShowsGlyph(17 * 6, timeY, '5'));

    IndicatorFrozen = 0;
    pumpOnce();
    EXPECT_EQ(BarHeightAt(4), 48);

    PlaybackState = PlaybackStateRecord{};
    WaveFreeBuffers();
    RestoreWaveOut();
    FreeSnesApu();
}

}  // namespace
