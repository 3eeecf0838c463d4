// Classifying and opening SPC files from disk, including the ways that can go wrong.
#include <cstring>
#include <string>

#include "files/core/spc_image.h"
#include "files/spc_file.h"
#include "playback/core/playback_state.h"
#include "playback/transport.h"
#include "transport_fixture.h"

namespace {

const char kSignature[] = "SNES-SPC700 Sound File Data ";

template <size_t N>
std::string Field(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// The first song load among the library calls. With the test double's Script700 engine,
// opening a song first hands over its companion script (here: none, so null).
std::string FirstLoad(const Lines& calls) {
    for (const std::string& call : calls)
        if (call.rfind("LoadSPCFile", 0) == 0) return call;
    return "(no LoadSPCFile)";
}

TEST_F(TransportTest, ClassifiesByContentAndFolders) {
    const std::string lower = TempPath("lower.spc");
    WriteBytes(lower, "snes-spc700 sound file data v0.30");
    const std::string shortFile = TempPath("short.spc");
    WriteBytes(shortFile, std::string(kSignature, 27));
    const std::string onlySignature = TempPath("sig.bin");
    WriteBytes(onlySignature, kSignature);
    const std::string list = TempPath("songs.txt");
    WriteBytes(list, "Velmora Kestrel ListFile v1.0\r\n");
    const std::string folder = TempPath("x.spc");
    CreateDirectoryA(folder.c_str(), nullptr);

    const struct {
        std::string path;
        FileKind kind;
    } cases[] = {
        {SharedSpcPath("krom-twinkle.spc"), KindSpc},
        {SharedSpcPath("spctag-binary.spc"), KindSpc},
        {SharedSpcPath("MANIFEST.tsv"), KindOther},
        {lower, KindOther},
        {shortFile, KindOther},
        {onlySignature, KindSpc},
        {list, KindList},
        {folder, KindDirectory},
        {TempPath("missing.spc"), KindOther},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassifyFile(c.path.c_str()), c.kind) << c.path;
}

TEST_F(TransportTest, OpeningASongLoadsNormalisesAndPlaysIt) {
    const std::string path = SharedSpcPath("snesgss-usability-test-binary-tag.spc");
    OpenSpc(path.c_str());

    EXPECT_NE(FileLoaded, 0);
    EXPECT_EQ(std::string(CurrentPath), path);
    EXPECT_EQ(Field(SpcImage.SongTitle), "Usability test");
    EXPECT_EQ(SpcImage.TitleFromFileName, 0);
    EXPECT_EQ(Field(SpcImage.PlaySeconds), "083");
    EXPECT_EQ(Field(SpcImage.FadeMilliseconds), "05670");
    Lines calls = LibraryCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "SetScript700 (null)");
    EXPECT_EQ(calls.at(1), "LoadSPCFile 00020000");
    EXPECT_EQ(calls.back(), "SetAPULength 5312000 362880");
    EXPECT_TRUE(PlaybackState.DeviceOpen);
    EXPECT_TRUE(messages.empty());
}

TEST_F(TransportTest, FileWithoutTagTakesItsTitleFromTheFileName) {
    OpenSpc(SharedSpcPath("elix-smash-it-no-tag.spc").c_str());
    EXPECT_EQ(SpcImage.TitleFromFileName, 1);
    EXPECT_EQ(Field(SpcImage.SongTitle).rfind("elix-smash-it-no-tag", 0), 0u)
        << Field(SpcImage.SongTitle);
    EXPECT_EQ(Field(SpcImage.PlaySeconds), "");
    EXPECT_EQ(Field(SpcImage.FadeMilliseconds), "");
    EXPECT_NE(PlaybackState.DefaultLength, 0);
}

// Names with brackets are common in song collections; the platform's title service may
// refuse them, and the title must still be the file name.
TEST_F(TransportTest, BracketedFileNameStillGivesTheTitle) {
    const std::string path = TempPath("Eyes on Me! [2 = Original].spc");
    WriteBytes(path, ReadSharedSpc("elix-smash-it-no-tag.spc"));
    OpenSpc(path.c_str());
    EXPECT_EQ(SpcImage.TitleFromFileName, 1);
    EXPECT_EQ(Field(SpcImage.SongTitle).rfind("Eyes on Me! [2 = Original]", 0), 0u)
        << Field(SpcImage.SongTitle);
}

// An xid6 area past the image is never read; a tag without a song title takes the name.
TEST_F(TransportTest, LongerFileFillsTheImageWithItsFirstBytesOnly) {
    const char* name = "snesgss-808-malformed-xid6.spc";
    const std::string file = ReadSharedSpc(name);
    ASSERT_GT(file.size(), kSpcImageSize);
    OpenSpc(SharedSpcPath(name).c_str());

    EXPECT_EQ(std::memcmp(ImageBytes(SpcImage) + 0x100, file.data() + 0x100, kSpcImageSize - 0x100),
              0);
    EXPECT_EQ(SpcImage.TitleFromFileName, 1);
    EXPECT_EQ(Field(SpcImage.PlaySeconds), "828");
    EXPECT_EQ(Field(SpcImage.FadeMilliseconds), "9000");
    EXPECT_EQ(LibraryCalls().back(), "SetAPULength 52992000 576000");
    EXPECT_EQ(PlaybackState.EndTick, 52992000u + 576000u + 192000u + 31680u);
}

class PlayingSongTest : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        previousPath_ = SharedSpcPath("krom-twinkle.spc");
        OpenSpc(previousPath_.c_str());
        ASSERT_TRUE(PlaybackState.DeviceOpen);
        std::memcpy(&before_, &SpcImage, sizeof before_);
        ClearCalls();
    }
    // The previous song is still current and still playing, and the user was told.
    void ExpectNothingChanged() {
        EXPECT_EQ(messages, (Lines{"Error ! File not found !!!"}));
        EXPECT_EQ(std::memcmp(&before_, &SpcImage, sizeof before_), 0);
        EXPECT_EQ(std::string(CurrentPath), previousPath_);
        EXPECT_TRUE(PlaybackState.DeviceOpen);
        EXPECT_TRUE(DeviceCalls().empty());
        EXPECT_TRUE(LibraryCalls().empty());
    }
    static SpcImageLayout before_;
    std::string previousPath_;
};
SpcImageLayout PlayingSongTest::before_;

