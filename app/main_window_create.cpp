// Building and tearing down the main window and its controls.
#include "app/core/app_identity.h"
#include "app/core/command_ids.h"
#include "app/toolkit/globals.h"
#include "app/toolkit/window_main.h"

namespace {

constexpr DWORD kPushStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kToggleStyle = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE;
constexpr DWORD kButtonExStyle = WS_EX_STATICEDGE | WS_EX_NOPARENTNOTIFY;
constexpr DWORD kPlayListStyle =
    WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_WANTKEYBOARDINPUT | LBS_DISABLENOSCROLL;

// The Japanese name of the same face, for systems before major version 5.
constexpr char kGothicJapaneseName[] = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";

void MakeChild(CWINDOWMAIN& main, CWINDOW& child, HINSTANCE instance, LPCSTR className,
               LPCSTR caption, int id, DWORD style, DWORD exStyle, int x, int y, int width,
               int height) {
    child.CreateChild(instance, main.MainWindow.Handle(), className, caption, id, style, exStyle, x,
                      y, width, height);
    child.SetFont(main.UiFont.Handle());
}

void MakeButton(CWINDOWMAIN& main, CWINDOW& button, HINSTANCE instance, LPCSTR caption, int id,
                int x, int y, int width, int height) {
    MakeChild(main, button, instance, "Button", caption, id, kPushStyle, kButtonExStyle, x, y,
              width, height);
}

}  // namespace

void CWINDOWMAIN::CreateMainWindow(HINSTANCE instance, LPCSTR className) {
    // Made far out of sight; start-up moves it and gives it its real size.
    MainWindow.CreateTop(instance, className, kProgramName,
                         WS_CLIPSIBLINGS | WS_DLGFRAME | WS_SYSMENU | WS_MINIMIZEBOX,
                         WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE | WS_EX_ACCEPTFILES, 3000, 3000,
                         1024, 1024);
}

void CWINDOWMAIN::CreateUiFont() {
    // Fixed pitch matters: the text views line up their columns with spaces.
    UiFont.Create(OsMajorVersion >= 5 ? "MS Gothic" : kGothicJapaneseName, 12, false, false, false,
                  false);
}

void CWINDOWMAIN::CreateControls(HINSTANCE instance) {
    // Creation order is the tab order.
    MakeButton(*this, OpenButton, instance, "Open", kOpenButtonId, 5, 103, 55, 21);
    MakeButton(*this, PlayButton, instance, "Play", kPlayButtonId, 63, 103, 55, 21);
    MakeButton(*this, RestartButton, instance, "Restart", kRestartButtonId, 121, 103, 55, 21);
    MakeButton(*this, PauseButton, instance, "Pause", kPauseButtonId, 179, 103, 55, 21);
    MakeButton(*this, StopButton, instance, "Stop", kStopButtonId, 237, 103, 55, 21);
    for (int channel = 0; channel < kChannelCount; ++channel) {
        char caption[] = " 1 ";
        caption[1] = static_cast<char>('1' + channel);
        MakeChild(*this, ChannelButtons[channel], instance, "Button", caption,
                  kFirstChannelButtonId + channel, kToggleStyle, kButtonExStyle, 5 + 20 * channel,
                  128, 19, 21);
    }
    MakeButton(*this, SlowButton, instance, "Slow", kSlowButtonId, 179, 128, 55, 21);
    MakeButton(*this, FastButton, instance, "Fast", kFastButtonId, 237, 128, 55, 21);
    // Hidden helpers.
    MakeChild(*this, PathList, instance, "ListBox", "", kPathListId, 0, 0, 0, 210, 220, 130);
    MakeChild(*this, SortList, instance, "ListBox", "", kSortListId, LBS_SORT, 0, 0, 210, 220, 130);
    MakeChild(*this, ShuffleList, instance, "ListBox", "", kShuffleListId, 0, 0, 0, 210, 220, 130);
    MakeChild(*this, PlayListBox, instance, "ListBox", "", kPlayListBoxId, kPlayListStyle,
              WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY, 300, 0, 215, 130);
    MakeButton(*this, UpButton, instance, "A", kUpButtonId, 518, 0, 21, 21);
    MakeButton(*this, DownButton, instance, "V", kDownButtonId, 518, 103, 21, 21);
    MakeButton(*this, SaveButton, instance, "Save", kSaveButtonId, 300, 128, 55, 21);
    MakeButton(*this, AppendButton, instance, "Append", kAppendButtonId, 368, 128, 55, 21);
    MakeButton(*this, RemoveButton, instance, "Remove", kRemoveButtonId, 426, 128, 55, 21);
    MakeButton(*this, ClearButton, instance, "Clear", kClearButtonId, 484, 128, 55, 21);
}

void CWINDOWMAIN::CreateStatics(HINSTANCE instance, const std::string& aboutText) {
    // Another copy finds the mailbox by its caption.
    MakeChild(*this, TransmitStatic, instance, "Static", kMailboxCaption, kTransmitStaticId,
              SS_NOPREFIX, WS_EX_NOPARENTNOTIFY, 0, 0, 0, 0);
    MakeChild(*this, IndicatorStatic, instance, "Static", aboutText.c_str(), kIndicatorStaticId,
              WS_VISIBLE | SS_NOTIFY | SS_NOPREFIX | SS_LEFTNOWORDWRAP, WS_EX_NOPARENTNOTIFY, 5, 0,
              287, 96);
}

void CWINDOWMAIN::DestroyControls() {
    TransmitStatic.Destroy();
    IndicatorStatic.Destroy();
    CWINDOW* const before[] = {&OpenButton, &PlayButton, &RestartButton, &PauseButton, &StopButton};
    for (CWINDOW* w : before) w->Destroy();
    for (CWINDOW& channel : ChannelButtons) channel.Destroy();
    CWINDOW* const after[] = {&SlowButton,  &FastButton,   &PathList,     &SortList,
                              &ShuffleList, &PlayListBox,  &UpButton,     &DownButton,
                              &SaveButton,  &AppendButton, &RemoveButton, &ClearButton};
    for (CWINDOW* w : after) w->Destroy();
}
