// Choosing a priority: only High and Real time ask, and No keeps everything as it was.
#include <string>
#include <vector>

#include "app/priority.h"
#include "app/toolkit/platform_seam.h"
#include "main_window_fixture.h"
#include "settings/core/settings.h"

namespace {

struct Prompt {
    HWND owner;
    std::string text, caption;
    UINT type;
};
std::vector<Prompt> prompts;
int answer = IDNO;

int WINAPI RecordPrompt(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    prompts.push_back({owner, text, caption, type});
    return answer;
}

class PriorityTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        prompts.clear();
        Platform.MessageBoxA = RecordPrompt;
    }
    void TearDown() override {
        ApplyPriority(true);
        Platform = RealPlatformCalls();
        MainWindowTest::TearDown();
    }
};

const char kRealtimeText[] =
    "Warning!!!\r\nSetting priority as Realtime may Halt Windows !\r\nDid you really want to "
    "change priority ?!        ";
const char kHighText[] =
    "Caution !\r\nSetting priority to Highest will low perfomance of other application .\r\nChange "
    "priority ?";

TEST_F(PriorityTest, RealTimeRefusedKeepsSettingAndProcess) {
    answer = IDNO;
    ChangePriority(REALTIME_PRIORITY_CLASS);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, kRealtimeText);
    EXPECT_EQ(prompts[0].caption, "Lumivox");
    EXPECT_EQ(prompts[0].type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
    EXPECT_EQ(prompts[0].owner, MainHandle());
    EXPECT_EQ(Settings.PRIORITY, static_cast<uint32_t>(NORMAL_PRIORITY_CLASS));
    EXPECT_EQ(ReadPriority(), static_cast<DWORD>(NORMAL_PRIORITY_CLASS));
}

TEST_F(PriorityTest, HighAcceptedIsAppliedAndNotAskedAgain) {
    answer = IDYES;
    ChangePriority(HIGH_PRIORITY_CLASS);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, kHighText);
    EXPECT_EQ(Settings.PRIORITY, static_cast<uint32_t>(HIGH_PRIORITY_CLASS));
    EXPECT_EQ(ReadPriority(), static_cast<DWORD>(HIGH_PRIORITY_CLASS));

    ChangePriority(HIGH_PRIORITY_CLASS);  // already current
    EXPECT_EQ(prompts.size(), 1u);

    ApplyPriority(true);  // what shutdown does
    EXPECT_EQ(ReadPriority(), static_cast<DWORD>(NORMAL_PRIORITY_CLASS));
    EXPECT_EQ(Settings.PRIORITY, static_cast<uint32_t>(HIGH_PRIORITY_CLASS));
}

TEST_F(PriorityTest, OtherClassesAreAcceptedWithoutAsking) {
    for (DWORD value : {IDLE_PRIORITY_CLASS, BELOW_NORMAL_PRIORITY_CLASS,
                        ABOVE_NORMAL_PRIORITY_CLASS, NORMAL_PRIORITY_CLASS}) {
        ChangePriority(value);
        EXPECT_EQ(Settings.PRIORITY, value);
        EXPECT_EQ(ReadPriority(), value);
    }
    EXPECT_TRUE(prompts.empty());
}

}  // namespace