TEST_F(PlayingSongTest, MissingFile) {
    OpenSpc(TempPath("gone.spc").c_str());
    ExpectNothingChanged();
}

TEST_F(PlayingSongTest, FileThatVanishesAfterClassification) {
    const std::string path = TempPath("brief.spc");
    WriteBytes(path, ReadSharedSpc("krom-axel-f.spc"));
    ASSERT_EQ(ClassifyFile(path.c_str()), KindSpc);
    DeleteFileA(path.c_str());
    OpenSpc(path.c_str());
    ExpectNothingChanged();
}

TEST_F(PlayingSongTest, FolderNamedLikeASong) {
    const std::string folder = TempPath("x.spc");
    CreateDirectoryA(folder.c_str(), nullptr);
    OpenSpc(folder.c_str());
    ExpectNothingChanged();
}

TEST_F(PlayingSongTest, FirstOpenFailureLeavesNothingLoaded) {
    FileLoaded = 0;
    OpenSpc(TempPath("gone.spc").c_str());
    EXPECT_EQ(FileLoaded, 0);
}

TEST_F(PlayingSongTest, SignatureOnlyFileReplacesOnlyItsBytesAndRestarts) {
    const std::string path = TempPath("sig.spc");
    WriteBytes(path, kSignature);
    OpenSpc(path.c_str());

    const uint8_t* now = ImageBytes(SpcImage);
    const uint8_t* was = ImageBytes(before_);
    EXPECT_EQ(std::memcmp(now, kSignature, 28), 0);
    EXPECT_EQ(std::memcmp(now + 28, was + 28, 0x2E - 28), 0);  // rest of header, registers
    EXPECT_EQ(std::memcmp(now + 0x100, was + 0x100, kSpcImageSize - 0x100), 0);  // RAM, DSP
    EXPECT_EQ(std::string(CurrentPath), path);
    EXPECT_TRUE(messages.empty());

    // The device was open, so the new image starts once it reports the close.
    EXPECT_FALSE(PlaybackState.DeviceOpen);
    EXPECT_NE(PlaybackState.RestartOnClose, 0);
    SendMessageA(MainHandle(), MM_WOM_CLOSE, 0, 0);
    EXPECT_TRUE(PlaybackState.DeviceOpen);
    EXPECT_EQ(FirstLoad(LibraryCalls()), "LoadSPCFile F8030C61");  // the old registers, kept
}

// A cut-off file is loaded as it is: its bytes over the start of the image, the rest
// still the previous song's, and its own tag in force.
TEST_F(PlayingSongTest, TruncatedFileReplacesOnlyWhatItHolds) {
    const char* name = "chrono-trigger-undersea-palace-truncated.spc";
    const std::string file = ReadSharedSpc(name);
    ASSERT_LT(file.size(), kSpcImageSize);
    OpenSpc(SharedSpcPath(name).c_str());

    const uint8_t* now = ImageBytes(SpcImage);
    EXPECT_EQ(std::memcmp(now + 0x100, file.data() + 0x100, file.size() - 0x100), 0);
    EXPECT_EQ(std::memcmp(now + file.size(), ImageBytes(before_) + file.size(),
                          kSpcImageSize - file.size()),
              0);
    EXPECT_EQ(Field(SpcImage.SongTitle), "Undersea Palace");
    EXPECT_EQ(SpcImage.TitleFromFileName, 0);
    EXPECT_TRUE(messages.empty());

    SendMessageA(MainHandle(), MM_WOM_CLOSE, 0, 0);
    EXPECT_TRUE(PlaybackState.DeviceOpen);
    EXPECT_EQ(LibraryCalls().back(), "SetAPULength 11520000 640000");
}

TEST_F(PlayingSongTest, LoadingWhilePausedPlaysTheNewFileUnpaused) {
    PausePlayback();
    OpenSpc(SharedSpcPath("elix-smash-it-no-tag.spc").c_str());
    SendMessageA(MainHandle(), MM_WOM_CLOSE, 0, 0);
    EXPECT_TRUE(PlaybackState.DeviceOpen);
    EXPECT_FALSE(PlaybackState.Paused);
    EXPECT_EQ(FirstLoad(LibraryCalls()), "LoadSPCFile 00030000");
}

}  // namespace
