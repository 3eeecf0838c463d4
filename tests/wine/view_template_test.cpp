// When the view area's text changes: loading a file, choosing a view, pausing and stopping
// set the template of the current view; before any file it keeps the about text.
#include <string>

#include "app/window_proc.h"
#include "display/core/indicator_meters.h"
#include "display/core/view_template.h"
#include "display/view_area.h"
#include "files/core/spc_image.h"
#include "files/spc_file.h"
#include "playback/core/playback_state.h"
#include "playback/transport.h"
#include "settings/core/settings.h"
#include "transport_fixture.h"

namespace {

class ViewTemplateTest : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        AttachViewArea(Main().IndicatorStatic.Handle());
    }
    void TearDown() override {
        AttachViewArea(nullptr);
        TransportTest::TearDown();
    }
    std::string Shown() { return WindowText(Main().IndicatorStatic.Handle()); }
    void Mark() { SetWindowTextA(Main().IndicatorStatic.Handle(), "marked"); }
};

TEST_F(ViewTemplateTest, BeforeAnyFileTheAboutTextStays) {
    const std::string about = Shown();
    SelectView(5);
    PausePlayback();
    ClosePlayback(false);
    EXPECT_EQ(Shown(), about);
}

TEST_F(ViewTemplateTest, LoadingChoosingPausingAndStoppingShowTheCurrentTemplate) {
    Settings.INFO = 5;
    OpenSpc(SharedSpcPath("snesgss-usability-test-binary-tag.spc").c_str());
    ASSERT_NE(FileLoaded, 0);
    EXPECT_EQ(Shown(), ComposeViewTemplate(SpcImage, 5));
    EXPECT_NE(Shown().find("Title    : Usability test"), std::string::npos);

    SelectView(6);
    EXPECT_EQ(Shown(), ComposeViewTemplate(SpcImage, 6));
    Mark();
    SelectView(6);
    EXPECT_EQ(Shown(), "marked") << "the current view again changes nothing";

    PausePlayback();
    EXPECT_EQ(Shown(), ComposeViewTemplate(SpcImage, 6));
    Mark();
    ClosePlayback(true);
    EXPECT_EQ(Shown(), "marked") << "a restart leaves it to the next start";
    ClosePlayback(false);
    EXPECT_EQ(Shown(), ComposeViewTemplate(SpcImage, 6));
}

TEST_F(ViewTemplateTest, ChoosingTheGraphicViewAndStartingPlaybackResetTheMeters) {
    FileLoaded = kFlagSet;
    Settings.HIDELENG = 1234;
    auto fill = [] {
        IndicatorMeters.Master = {40, 41};
        for (int v = 0; v < kVoiceCount; ++v) {
            IndicatorMeters.Voice[v] = {30, 31};
            IndicatorMeters.HideCounter[v] = 7;
        }
    };
    auto expectReset = [](const char* when) {
        EXPECT_EQ(IndicatorMeters.Master.Left + IndicatorMeters.Master.Right, 0) << when;
        for (int v = 0; v < kVoiceCount; ++v) {
            EXPECT_EQ(IndicatorMeters.Voice[v].Left + IndicatorMeters.Voice[v].Right, 0) << when;
            EXPECT_EQ(IndicatorMeters.HideCounter[v], 1234u) << when;
        }
    };
    Settings.INFO = 3;
    fill();
    SelectView(2);
    EXPECT_EQ(IndicatorMeters.Master.Left, 40) << "other views keep the meters";
    SelectView(0);
    expectReset("view 0 chosen");
    EXPECT_EQ(Shown(), ComposeViewTemplate(SpcImage, 0));

    fill();
    StartPlayback();
    expectReset("playback started");
}

}  // namespace
