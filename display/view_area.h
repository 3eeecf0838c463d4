// What the view area shows while a file is loaded: the template of the current view as
// the control's own text, and after every drawn buffer the graphic indicator and the live
// values painted over it from the snapshot of the buffer being heard.
#pragma once
#include <windows.h>

#include <cstdint>

#include "display/core/view_values.h"
#include "display/core/apu_snapshot.h"

// Remembers the view area so the template can be set from anywhere; start-up calls it
// with PrepareGlyphSheet.
void AttachViewArea(HWND indicator);

// Sets the template of view Settings.INFO as the view area's text (which repaints it and
// wipes the painted values); nothing before the first file is loaded.
void ShowViewTemplate();

// View 0's bars and meters from snapshot.
void DrawGraphicIndicator(const ApuSnapshot& snapshot);
// The live values of view from snapshot.
void DrawViewValues(const ApuSnapshot& snapshot, uint32_t view, const ViewValueSources& sources);
