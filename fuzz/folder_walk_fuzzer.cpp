// A generated folder tree as a drop meets it: the dropped names with their kinds, and for a
// dropped folder the entries it holds. What the drop does with each name, and which full
// paths the walk of a folder goes on with.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "files/core/dropped_items.h"
#include "files/core/list_file.h"
#include "support/fuzz_check.h"

namespace {

// A file or folder name as the file search reports it: not empty, no zero, no backslash.
std::string EntryName(FuzzedDataProvider& in) {
    std::string name = in.ConsumeRandomLengthString(300);
    for (char& c : name)
        if (c == '\0' || c == '\\') c = '_';
    return name.empty() ? "x" : name;
}

std::string FolderPath(FuzzedDataProvider& in) {
    std::string folder = in.ConsumeBool() ? "C:\\" : "";
    const int depth = in.ConsumeIntegralInRange<int>(0, 12);
    for (int d = 0; d < depth; ++d) folder += EntryName(in) + '\\';
    if (in.ConsumeBool() && !folder.empty()) folder.pop_back();  // with or without its backslash
    return folder;
}

void CheckEntry(const std::string& folder, const std::string& name) {
    const std::string path = FolderEntryPath(folder, name.c_str());
    if (path.empty()) {
        const std::string joined = folder.empty() || folder.back() != '\\' ? folder + '\\' : folder;
        FUZZ_CHECK(name[0] == '.' || joined.size() + name.size() >= kListPathChars,
                   "only dot names and names too long are skipped");
        return;
    }
    FUZZ_CHECK(name[0] != '.', "dot names are skipped");
    FUZZ_CHECK(path.size() < kListPathChars, "a kept path fits a name buffer");
    FUZZ_CHECK(path.compare(0, folder.size(), folder) == 0, "a kept path starts with its folder");
    FUZZ_CHECK(path.size() >= name.size() &&
                   path.compare(path.size() - name.size(), name.size(), name) == 0,
               "a kept path ends with the entry's name");
    FUZZ_CHECK(path[path.size() - name.size() - 1] == '\\', "one backslash before the name");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const uint32_t dropped = in.ConsumeIntegralInRange<uint32_t>(1, 2000);
    const bool shift = in.ConsumeBool();
    const int named = in.ConsumeIntegralInRange<int>(1, 8);
    for (int n = 0; n < named && in.remaining_bytes() > 0; ++n) {
        const FileKind kind = static_cast<FileKind>(in.PickValueInArray(
            {int32_t(KindOther), int32_t(KindSpc), int32_t(KindList), int32_t(KindDirectory)}));
        const DropAction action = ActionForDropped(kind, dropped, shift);
        if (kind == KindList && dropped > 1)
            FUZZ_CHECK(action == DropAction::Ignore, "a list file among others is ignored");
        if (kind == KindSpc && action == DropAction::PlayNow)
            FUZZ_CHECK(dropped == 1 && shift, "only one SPC file with Shift plays at once");
        if (kind != KindDirectory) continue;
        FUZZ_CHECK(action == DropAction::SearchFolder, "a dropped folder is searched");

        const std::string folder = FolderPath(in);
        const std::string pattern = FolderSearchPattern(folder);
        FUZZ_CHECK(pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, "\\*") == 0,
                   "a folder is searched one level deep");
        FUZZ_CHECK(pattern.compare(0, folder.size(), folder) == 0, "the search starts at the folder");
        // The folder's own and parent entries come first, as the file search gives them.
        CheckEntry(folder, ".");
        CheckEntry(folder, "..");
        const int entries = in.ConsumeIntegralInRange<int>(0, 32);
        for (int e = 0; e < entries; ++e) CheckEntry(folder, EntryName(in));
    }
    return 0;
}
