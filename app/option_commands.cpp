// Option commands from the menus: change a setting, then what must follow the change.
#include "app/core/option_routes.h"
#include "app/window_layout.h"
#include "app/window_proc.h"
#include "playback/transport.h"
#include "settings/core/settings.h"
#include "settings/update_controls.h"

void ApplyOptionCommand(uint32_t id) {
    const OptionRoute route = RouteOptionCommand(id);
    switch (route.target) {
    case OptionTarget::View: SelectView(static_cast<uint32_t>(route.argument)); return;
    case OptionTarget::VolumeReset:
        ApplyDirectOption(Settings, route);
        UpdateControls();
        return;
    case OptionTarget::Topmost:
        ApplyDirectOption(Settings, route);
        UpdateControls();
        ShowMainWindow();
        return;
    default:
        // The radio groups (channels, widths, rates, interpolation, pitch, separation,
        // feedback, speed, volume, priority) take their values from the option tables,
        // which come with the menu bar; until then those ids change nothing.
        if (!ApplyDirectOption(Settings, route)) return;
        break;
    }
    switch (FollowUpFor(id)) {
    case OptionFollowUp::RebuildOutput: ApplyOptions(kApplyToFormat); break;
    case OptionFollowUp::ApplyEmulator: ApplyOptions(kApplyToEmulator); break;
    case OptionFollowUp::UpdateControls: UpdateControls(); break;
    case OptionFollowUp::None: break;
    }
}
