// Renders an SPC file through SNESAPU.DLL, bound by name as the player binds it, to a raw
// PCM file, so the result can be compared byte for byte with the native spcrender.
//   snesapu_dll_render DLL IN.spc OUT.raw SECONDS RATE BITS CHANNELS MIX OPTIONS
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
using LoadFn = void(__stdcall*)(const void*);
using OptFn = void(__stdcall*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
using EmuFn = void*(__stdcall*)(void*, uint32_t, uint8_t);
}  // namespace

int main(int argc, char** argv) {
    if (argc != 10) {
        std::fprintf(stderr,
                     "usage: %s DLL IN.spc OUT.raw SECONDS RATE BITS CHANNELS MIX OPTIONS\n",
                     argv[0]);
        return 2;
    }
    HMODULE dll = LoadLibraryA(argv[1]);
    if (!dll) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    auto load =
        reinterpret_cast<LoadFn>(reinterpret_cast<void*>(GetProcAddress(dll, "LoadSPCFile")));
    auto options =
        reinterpret_cast<OptFn>(reinterpret_cast<void*>(GetProcAddress(dll, "SetAPUOpt")));
    auto emu = reinterpret_cast<EmuFn>(reinterpret_cast<void*>(GetProcAddress(dll, "EmuAPU")));
    if (!load || !options || !emu) return 1;

    FILE* in = std::fopen(argv[2], "rb");
    if (!in) return 1;
    std::vector<uint8_t> image(66048);
    const size_t got = std::fread(image.data(), 1, image.size(), in);
    std::fclose(in);
    if (got != image.size()) return 1;

    const double seconds = std::atof(argv[4]);
    const uint32_t rate = uint32_t(std::atoi(argv[5]));
    const int bits = std::atoi(argv[6]);
    const uint32_t channels = uint32_t(std::atoi(argv[7]));
    load(image.data());
    options(uint32_t(std::atoi(argv[8])), channels, uint32_t(bits), rate, 3,
            uint32_t(std::strtoul(argv[9], nullptr, 0)));

    // Buffers of about 33 ms, as the player renders them.
    const uint32_t per_buffer = rate * 33 / 1000;
    const size_t frame_bytes = channels * size_t(bits < 0 ? -bits : bits) / 8;
    std::vector<uint8_t> buffer(per_buffer * frame_bytes);
    FILE* out = std::fopen(argv[3], "wb");
    if (!out) return 1;
    const uint64_t total = uint64_t(seconds * rate + 0.5);
    for (uint64_t done = 0; done < total;) {
        const uint32_t n = uint32_t(total - done < per_buffer ? total - done : per_buffer);
        emu(buffer.data(), n, 1);
        std::fwrite(buffer.data(), frame_bytes, n, out);
        done += n;
    }
    std::fclose(out);
    FreeLibrary(dll);
    return 0;
}
