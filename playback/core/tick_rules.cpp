#include "playback/core/tick_rules.h"

bool ViewsRedrawOnTick(int32_t paused, AppWindowState state) {
    return !paused && state == AppWindowState::Normal;
}

bool IndicatorRedrawsOnTick(uint32_t view, int32_t frozen) {
    return view == 0 && !frozen;
}
