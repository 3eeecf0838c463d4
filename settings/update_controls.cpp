#include "settings/update_controls.h"

void UpdateControls() {
    // Empty until the menu bar exists: the menus issue derives the check marks, the greyed
    // items and the button states here.
}
