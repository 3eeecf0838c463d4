#include <gtest/gtest.h>

#include <cstring>

#include "snesapu_interface.h"
#include "snesapu_voice_records.h"

TEST(SnesApuVoiceRecords, EnvelopeModeFromAdsrAndGain) {
    const struct {
        uint8_t adsr1, gain, mode;
    } cases[] = {
        {0x80, 0x00, 0}, {0x8F, 0xFF, 0}, {0x00, 0x7F, 1}, {0x00, 0x80, 2},
        {0x00, 0xA0, 3}, {0x00, 0xC0, 4}, {0x00, 0xE0, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(envelope_mode(c.adsr1, c.gain), c.mode) << int(c.adsr1) << " " << int(c.gain);
}

TEST(SnesApuVoiceRecords, RecordCarriesRegistersSynthesisStateAndKeepsCallerBits) {
    using L = VoiceRecordLayout;
    uint8_t regs[128] = {}, ram[0x10000] = {};
    regs[0x5D] = 0x12;  // sample directory at 0x1200
    uint8_t* v3 = regs + 3 * 16;
    v3[2] = 0x34;
    v3[3] = 0x52;  // pitch 0x1234 (bits above 13 ignored)
    v3[4] = 5;     // source 5: directory entry at 0x1214
    v3[5] = 0x00;
    v3[7] = 0xC5;  // GAIN linear increase
    v3[8] = 0x40;
    v3[9] = 0xF0;
    ram[0x1214] = 0x00;
    ram[0x1215] = 0x30;
    ram[0x1216] = 0x09;
    ram[0x1217] = 0x30;
    VoiceSynthesisState state;
    state.brr_header = 0xB6;
    state.envelope_stage = 2;
    state.envelope_level = 0x400;
    state.peak_left = 1234;
    state.peak_right = 70000;
    uint8_t record[L::kSize];
    std::memset(record, 0xEE, sizeof record);
    record[L::kFlags] = 0x81;  // muted, plus a bit of the caller's
    describe_voice(regs, ram, 3, 0x20000, state, record);
    auto u16 = [&](size_t at) { return record[at] | record[at + 1] << 8; };
    auto u32 = [&](size_t at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
    EXPECT_EQ(u16(L::kSampleStart), 0x3000);
    EXPECT_EQ(u16(L::kLoopStart), 0x3009);
    EXPECT_EQ(u16(L::kPitch), 0x2468);  // doubled by the pitch scale
    EXPECT_EQ(record[L::kEnvx], 0x40);
    EXPECT_EQ(record[L::kOutx], 0xF0);
    EXPECT_EQ((record[L::kBrrHeader] >> 2) & 3, 1);
    EXPECT_EQ(record[L::kFlags], 0x81);
    EXPECT_EQ(record[L::kEnvelopeMode], 4);
    EXPECT_EQ(record[L::kEnvelopeStage], 2);
    EXPECT_EQ(u32(L::kEnvelopeLevel), 0x400u);
    EXPECT_EQ(u32(L::kPeakLeft), 1234u);
    EXPECT_EQ(u32(L::kPeakRight), 70000u);
    EXPECT_EQ(record[20], 0);  // unlisted bytes are cleared
    EXPECT_EQ(record[127], 0);
}

TEST(SnesApuVoiceRecords, MuteMaskFromTheFlagBytes) {
    uint8_t records[8 * VoiceRecordLayout::kSize] = {};
    records[0 * 128 + 13] = 1;
    records[5 * 128 + 13] = 0xFF;
    records[6 * 128 + 13] = 0xFE;  // other bits alone do not mute
    EXPECT_EQ(muted_voices(records), 0x21);
}
