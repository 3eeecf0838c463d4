// View 0, "&GFX indicator": one bar panel for the master section and one for each voice,
// painted from the snapshot of the buffer being heard. Below the three text lines of the
// template: the word MIXER over eight master bars (main and echo volumes, echo delay and
// feedback, the output meters), then per voice its number, echo / pitch-modulation /
// noise letters and six bars (volumes, pitch, envelope, meters).
#pragma once
#include "display/core/indicator_canvas.h"
#include "display/core/apu_snapshot.h"

// Steps the meters and the silence counters (IndicatorMeters; the snapshot stands for
// bufferMilliseconds of sound), then paints.
void PaintGraphicIndicator(const ApuSnapshot& snapshot, uint32_t bufferMilliseconds,
                           IndicatorCanvas& canvas);

// x of voice n's panel.
constexpr int VoicePanelX(int voice) {
    return 48 + 30 * voice;
}
