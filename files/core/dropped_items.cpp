#include "files/core/dropped_items.h"

#include <cstring>

#include "files/core/list_file.h"

namespace {

std::string WithBackslash(const std::string& folder) {
    if (!folder.empty() && folder.back() == '\\') return folder;
    return folder + '\\';
}

}  // namespace

DropAction ActionForDropped(FileKind kind, uint32_t droppedCount, bool shiftHeld) {
    switch (kind) {
    case KindSpc: return droppedCount == 1 && shiftHeld ? DropAction::PlayNow : DropAction::Collect;
    case KindList: return droppedCount == 1 ? DropAction::LoadList : DropAction::Ignore;
    case KindDirectory: return DropAction::SearchFolder;
    default: return DropAction::Ignore;
    }
}

std::string FolderSearchPattern(const std::string& folder) {
    return WithBackslash(folder) + '*';
}

std::string FolderEntryPath(const std::string& folder, const char* name) {
    if (name[0] == '.') return {};
    const std::string folderPart = WithBackslash(folder);
    if (folderPart.size() + std::strlen(name) >= kListPathChars) return {};
    return folderPart + name;
}
