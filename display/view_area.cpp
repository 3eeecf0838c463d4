#include "display/view_area.h"

#include <string>

#include "display/core/graphic_indicator.h"
#include "display/core/view_template.h"
#include "display/glyph_sheet.h"
#include "files/core/spc_image.h"
#include "playback/core/wave_format.h"
#include "settings/core/settings.h"

namespace {
HWND ViewArea;
}

void AttachViewArea(HWND indicator) {
    ViewArea = indicator;
}

void ShowViewTemplate() {
    if (!FileLoaded || !ViewArea) return;
    SetWindowTextA(ViewArea, ComposeViewTemplate(SpcImage, Settings.INFO).c_str());
}

void DrawGraphicIndicator(const ApuSnapshot& snapshot) {
    PaintGraphicIndicator(snapshot, kBufferMilliseconds, SheetCanvas);
}

void DrawViewValues(const ApuSnapshot& snapshot, uint32_t view, const ViewValueSources& sources) {
    PaintViewValues(snapshot, view, sources, SheetCanvas);
}
