#include "batch_inputs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

bool has_spc_extension(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".spc";
}

// The folder's songs in name order, or false with a reason.
bool list_folder(const std::string& folder, std::vector<std::string>& songs,
                 std::string& problem) {
    std::error_code ec;
    std::vector<std::string> found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind_ec;
        if (it->is_regular_file(kind_ec) && has_spc_extension(it->path()))
            found.push_back(it->path().string());
    }
    if (ec) {
        problem = "cannot list " + folder + ": " + ec.message();
        return false;
    }
    if (found.empty()) {
        problem = folder + ": no .spc files in this folder";
        return false;
    }
    std::sort(found.begin(), found.end());
    songs.insert(songs.end(), found.begin(), found.end());
    return true;
}

}  // namespace

std::vector<BatchItem> list_batch_items(const std::vector<std::string>& inputs,
                                        const std::string& output_dir, bool raw,
                                        std::vector<std::string>& problems) {
    std::vector<std::string> songs;
    for (const std::string& input : inputs) {
        std::error_code ec;
        if (!fs::is_directory(input, ec)) {
            songs.push_back(input);
            continue;
        }
        std::string problem;
        if (!list_folder(input, songs, problem)) problems.push_back(problem);
    }

    std::vector<BatchItem> items;
    std::map<std::string, std::string> input_of_output;
    for (const std::string& song : songs) {
        fs::path name = fs::path(song).filename();
        name.replace_extension(raw ? ".raw" : ".wav");
        const std::string output = (fs::path(output_dir) / name).string();
        const auto [previous, fresh] = input_of_output.emplace(output, song);
        if (!fresh) {
            problems.push_back(song + ": its output " + output + " is already that of " +
                               previous->second);
            continue;
        }
        items.push_back({song, output});
    }
    return items;
}
