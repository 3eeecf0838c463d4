// Option commands from the menus: the settings change by the option tables, then the
// window does what must follow the change.
#include "app/priority.h"
#include "app/window_layout.h"
#include "app/window_proc.h"
#include "playback/transport.h"
#include "settings/core/option_commands.h"
#include "settings/core/settings.h"
#include "settings/update_controls.h"

void ApplyOptionCommand(uint32_t id) {
    const OptionCommandResult result = ApplyOptionToSettings(Settings, id);
    switch (result.effect) {
    case OptionEffect::Ignored:
    case OptionEffect::SettingsChanged: break;
    case OptionEffect::SelectView: SelectView(result.argument); break;
    case OptionEffect::ChangePriority: ChangePriority(result.argument); break;
    }
    switch (result.followUp) {
    case OptionFollowUp::None: break;
    case OptionFollowUp::RebuildOutput: ApplyOptions(kApplyToFormat); break;
    case OptionFollowUp::ApplyToEmulator: ApplyOptions(kApplyToEmulator); break;
    case OptionFollowUp::UpdateControls: UpdateControls(); break;
    case OptionFollowUp::UpdateControlsThenShowWindow:
        UpdateControls();
        ShowMainWindow();
        break;
    }
}
