#include "display/core/indicator_meters.h"

#include <algorithm>

#include "display/core/bar_heights.h"
#include "display/core/glyph_sheet_layout.h"
#include "display/core/snapshot_fields.h"
#include "settings/core/settings.h"

IndicatorMeterState IndicatorMeters;

void ResetMeters() {
    IndicatorMeters.Master = {};
    for (int v = 0; v < kVoiceCount; ++v) {
        IndicatorMeters.Voice[v] = {};
        IndicatorMeters.HideCounter[v] = Settings.HIDELENG;
    }
}

uint8_t NextMeterHeight(uint8_t meter, int target, uint32_t fallSpeed) {
    int64_t next = target;
    if ((fallSpeed & 0xFF) != 0)
        next = std::max<int64_t>(meter - static_cast<int64_t>(static_cast<int32_t>(fallSpeed)),
                                 target);
    // A negative speed from the settings file would make the meter climb past the ramp.
    return static_cast<uint8_t>(std::clamp<int64_t>(next, 0, kMaxBarHeight));
}

static void StepPair(MeterPair& meter, uint32_t left, uint32_t right) {
    meter.Left = NextMeterHeight(meter.Left, LevelHeight(left), Settings.VOLSPEED);
    meter.Right = NextMeterHeight(meter.Right, LevelHeight(right), Settings.VOLSPEED);
}

void UpdateMeters(const ApuSnapshot& snapshot) {
    StepPair(IndicatorMeters.Master, snapshot.PeakLeft, snapshot.PeakRight);
    for (int v = 0; v < kVoiceCount; ++v)
        StepPair(IndicatorMeters.Voice[v],
                 VoiceRecordWord(snapshot, v, VoiceRecordLayout::kPeakLeft),
                 VoiceRecordWord(snapshot, v, VoiceRecordLayout::kPeakRight));
}

bool UpdateVoiceHidden(int voice, const ApuSnapshot& snapshot, uint32_t elapsed) {
    uint32_t& counter = IndicatorMeters.HideCounter[voice];
    const bool muted = VoiceMuted(snapshot, voice);
    if (!Settings.VOLRESET) {
        counter = Settings.HIDELENG;
        return muted;
    }
    if (VoiceSounding(snapshot, voice))
        counter = 0;
    else
        counter = static_cast<uint32_t>(
            std::min<uint64_t>(uint64_t{counter} + elapsed, Settings.HIDELENG));
    return muted || counter == Settings.HIDELENG;
}
