// Writes the demo song's SPC file: make_demo_spc OUT.spc
#include <cstdio>
#include <exception>
#include <fstream>

#include "demo_spc.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_spc OUT.spc\n");
        return 2;
    }
    try {
        const std::vector<uint8_t> file = demo_spc::build();
        std::ofstream out(argv[1], std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "make_demo_spc: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_demo_spc: %s\n", e.what());
        return 1;
    }
    return 0;
}
