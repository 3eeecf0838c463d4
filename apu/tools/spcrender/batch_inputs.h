// What a batch renders: the inputs named on the command line, folders expanded to their
// .spc files, each paired with its output in the output folder.
#pragma once
#include <string>
#include <vector>

struct BatchItem {
    std::string input;
    std::string output;
};

// Files stay as given (a missing one fails later, when it is read); a folder stands for
// the .spc files directly in it, in name order. Inputs that cannot be rendered (an
// unreadable folder, one without songs, a second input with the same output name) are left
// out with one line each in `problems`.
std::vector<BatchItem> list_batch_items(const std::vector<std::string>& inputs,
                                        const std::string& output_dir, bool raw,
                                        std::vector<std::string>& problems);
