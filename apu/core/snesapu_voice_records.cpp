#include "snesapu_voice_records.h"

#include <algorithm>
#include <cstring>

#include "dsp_registers.h"
#include "snesapu_interface.h"

namespace {

void put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

}  // namespace

uint8_t envelope_mode(uint8_t adsr1, uint8_t gain) {
    if (adsr1 & 0x80) return 0;
    if (!(gain & 0x80)) return 1;
    return uint8_t(2 + ((gain >> 5) & 3));
}

void describe_voice(const uint8_t* regs, const uint8_t* ram, int voice, uint32_t pitch_scale,
                    const VoiceSynthesisState& state, uint8_t* record) {
    using L = VoiceRecordLayout;
    namespace r = dsp_reg;
    const uint8_t* v = regs + voice * r::kVoiceStride;
    const uint8_t caller_bits = record[L::kFlags];
    std::memset(record, 0, L::kSize);
    const uint32_t entry = (uint32_t(regs[r::kDir]) * 256 + uint32_t(v[r::kSrcn]) * 4) & 0xFFFF;
    record[L::kSampleStart] = ram[entry];
    record[L::kSampleStart + 1] = ram[(entry + 1) & 0xFFFF];
    record[L::kLoopStart] = ram[(entry + 2) & 0xFFFF];
    record[L::kLoopStart + 1] = ram[(entry + 3) & 0xFFFF];
    const uint32_t pitch = uint32_t(r::pitch(v));
    put16(record + L::kPitch, std::min<uint64_t>(uint64_t(pitch) * pitch_scale >> 16, 0x3FFF));
    record[L::kEnvx] = v[r::kEnvx];
    record[L::kOutx] = v[r::kOutx];
    record[L::kBrrHeader] = state.brr_header;
    record[L::kFlags] = caller_bits;
    record[L::kEnvelopeMode] = envelope_mode(v[r::kAdsr1], v[r::kGain]);
    record[L::kEnvelopeStage] = state.envelope_stage;
    put32(record + L::kEnvelopeLevel, state.envelope_level);
    put32(record + L::kPeakLeft, state.peak_left);
    put32(record + L::kPeakRight, state.peak_right);
}

uint8_t muted_voices(const uint8_t* records) {
    uint8_t mask = 0;
    for (int v = 0; v < 8; ++v)
        if (records[v * VoiceRecordLayout::kSize + VoiceRecordLayout::kFlags] &
            VoiceRecordLayout::kMuted)
            mask |= uint8_t(1 << v);
    return mask;
}
