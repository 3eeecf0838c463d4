// Times one library operation on an SPC file and prints the seconds it took, for the
// benchmark scripts in bench/ to compare.
//   snesapu-timing FILE render SECONDS RATE [hq]
//   snesapu-timing FILE seek SECONDS fast|slow
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "snesapu_core.h"
#include "spc_file_layout.h"

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: %s FILE render SECONDS RATE [hq] | FILE seek SECONDS fast|slow\n",
                     argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), {});
    SnesApu apu;
    if (image.size() < kSpcImageSize || !apu.load_spc(image.data())) {
        std::fprintf(stderr, "%s: not an SPC file\n", argv[1]);
        return 1;
    }
    const double seconds = std::atof(argv[3]);
    const auto start = std::chrono::steady_clock::now();
    if (std::strcmp(argv[2], "render") == 0) {
        const int rate = std::atoi(argv[4]);
        const bool hq = argc > 5 && std::strcmp(argv[5], "hq") == 0;
        if (!apu.set_options(hq ? 3 : 1, 2, 16, rate, 3, 0)) return 2;
        std::vector<int16_t> buffer(size_t(rate) / 30 * 2);
        const uint64_t total = uint64_t(seconds * rate);
        for (uint64_t done = 0; done < total;) {
            const uint32_t n = uint32_t(std::min<uint64_t>(buffer.size() / 2, total - done));
            apu.render(buffer.data(), n);
            done += n;
        }
    } else if (std::strcmp(argv[2], "seek") == 0) {
        apu.seek(uint32_t(seconds * 64000), std::strcmp(argv[4], "fast") == 0);
    } else {
        return 2;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.6f\n", took.count());
    return 0;
}
