// Which files a Script700 script is read from: the companion script looked for beside
// an SPC file, and the further files a running script asks the library to load. Only
// names are worked out here; the file calls live in emu/script700.cpp.
#pragma once
#include <array>
#include <string>

// The companion candidates of an SPC file's path, in the order they are tried:
// song.700, 65816.700, song.7se, 65816.7SE beside it. Paths are scanned to their first
// zero or 260 characters. "song" is everything before the path's last dot, even when
// that dot lies in a folder name; without any dot (backslash) the whole path is used.
std::array<std::string, 4> Script700Candidates(const char* spcPath);

// The folder part of the current file's path, up to and including its last backslash;
// the whole path when it has none.
std::string Script700FolderOf(const char* currentPath);

// A name a script asks for comes from the song file, so it may only name a file in the
// SPC file's own folder or below: no absolute name, no drive or stream colon, and no
// component the system would read as the parent folder.
bool IsSafeScript700Name(const char* name);
