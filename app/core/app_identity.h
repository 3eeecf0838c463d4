// Names the program is known by, to the user and to a second running copy.
#pragma once

constexpr char kProgramName[] = "Lumivox";
// Serves both for creating the main window and for finding a copy already running.
constexpr char kMainClassName[] = "Velmora_KESTREL";
// The caption of the running copy's hidden mailbox whenever no hand-off is under way;
// a second copy finds the mailbox by it.
constexpr char kMailboxCaption[] = "FILE TRANSMIT WINDOW";
// Every warning the user sees carries the program name as its caption.
constexpr char kMessageCaption[] = "Lumivox";
