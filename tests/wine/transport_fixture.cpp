#include "transport_fixture.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "app/core/app_identity.h"
#include "app/toolkit/platform_seam.h"
#include "emu/load_snesapu.h"
#include "fake_snesapu_folder.h"
#include "files/core/spc_image.h"
#include "playback/core/playback_state.h"
#include "playback/wave_stream.h"
#include "wave_out_recorder.h"

Lines TransportTest::messages;

namespace {

int WINAPI RecordMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const bool proper = owner == MainObject->MainWindow.Handle() &&
                        std::strcmp(caption, kMessageCaption) == 0 &&
                        (type & MB_ICONMASK) == MB_ICONWARNING;
    TransportTest::messages.push_back(
        proper ? text : std::string("(wrong owner, caption or icon) ") + text);
    return IDOK;
}

bool StartsWith(const std::string& line, const char* prefix) {
    return line.rfind(prefix, 0) == 0;
}

Lines SplitLines(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void RemoveFolder(const std::string& dir) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((dir + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveFolder(dir + name + "\\");
            else
                DeleteFileA((dir + name).c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(dir.c_str());
}

}  // namespace

void TransportTest::SetUp() {
    MainWindowTest::SetUp();
    ASSERT_EQ(LoadSnesApu(FakeSnesApuFolder("complete").c_str()), 0);
    RecordWaveOut();
    Platform.MessageBoxA = RecordMessageBox;
    messages.clear();

    std::memset(&PlaybackState, 0, sizeof PlaybackState);
    std::memset(WaveStream.Snapshots, 0, sizeof WaveStream.Snapshots);
    WaveStream.Current = 0;
    std::memset(CurrentPath, 0, sizeof CurrentPath);
    std::memcpy(SpcImage.Header, "SNES-SPC700 Sound File Data v0.30", 33);
    SpcImage.TagFlag = kId666TagFlag;

    char base[MAX_PATH];
    char unique[MAX_PATH];
    GetTempPathA(sizeof base, base);
    GetTempFileNameA(base, "lvx", 0, unique);
    DeleteFileA(unique);
    CreateDirectoryA(unique, nullptr);
    tempDir_ = std::string(unique) + "\\";
    ClearCalls();
}

void TransportTest::TearDown() {
    RestoreWaveOut();
    Platform = RealPlatformCalls();
    FreeSnesApu();
    std::memset(&PlaybackState, 0, sizeof PlaybackState);
    RemoveFolder(tempDir_);
    MainWindowTest::TearDown();
}

Lines TransportTest::LibraryCalls() {
    Lines calls;
    for (const std::string& line : SplitLines(FakeCalls()))
        if (!StartsWith(line, "EmuAPU") && !StartsWith(line, "GetSPCRegs")) calls.push_back(line);
    return calls;
}

void TransportTest::ClearCalls() {
    ClearFakeCalls();
    WaveOutLog.calls.clear();
}

Lines TransportTest::DeviceCalls() {
    Lines calls;
    for (const std::string& call : WaveOutLog.calls)
        if (!StartsWith(call, "Prepare") && !StartsWith(call, "Unprepare") &&
            !StartsWith(call, "Write"))
            calls.push_back(call);
    return calls;
}

void TransportTest::SetTagTimes(const char* seconds, const char* fade) {
    std::memset(SpcImage.PlaySeconds, 0, sizeof SpcImage.PlaySeconds);
    std::memset(SpcImage.FadeMilliseconds, 0, sizeof SpcImage.FadeMilliseconds);
    std::memcpy(SpcImage.PlaySeconds, seconds, strnlen(seconds, sizeof SpcImage.PlaySeconds));
    std::memcpy(SpcImage.FadeMilliseconds, fade, strnlen(fade, sizeof SpcImage.FadeMilliseconds));
}

std::string TransportTest::TempPath(const std::string& name) {
    return tempDir_ + name;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string SharedSpcPath(const char* name) {
    return std::string("Z:") + LUMIVOX_SHARED_DIR + "/spc/" + name;
}

std::string ReadSharedSpc(const char* name) {
    std::ifstream in(SharedSpcPath(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
