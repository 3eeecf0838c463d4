// The live values of every view, painted after each buffer over the template's blanks:
// the play position in all views, and the mixer, register, CPU and Script700 values of
// views 1, 2 to 4, 6 and 7.
#pragma once
#include <cstdint>

#include "display/core/indicator_canvas.h"
#include "display/core/value_text.h"
#include "display/core/apu_snapshot.h"

// Script700Size when no script is loaded (what the library's SetScript700 returns then).
constexpr int32_t kNoScript700 = -1;

// What the values depend on besides the snapshot.
struct ViewValueSources {
    bool DecimalRegisters;    // source numbers of views 2 to 4 in decimal
    bool Script700Available;  // the snapshot's Script700 fields are live
    int32_t Script700Size;    // what the library said of the current script, -1 none
};

// tick (1/64000 s) as the digit groups painted over "  :  :  .": hours (last digit),
// minutes, seconds, milliseconds, joined by the skipped '-'.
ValueText PlayPositionText(uint32_t tick);

void PaintViewValues(const ApuSnapshot& snapshot, uint32_t view, const ViewValueSources& sources,
                     IndicatorCanvas& canvas);
