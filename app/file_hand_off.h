// Only one copy runs with a window. A copy started while another runs passes its file
// to it through the running copy's mailbox (a hidden static, TransmitStatic): the name
// goes in as the mailbox's caption (WM_SETTEXT), then WM_USER tells the main window.
#pragma once
#include <windows.h>

#include <string>

// The second copy's side. With a file, hands it over when the mailbox is there (the
// running copy is not brought forward); without one, brings the running copy to the
// front and restores it when it is minimised.
void HandToRunningCopy(HWND running, const std::string& fileArgument);

// The running copy's side, for WM_USER with a first parameter of 0: reads the name,
// restores the mailbox's caption, then opens a song or loads a list; any other name is
// ignored without a word. Returns 0.
LRESULT ReceiveFile();
