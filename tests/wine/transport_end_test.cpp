// The end of an item on the buffer pump's tick: the end tick, the silence rule with the
// default lengths, and what each play order does afterwards.
#include <cstring>

#include "emu/snesapu_table.h"
#include "playback/core/playback_state.h"
#include "playback/transport.h"
#include "playback/wave_stream.h"
#include "settings/core/settings.h"
#include "transport_fixture.h"

namespace {

using Lines = std::vector<std::string>;
constexpr uint8_t kSlot = 4;

class EndOfItemTest : public TransportTest {
protected:
    // The buffer being heard: silent, or with voice 2 sounding.
    void HearSilence() { std::memset(WaveStream.Snapshots[kSlot].DspRegs, 0, 128); }
    void HearVoice() {
        HearSilence();
        WaveStream.Snapshots[kSlot].DspRegs[2 * 16 + 1] = 0x40;  // right volume
        WaveStream.Snapshots[kSlot].DspRegs[2 * 16 + 8] = 0x10;  // envelope
    }
    void CheckAt(uint32_t liveTick) {
        *SnesApu.Tick = liveTick;
        CheckEndOfItem(kSlot);
    }
    bool Ended() { return PlaybackState.EndTick == 0xFFFFFFFFu; }
};

TEST_F(EndOfItemTest, SilenceEndsADefaultLengthItemAfterNextLeng) {
    Settings.PLAYTYPE = 0;
    SetTagTimes("", "");
    StartPlayback();
    ASSERT_NE(PlaybackState.DefaultLength, 0);

    HearSilence();
    CheckAt(1000);
    EXPECT_EQ(PlaybackState.SilenceDeadline, 1000u + 5000u * 64);
    CheckAt(1000 + 5000 * 64 - 1);
    EXPECT_FALSE(Ended());

    HearVoice();  // the song sounds again before the deadline
    CheckAt(330000);
    EXPECT_EQ(PlaybackState.SilenceDeadline, 0u);

    HearSilence();
    CheckAt(400000);
    CheckAt(400000 + 320000 - 1);
    EXPECT_FALSE(Ended());
    EXPECT_TRUE(PlaybackState.DeviceOpen);
    CheckAt(400000 + 320000);
    EXPECT_TRUE(Ended());
    EXPECT_FALSE(PlaybackState.DeviceOpen);
    EXPECT_EQ(DeviceCalls(), (Lines{"Open", "Reset", "Close"}));
}

TEST_F(EndOfItemTest, TaggedItemIgnoresSilenceAndEndsAtItsTick) {
    Settings.PLAYTYPE = 0;
    SetTagTimes("120", "10000");
    StartPlayback();
    HearSilence();
    CheckAt(8000000);
    EXPECT_EQ(PlaybackState.SilenceDeadline, 0u);
    CheckAt(8543679);
    EXPECT_FALSE(Ended());
    CheckAt(8543680);
    EXPECT_TRUE(Ended());
    EXPECT_FALSE(PlaybackState.DeviceOpen);
}

TEST_F(EndOfItemTest, PlayOrdersAfterTheEnd) {
    const struct {
        uint32_t order;
        bool open;     // still playing afterwards
        bool restart;  // closing with a restart request
    } cases[] = {
        {0, false, false}, {1, false, false}, {2, false, false}, {3, false, false},
        {4, false, false}, {5, false, true},  {6, true, false},  {77, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        Settings.PLAYTYPE = c.order;
        SetTagTimes("1", "0");
        PlaybackState.DeviceOpen = 0;
        PlaybackState.RestartOnClose = 0;
        StartPlayback();
        CheckAt(2000000);
        EXPECT_TRUE(Ended());
        EXPECT_EQ(PlaybackState.DeviceOpen != 0, c.open);
        EXPECT_EQ(PlaybackState.RestartOnClose != 0, c.restart);
        // Once disarmed, later ticks change nothing.
        ClearCalls();
        CheckAt(4000000);
        EXPECT_TRUE(DeviceCalls().empty());
    }
}

TEST_F(EndOfItemTest, CurrentOrderStartsTheSameItemAgainOnClose) {
    Settings.PLAYTYPE = 5;
    SetTagTimes("1", "0");
    StartPlayback();
    CheckAt(2000000);
    ClearCalls();
    SendMessageA(MainHandle(), MM_WOM_CLOSE, 0, 0);
    Lines calls = LibraryCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "LoadSPCFile 00000000");
    EXPECT_EQ(calls.back(), "SetAPULength 64000 0");
    EXPECT_EQ(PlaybackState.EndTick, 64000u + 192000u + 31680u);
    EXPECT_TRUE(PlaybackState.DeviceOpen);
}

}  // namespace
