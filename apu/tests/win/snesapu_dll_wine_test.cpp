// Loads the built SNESAPU.DLL the way the player does and checks it against the core it
// wraps, linked into this program.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "snesapu_core.h"
#include "spc_file_layout.h"

namespace {

const char* const kExports[] = {
    "EmuAPU",        "GetAPUData",   "GetScript700Data", "GetScript700Version",
    "GetSPCRegs",    "LoadSPCFile",  "SeekAPU",          "SetAPULength",
    "SetAPUOpt",     "SetAPUSmpClk", "SetDSPAmp",        "SetDSPEFBCT",
    "SetDSPPitch",   "SetDSPStereo", "SetScript700",     "SetScript700Callback",
    "SetTimerTrick", "SNESAPUInfo",
};

// Wine maps the Unix tree under drive Z:.
std::string windows_path(std::string unix_path) {
    for (char& c : unix_path)
        if (c == '/') c = '\\';
    return "Z:" + unix_path;
}

std::vector<uint8_t> read_corpus_file(const char* name) {
    std::ifstream in(windows_path(std::string(LUMIVOX_SHARED_DIR) + "/spc/" + name),
                     std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint64_t fnv1a(const std::vector<uint8_t>& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : bytes) h = (h ^ b) * 0x100000001b3ull;
    return h;
}

using InfoFn = void(__stdcall*)(uint32_t*, uint32_t*, uint32_t*);
using LoadFn = void(__stdcall*)(const void*);
using OptFn = void(__stdcall*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
using EmuFn = void*(__stdcall*)(void*, uint32_t, uint8_t);
using DataFn = void(__stdcall*)(uint8_t**, uint8_t**, uint8_t**, uint32_t**, uint8_t**, uint8_t**,
                                uint32_t**, uint32_t**);
using VersionFn = uint32_t(__stdcall*)();
using SeekFn = void(__stdcall*)(uint32_t, uint8_t);

class SnesApuDll : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryA(windows_path(LUMIVOX_DLL_PATH).c_str());
        ASSERT_NE(module_, nullptr) << LUMIVOX_DLL_PATH;
    }
    void TearDown() override {
        if (module_) FreeLibrary(module_);
    }
    template <typename F>
    F bind(const char* name) {
        return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    }
    // The live data pointers, fetched as the player does, once.
    void fetch_data() {
        bind<DataFn>("GetAPUData")(&ram, &xram, &ports, &ticks, &dsp, &voices, &peak_l, &peak_r);
    }
    HMODULE module_ = nullptr;
    uint8_t *ram = nullptr, *xram = nullptr, *ports = nullptr, *dsp = nullptr, *voices = nullptr;
    uint32_t *ticks = nullptr, *peak_l = nullptr, *peak_r = nullptr;
};

}  // namespace

TEST_F(SnesApuDll, BindsAllEntryPointsAndReportsVersionTwo) {
    for (const char* name : kExports) EXPECT_NE(bind<void*>(name), nullptr) << name;
    uint32_t version = 0, scratch = 0;
    bind<InfoFn>("SNESAPUInfo")(&version, &scratch, &scratch);
    EXPECT_GE(version, 0x20000u);
    EXPECT_LT(version, 0x30000u);
    EXPECT_NE(bind<VersionFn>("GetScript700Version")(), 10u);
}

TEST_F(SnesApuDll, VersionResourceCarriesBothStrings) {
    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(module_, path, MAX_PATH), 0u);
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, info.data()));
    for (const char* key : {"FileDescription", "ProductVersion"}) {
        char* value = nullptr;
        UINT length = 0;
        const std::string block = std::string("\\StringFileInfo\\000004B0\\") + key;
        ASSERT_TRUE(
            VerQueryValueA(info.data(), block.c_str(), reinterpret_cast<void**>(&value), &length))
            << key;
        EXPECT_GT(std::strlen(value), 0u) << key;
    }
}

TEST_F(SnesApuDll, RendersLikeTheCoreItWraps) {
    const std::vector<uint8_t> image = read_corpus_file("krom-twinkle.spc");
    ASSERT_GE(image.size(), kSpcImageSize);
    fetch_data();
    const struct {
        uint32_t mix, channels;
        int bits;
        uint32_t rate, frames;
    } cases[] = {
        {1, 2, 16, 32000, 64000},
        {3, 2, -32, 44100, 44100},
        {1, 1, 8, 22050, 22050},
    };
    for (const auto& c : cases) {
        SnesApu core;
        core.load_spc(image.data());
        core.set_options(int(c.mix), int(c.channels), c.bits, int(c.rate), 3, 0);
        const size_t bytes = size_t(c.frames) * c.channels *
                             (c.bits == 8    ? 1
                              : c.bits == 16 ? 2
                                             : 4);
        std::vector<uint8_t> expected(bytes), actual(bytes);
        core.render(expected.data(), c.frames);

        bind<LoadFn>("LoadSPCFile")(image.data());
        bind<OptFn>("SetAPUOpt")(c.mix, c.channels, uint32_t(c.bits), c.rate, 3, 0);
        bind<EmuFn>("EmuAPU")(actual.data(), c.frames, 1);
        EXPECT_EQ(actual, expected) << c.bits << " bits at " << c.rate;
        EXPECT_EQ(*ticks, *core.tick_counter());
        EXPECT_EQ(std::memcmp(dsp, core.dsp_registers(), 128), 0);
        EXPECT_EQ(std::memcmp(ram, core.ram(), 65536), 0);
        std::printf("render hash %d bits %u Hz: %016llx\n", c.bits, c.rate,
                    (unsigned long long)fnv1a(actual));
    }
}

TEST_F(SnesApuDll, SeekAdvancesTheTickCounter) {
    const std::vector<uint8_t> image = read_corpus_file("krom-twinkle.spc");
    ASSERT_GE(image.size(), kSpcImageSize);
    fetch_data();
    bind<LoadFn>("LoadSPCFile")(image.data());
    EXPECT_EQ(*ticks, 0u);
    bind<SeekFn>("SeekAPU")(64000, 255);
    EXPECT_EQ(*ticks, 64000u);
    bind<SeekFn>("SeekAPU")(64000, 0);
    EXPECT_EQ(*ticks, 128000u);
}
