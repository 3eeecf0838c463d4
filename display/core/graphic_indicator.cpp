#include "display/core/graphic_indicator.h"

#include "display/core/bar_heights.h"
#include "display/core/indicator_meters.h"
#include "display/core/snapshot_fields.h"

namespace {

constexpr int kGraphicRow = 3;  // the text line the panel headings sit on

void PaintMasterPanel(const ApuSnapshot& s, IndicatorCanvas& canvas) {
    canvas.DrawGlyphs(1, kGraphicRow, 4, "OPQRS");  // the word MIXER
    canvas.DrawSeparator(0);
    canvas.DrawSeparator(2);
    canvas.DrawBar(VolumeHeight(DspRegister(s, dsp_reg::kMvolL)), RampGreen, 3, 4);
    canvas.DrawBar(VolumeHeight(DspRegister(s, dsp_reg::kMvolR)), RampGreen, 3, 8);
    canvas.DrawBar(VolumeHeight(DspRegister(s, dsp_reg::kEvolL)), RampOrange, 3, 12);
    canvas.DrawBar(VolumeHeight(DspRegister(s, dsp_reg::kEvolR)), RampOrange, 3, 16);
    canvas.DrawBar(DelayHeight(DspRegister(s, dsp_reg::kEdl)), RampBlue, 3, 20);
    canvas.DrawBar(VolumeHeight(DspRegister(s, dsp_reg::kEfb)), RampRed, 3, 24);
    canvas.DrawBar(IndicatorMeters.Master.Left, RampDeepBlue, 7, 28);
    canvas.DrawBar(IndicatorMeters.Master.Right, RampDeepBlue, 7, 36);
    canvas.DrawSeparator(44);
    canvas.DrawSeparator(46);
}

void PaintVoicePanel(const ApuSnapshot& s, int n, uint32_t elapsed, IndicatorCanvas& canvas) {
    const int x = VoicePanelX(n);
    const int column = 5 * n + 8;
    const char number[] = {static_cast<char>('1' + n), 0};
    canvas.DrawGlyphs(column, kGraphicRow, 0, number);
    if (UpdateVoiceHidden(n, s, elapsed)) {
        canvas.ClearVoicePanel(x);
        canvas.DrawGlyphs(column + 1, kGraphicRow, 3, "   ");
    } else {
        canvas.DrawGlyphs(column + 1, kGraphicRow, 3, VoiceBit(s, dsp_reg::kEon, n) ? "I" : " ");
        canvas.DrawGlyphs(column + 2, kGraphicRow, 3, VoiceBit(s, dsp_reg::kPmon, n) ? "J" : " ");
        canvas.DrawGlyphs(column + 3, kGraphicRow, 3, VoiceBit(s, dsp_reg::kNon, n) ? "K" : " ");
        canvas.DrawBar(VolumeHeight(VoiceRegister(s, n, dsp_reg::kVolL)), RampGreen, 3, x);
        canvas.DrawBar(VolumeHeight(VoiceRegister(s, n, dsp_reg::kVolR)), RampGreen, 3, x + 4);
        canvas.DrawBar(PitchHeight(VoicePitch(s, n)), RampOrange, 3, x + 8);
        canvas.DrawBar(VolumeHeight(VoiceRegister(s, n, dsp_reg::kEnvx)), RampRed, 3, x + 12);
        canvas.DrawBar(IndicatorMeters.Voice[n].Left, RampDeepBlue, 5, x + 16);
        canvas.DrawBar(IndicatorMeters.Voice[n].Right, RampDeepBlue, 5, x + 22);
    }
    canvas.DrawSeparator(x + 28);
}

}  // namespace

void PaintGraphicIndicator(const ApuSnapshot& snapshot, uint32_t bufferMilliseconds,
                           IndicatorCanvas& canvas) {
    UpdateMeters(snapshot);
    PaintMasterPanel(snapshot, canvas);
    for (int n = 0; n < kVoiceCount; ++n) PaintVoicePanel(snapshot, n, bufferMilliseconds, canvas);
}
