// The one routine that shows the state in the menus and buttons.
#pragma once

// Re-derives every menu check mark, greyed item and button state from the settings, the
// playback state, the alternate button mode and the play list. Runs after every change.
void UpdateControls();
