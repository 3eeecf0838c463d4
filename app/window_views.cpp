// Choosing the view shown in the view area.
#include "app/core/view_choice.h"
#include "app/toolkit/globals.h"
#include "app/window_proc.h"
#include "display/core/indicator_meters.h"
#include "display/view_area.h"
#include "files/core/spc_image.h"
#include "settings/core/settings.h"
#include "settings/update_controls.h"

void SelectView(uint32_t index) {
    if (index == Settings.INFO) return;
    Settings.INFO = index;
    RefreshView();
}

void StepView(int step) {
    Settings.INFO = StepViewIndex(Settings.INFO, step);
    RefreshView();
}

static bool IsDown(const BYTE* keys, int key) {
    return (keys[key] & 0x80) != 0;
}

void ClickView() {
    if (!FileLoaded) return;
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const bool backward =
        IsDown(keys, VK_RBUTTON) || IsDown(keys, VK_MBUTTON) || IsDown(keys, VK_SHIFT);
    StepView(backward ? -1 : +1);
}

void RefreshView() {
    if (FileLoaded) {
        if (Settings.INFO == 0) ResetMeters();
        ShowViewTemplate();
    }
    UpdateControls();
}
