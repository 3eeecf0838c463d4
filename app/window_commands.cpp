// Menu commands and control notifications, carried out by calling their owners.
#include "app/core/command_routes.h"
#include "app/core/random_draw.h"
#include "app/toolkit/globals.h"
#include "app/toolkit/window_main.h"
#include "app/window_proc.h"
#include "files/core/spc_image.h"
#include "files/open_dialog_and_drops.h"
#include "files/play_list.h"
#include "playback/core/playback_state.h"
#include "settings/core/control_rules.h"
#include "playback/transport.h"
#include "settings/core/settings.h"
#include "settings/update_controls.h"

namespace {

// "&Random": a uniform draw over the list, played with marking; an empty list plays nothing.
void PlayRandomItem() {
    const LRESULT count = MainObject->PlayListBox.SendMessage(LB_GETCOUNT, 0, 0);
    if (count <= 0) return;
    PlayListItem(static_cast<int32_t>(RandomBelow(static_cast<uint32_t>(count))), true);
}

TransportEnables CurrentEnables() {
    return TransportCommandsEnabled(FileLoaded != 0, PlaybackState.DeviceOpen != 0,
                                    PlaybackState.Paused != 0);
}

// Transport commands run only in the states where their buttons are enabled.
void PlayCommand() {
    if (CurrentEnables().play) StartPlayback();
}
void PauseCommand() {
    if (CurrentEnables().pause) PausePlayback();
}
void RestartCommand() {
    if (CurrentEnables().restart) ClosePlayback(true);
}
void StopCommand() {
    if (CurrentEnables().stop) ClosePlayback(false);
}

// Likewise the speed steps stop at the ends of the ladder, and seeking needs sound playing.
SpeedButtonEnables CurrentSpeedEnables() {
    return SpeedButtonsEnabled(AltButtons != 0, PlaybackState.DeviceOpen != 0,
                               PlaybackState.Paused != 0, Settings.SPEED);
}
void SlowCommand() {
    if (CurrentSpeedEnables().slow) SlowOrRewind();
}
void FastCommand() {
    if (CurrentSpeedEnables().fast) FastOrForward();
}

}  // namespace

void RouteMenuCommandId(uint32_t id) {
    switch (RouteMenuCommand(id)) {
    case MenuAction::OpenFile: OpenFileDialog(); break;
    case MenuAction::SaveList: SaveListDialog(); break;
    case MenuAction::Play: PlayCommand(); break;
    case MenuAction::Restart: RestartCommand(); break;
    case MenuAction::Pause: PauseCommand(); break;
    case MenuAction::Stop: StopCommand(); break;
    case MenuAction::Exit: PostQuitMessage(0); break;
    case MenuAction::PlaySelected: PlayListItem(kSelectedItem, true); break;
    case MenuAction::PlayRandom: PlayRandomItem(); break;
    case MenuAction::Append: AddToList(kAddAppend); break;
    case MenuAction::Insert: AddToList(kAddInsert); break;
    case MenuAction::Remove: RemoveSelected(); break;
    case MenuAction::Clear: ClearList(); break;
    case MenuAction::MoveUp: MoveUp(); break;
    case MenuAction::MoveDown: MoveDown(); break;
    case MenuAction::Option: ApplyOptionCommand(id); break;
    }
}

void RouteControl(uint32_t controlId, uint32_t code) {
    const ControlRoute route = RouteControlNotification(controlId, code);
    switch (route.action) {
    case ControlAction::None: break;
    case ControlAction::OpenFile: OpenFileDialog(); break;
    case ControlAction::Play: PlayCommand(); break;
    case ControlAction::Restart: RestartCommand(); break;
    case ControlAction::Pause: PauseCommand(); break;
    case ControlAction::Stop: StopCommand(); break;
    case ControlAction::ToggleChannel:
        SetChannelMute(static_cast<uint8_t>(route.argument), kMuteToggle);
        break;
    case ControlAction::SlowOrRewind: SlowCommand(); break;
    case ControlAction::FastOrForward: FastCommand(); break;
    case ControlAction::MoveUp: MoveUp(); break;
    case ControlAction::MoveDown: MoveDown(); break;
    case ControlAction::SaveList: SaveListDialog(); break;
    case ControlAction::AppendButton: AddToList(kAddByButton); break;
    case ControlAction::Remove: RemoveSelected(); break;
    case ControlAction::Clear: ClearList(); break;
    case ControlAction::ListSelectionChanged: UpdateControls(); break;
    case ControlAction::PlaySelected: PlayListItem(kSelectedItem, true); break;
    case ControlAction::ClickView: ClickView(); break;
    }
}
