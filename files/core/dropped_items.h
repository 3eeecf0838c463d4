// What a drop on the main window does with each dropped name, and which entries of a
// dropped folder it looks at. Only SPC files reach the play list; a single list file
// replaces it; a single SPC file dropped with Shift held plays at once.
#pragma once
#include <cstdint>
#include <string>

#include "files/core/file_kind.h"

enum class DropAction {
    PlayNow,       // OpenSpc, the list is not touched
    Collect,       // into SortList, added in sorted order once every name is seen
    LoadList,      // LoadListFile with refresh
    SearchFolder,  // collect the SPC files directly inside it
    Ignore,
};

DropAction ActionForDropped(FileKind kind, uint32_t droppedCount, bool shiftHeld);

// A folder is searched one level deep: the folder, a backslash unless it ends in one,
// then "*".
std::string FolderSearchPattern(const std::string& folder);
// The full path of a found entry, or an empty string for an entry skipped: names that
// begin with a dot (the folder's own and parent entries among them) and paths that
// would reach 260 characters. The caller still classifies what remains by content.
std::string FolderEntryPath(const std::string& folder, const char* name);
