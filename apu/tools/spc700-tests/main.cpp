// spc700-tests [DIR]: runs every single-instruction vector file (00.json ... ff.json) in DIR
// on the processor and ends with one line "N passed, M failed". Exit status 1 on any failure,
// on a file that cannot be read or parsed, or when DIR holds no vector files.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "json_value.h"
#include "spc700_opcodes.h"
#include "vector_check.h"

#ifndef SPC700_TESTS_DEFAULT_DIR
#define SPC700_TESTS_DEFAULT_DIR "."
#endif

namespace fs = std::filesystem;

namespace {
// SLEEP and STOP halt the real processor; the vectors model them as plain instructions.
bool is_halting_opcode(const std::string& stem) {
    return stem == "ef" || stem == "ff";
}

bool is_vector_file(const fs::path& p) {
    std::string stem = p.stem().string();
    return p.extension() == ".json" && stem.size() == 2 &&
           std::isxdigit(static_cast<unsigned char>(stem[0])) &&
           std::isxdigit(static_cast<unsigned char>(stem[1]));
}

// The opcode table against one opcode's vectors: no vector may take longer than its cycle
// count and one must take exactly that long; unless the instruction always jumps, one must
// move the PC on by its length. "" when they agree.
std::string check_opcode_row(uint8_t opcode, const JsonValue& tests) {
    const Spc700Opcode& row = kSpc700Opcodes[opcode];
    const bool always_jumps = row.bytes == 1 ? (opcode & 0x0F) == 0x01 || opcode == 0x0F ||
                                                   opcode == 0x6F || opcode == 0x7F
                                             : opcode == 0x1F || opcode == 0x2F ||
                                                   opcode == 0x3F || opcode == 0x4F ||
                                                   opcode == 0x5F;
    size_t longest = 0;
    bool moved_by_length = false;
    for (const JsonValue& test : tests.items) {
        const JsonValue* cycles = test.find("cycles");
        const JsonValue* initial = test.find("initial");
        const JsonValue* final_state = test.find("final");
        if (!cycles || !initial || !final_state) continue;
        longest = std::max(longest, cycles->items.size());
        const JsonValue* from = initial->find("pc");
        const JsonValue* to = final_state->find("pc");
        if (from && to && ((long(to->number) - long(from->number)) & 0xFFFF) == row.bytes)
            moved_by_length = true;
    }
    if (longest != row.cycles)
        return std::string(row.mnemonic) + ": the table says " + std::to_string(row.cycles) +
               " cycles, the vectors take at most " + std::to_string(longest);
    if (!always_jumps && !moved_by_length)
        return std::string(row.mnemonic) + ": no vector moves the PC by the table's " +
               std::to_string(row.bytes) + " bytes";
    return "";
}

bool read_file(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    fs::path dir = argc > 1 ? argv[1] : SPC700_TESTS_DEFAULT_DIR;
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (is_vector_file(it->path())) files.push_back(it->path());
    if (ec)
        std::fprintf(stderr, "cannot read %s: %s\n", dir.string().c_str(), ec.message().c_str());
    std::sort(files.begin(), files.end());

    VectorCheck check;
    long passed = 0, failed = 0;
    bool broken = ec || files.empty();
    if (files.empty() && !ec) std::fprintf(stderr, "no vector files in %s\n", dir.string().c_str());
    for (const fs::path& file : files) {
        std::string stem = file.stem().string();
        if (is_halting_opcode(stem)) {
            std::printf("%s: skipped (halts the processor)\n", stem.c_str());
            continue;
        }
        std::string text, error;
        JsonValue tests;
        if (!read_file(file, text) || !parse_json(text, tests, error) ||
            tests.kind != JsonValue::Array) {
            std::printf("%s: unreadable vector file %s\n", stem.c_str(), error.c_str());
            broken = true;
            continue;
        }
        const std::string row_fault =
            check_opcode_row(uint8_t(std::stoul(stem, nullptr, 16)), tests);
        if (!row_fault.empty()) {
            std::printf("%s: opcode table: %s\n", stem.c_str(), row_fault.c_str());
            broken = true;
        }
        long file_failed = 0;
        std::string first;
        for (const JsonValue& test : tests.items) {
            std::string fault = check.run(test);
            if (fault.empty()) {
                passed++;
                continue;
            }
            failed++;
            if (file_failed++ == 0) {
                const JsonValue* name = test.find("name");
                first = (name && name->kind == JsonValue::String ? name->text : "?") + ": " + fault;
            }
        }
        if (file_failed)
            std::printf("%s: %ld of %zu failed; first: %s\n", stem.c_str(), file_failed,
                        tests.items.size(), first.c_str());
    }
    std::printf("%ld passed, %ld failed\n", passed, failed);
    return (failed || broken) ? 1 : 0;
}
