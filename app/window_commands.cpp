// Menu commands and control notifications, carried out by calling their owners.
#include "app/core/command_routes.h"
#include "app/globals.h"
#include "app/window_main.h"
#include "app/window_option_commands.h"
#include "app/window_proc.h"
#include "files/core/spc_image.h"
#include "playback/core/playback_state.h"
#include "playback/core/transport_enables.h"
#include "playback/transport.h"

namespace {

// The play list's own operations arrive with the play list; these handlers keep the
// routing complete until then.
void PlaySelectedItem() {}
void PlayRandomItem() {}
void AppendToList() {}
void InsertIntoList() {}
void AppendOrInsertButton() {}
void RemoveSelectedItems() {}
void ClearPlayList() {}
void MoveItemUp() {}
void MoveItemDown() {}
// The open and save dialogs arrive with the file dialogs.
void OpenFileDialogCommand() {}
void SaveListDialogCommand() {}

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

}  // namespace

void RefreshControls() {
    // Menu check marks and button states are derived here once the menu bar exists.
}

void RouteMenuCommandId(uint32_t id) {
    switch (RouteMenuCommand(id)) {
    case MenuAction::OpenFile: OpenFileDialogCommand(); break;
    case MenuAction::SaveList: SaveListDialogCommand(); break;
    case MenuAction::Play: PlayCommand(); break;
    case MenuAction::Restart: RestartCommand(); break;
    case MenuAction::Pause: PauseCommand(); break;
    case MenuAction::Stop: StopCommand(); break;
    case MenuAction::Exit: PostQuitMessage(0); break;
    case MenuAction::PlaySelected: PlaySelectedItem(); break;
    case MenuAction::PlayRandom: PlayRandomItem(); break;
    case MenuAction::Append: AppendToList(); break;
    case MenuAction::Insert: InsertIntoList(); break;
    case MenuAction::Remove: RemoveSelectedItems(); break;
    case MenuAction::Clear: ClearPlayList(); break;
    case MenuAction::MoveUp: MoveItemUp(); break;
    case MenuAction::MoveDown: MoveItemDown(); break;
    case MenuAction::Option: ApplyMenuOption(id); break;
    }
}

void RouteControl(uint32_t controlId, uint32_t code) {
    const ControlRoute route = RouteControlNotification(controlId, code);
    switch (route.action) {
    case ControlAction::None: break;
    case ControlAction::OpenFile: OpenFileDialogCommand(); break;
    case ControlAction::Play: PlayCommand(); break;
    case ControlAction::Restart: RestartCommand(); break;
    case ControlAction::Pause: PauseCommand(); break;
    case ControlAction::Stop: StopCommand(); break;
    case ControlAction::ToggleChannel:
        SetChannelMute(static_cast<uint8_t>(route.argument), kMuteToggle);
        break;
    case ControlAction::SlowOrRewind: SlowOrRewind(); break;
    case ControlAction::FastOrForward: FastOrForward(); break;
    case ControlAction::MoveUp: MoveItemUp(); break;
    case ControlAction::MoveDown: MoveItemDown(); break;
    case ControlAction::SaveList: SaveListDialogCommand(); break;
    case ControlAction::AppendButton: AppendOrInsertButton(); break;
    case ControlAction::Remove: RemoveSelectedItems(); break;
    case ControlAction::Clear: ClearPlayList(); break;
    case ControlAction::ListSelectionChanged: RefreshControls(); break;
    case ControlAction::PlaySelected: PlaySelectedItem(); break;
    case ControlAction::ClickView: ClickView(); break;
    }
}
