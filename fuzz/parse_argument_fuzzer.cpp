// Any command line through the tokenizer: the two calls start-up makes (program path, then
// the file argument to the end of the line), and a caller stepping over every argument.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "app/core/command_line.h"
#include "support/fuzz_check.h"

namespace {

bool IsBlank(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u <= ' ' || u == 0x7F;
}

// Every argument is trimmed text taken from the line itself.
void CheckArgument(const std::string& argument, const std::string& line) {
    FUZZ_CHECK(argument.size() <= line.size(), "an argument is no longer than the line");
    if (argument.empty()) return;
    FUZZ_CHECK(!IsBlank(argument.front()) && !IsBlank(argument.back()), "arguments are trimmed");
    FUZZ_CHECK(line.find(argument) != std::string::npos, "an argument is text of the line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The process command line is a zero-terminated string: what follows a zero is not part
    // of it. It sits in a buffer of its exact size so that a read past it is caught.
    const size_t length = strnlen(reinterpret_cast<const char*>(data), size);
    if (length > 100000) return 0;
    std::unique_ptr<char[]> buffer(new char[length + 1]);
    std::memcpy(buffer.get(), data, length);
    buffer[length] = 0;
    const std::string line(buffer.get(), length);
    const int count = static_cast<int>(length);

    int position = 1;
    const std::string program = ParseArgument(buffer.get(), position, count, false);
    CheckArgument(program, line);
    FUZZ_CHECK(position >= 1 && position <= count + 2, "the position stays by the line");
    const int afterProgram = position;
    const std::string file = ParseArgument(buffer.get(), position, count, true);
    CheckArgument(file, line);
    FUZZ_CHECK(position >= afterProgram && position <= count + 2, "the position only advances");
    // The file argument runs to the end of the line unless it is quoted.
    const size_t start = line.find_first_not_of(' ', static_cast<size_t>(afterProgram - 1));
    if (afterProgram <= count && start != std::string::npos && line[start] != '"' &&
        line[start] != '\'')
        FUZZ_CHECK(position == count + 1, "an unquoted file argument takes the rest of the line");

    const std::string folder = ProgramDirOf(program);
    FUZZ_CHECK(program.compare(0, folder.size(), folder) == 0, "the folder begins the path");
    FUZZ_CHECK(folder.empty() || folder.back() == '\\', "the folder ends in a backslash");

    // Stepping over every argument ends: each call either moves on or meets only spaces.
    position = 1;
    for (int calls = 0; position <= count; ++calls) {
        FUZZ_CHECK(calls <= count, "stepping over the arguments ends");
        const int before = position;
        CheckArgument(ParseArgument(buffer.get(), position, count, false), line);
        if (position == before) {
            FUZZ_CHECK(line.find_first_not_of(' ', before - 1) == std::string::npos,
                       "a call that does not advance saw only spaces");
            break;
        }
    }
    return 0;
}
