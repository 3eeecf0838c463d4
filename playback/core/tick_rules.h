// Which per-buffer work runs on a tick of the pump.
#pragma once
#include <cstdint>

#include "display/core/window_state.h"

// Views are painted only for a visible, playing window: never while paused,
// starting or minimised.
bool ViewsRedrawOnTick(int32_t paused, AppWindowState state);
// The graphic indicator (view 0) also stops while the user froze it.
bool IndicatorRedrawsOnTick(uint32_t view, int32_t frozen);
