#include "sound_driver.h"

#include <stdexcept>

#include "dsp_registers.h"
#include "spc700_assembler.h"

namespace sound_driver {
namespace {

using namespace spc700_asm;

// I/O registers.
constexpr uint8_t kControl = 0xF1, kDspAddress = 0xF2, kTimer0Target = 0xFA, kTimer0Count = 0xFD;
constexpr uint8_t kStartTimer0 = 0x01;  // CONTROL: timer 0 on, the rest off, boot ROM unmapped
constexpr uint8_t kStackTop = 0xEF;

// Direct-page variables of the tick.
constexpr uint8_t kVoiceBase = 0x01;   // register base of the track's voice (track * 0x10)
constexpr uint8_t kVoiceBit = 0x02;    // its bit in KON, KOFF, NON
constexpr uint8_t kKeyOnMask = 0x03;   // voices to key on at the end of the tick
constexpr uint8_t kKeyOffMask = 0x04;  // voices to key off
constexpr uint8_t kNoiseMask = 0x05;   // voices playing noise (NON)
// Per track, indexed by X = track * 2 (so the pointers are words).
constexpr uint8_t kReadPointer = 0x10;
constexpr uint8_t kLoopPointer = 0x20;
constexpr uint8_t kWait = 0x30;  // ticks to the next event
constexpr uint8_t kGate = 0x40;  // ticks to the key-off, 0 when none is due
constexpr uint8_t kAttackGain = 0x50;
constexpr uint8_t kReleaseGain = 0x60;
constexpr uint8_t kNoiseClock = 0x70;
constexpr uint8_t kTranspose = 0x80;

constexpr uint8_t kInstrumentBytes = 16;
constexpr uint8_t kRegistersFromInstrument = 5;

// Macros of the driver's source: each expands to the instructions it names.

// Writes Y to register `offset` of the current track's voice (A is lost).
void write_voice_register(Assembler& a, uint8_t offset) {
    a.MOV(A, dp(kVoiceBase));
    a.OR(A, imm(offset));
    a.MOVW(dp(kDspAddress), YA);
}

// Writes the variable at `from` to the global DSP register `reg` (A and Y are lost).
void write_register(Assembler& a, uint8_t reg, uint8_t from) {
    a.MOV(A, imm(reg));
    a.MOV(Y, dp(from));
    a.MOVW(dp(kDspAddress), YA);
}

// Adds the current track's voice to the bit mask at `mask` (A is lost).
void add_voice_to(Assembler& a, uint8_t mask) {
    a.MOV(A, dp(mask));
    a.OR(A, dp(kVoiceBit));
    a.MOV(dp(mask), A);
}

void emit_start(Assembler& a) {
    a.label("start");
    a.MOV(X, imm(kStackTop));
    a.MOV(SP, X);
    a.CLRP();

    // DSP set-up: (register, value) pairs up to a register number with bit 7 set.
    a.MOV(X, imm(0));
    a.label("setup_next");
    a.MOV(A, mem_x("dsp_setup"));
    a.BMI("setup_done");
    a.MOV(dp(kDspAddress), A);
    a.INC(X);
    a.MOV(A, mem_x("dsp_setup"));
    a.MOV(dp(kDspAddress + 1), A);
    a.INC(X);
    a.BRA("setup_next");
    a.label("setup_done");

    // Every track reads its first event on the first tick.
    a.MOV(X, imm(0));
    a.label("track_init");
    a.MOV(A, mem_x("track_starts"));
    a.MOV(dp_x(kReadPointer), A);
    a.MOV(dp_x(kLoopPointer), A);
    a.MOV(A, mem_x("track_starts", 1));
    a.MOV(dp_x(kReadPointer + 1), A);
    a.MOV(dp_x(kLoopPointer + 1), A);
    a.MOV(A, imm(1));
    a.MOV(dp_x(kWait), A);
    a.INC(X);
    a.INC(X);
    a.CMP(X, imm(kTracks * 2));
    a.BNE("track_init");

    a.MOV(dp(kTimer0Target), imm(kTimerTarget));
    a.MOV(dp(kControl), imm(kStartTimer0));

    // Reading the counter clears it: one tick per count seen.
    a.label("wait_tick");
    a.MOV(A, dp(kTimer0Count));
    a.BEQ("wait_tick");
    a.CALL(mem("tick"));
    a.BRA("wait_tick");
}

void emit_tick(Assembler& a) {
    a.label("tick");
    a.MOV(dp(kKeyOnMask), imm(0));
    a.MOV(dp(kKeyOffMask), imm(0));
    a.MOV(dp(kVoiceBase), imm(0));
    a.MOV(dp(kVoiceBit), imm(1));
    a.MOV(X, imm(0));

    a.label("tick_track");
    a.MOV(A, dp_x(kGate));
    a.BEQ("gate_done");
    a.DEC(dp_x(kGate));
    a.BNE("gate_done");
    a.CALL(mem("note_off"));
    a.label("gate_done");
    a.DEC(dp_x(kWait));
    a.BNE("track_done");
    a.CALL(mem("read_events"));
    a.label("track_done");
    a.INC(X);
    a.INC(X);
    a.MOV(A, dp(kVoiceBase));
    a.CLRC();
    a.ADC(A, imm(dsp_reg::kVoiceStride));
    a.MOV(dp(kVoiceBase), A);
    a.ASL(dp(kVoiceBit));
    a.CMP(X, imm(kTracks * 2));
    a.BNE("tick_track");

    // Key-offs before key-ons: a voice keyed on here was keyed off in an earlier tick.
    write_register(a, dsp_reg::kKoff, kKeyOffMask);
    write_register(a, dsp_reg::kNon, kNoiseMask);
    write_register(a, dsp_reg::kKon, kKeyOnMask);
    a.RET();
}

// The gate has run out: fade by the release gain, or key off.
void emit_note_off(Assembler& a) {
    a.label("note_off");
    a.MOV(A, dp_x(kReleaseGain));
    a.BEQ("key_off");
    a.MOV(Y, A);
    write_voice_register(a, dsp_reg::kGain);
    a.RET();
    a.label("key_off");
    add_voice_to(a, kKeyOffMask);
    a.RET();
}

// Next byte of the track into A.
void emit_read_byte(Assembler& a) {
    a.label("read_byte");
    a.MOV(A, ind_x(kReadPointer));
    a.INC(dp_x(kReadPointer));
    a.BNE("read_byte_done");
    a.INC(dp_x(kReadPointer + 1));
    a.label("read_byte_done");
    a.RET();
}

void emit_read_events(Assembler& a) {
    a.label("read_events");
    a.CALL(mem("read_byte"));
    a.CMP(A, imm(kEndOfTrack));
    a.BNE("not_end");
    a.MOV(A, dp_x(kLoopPointer));
    a.MOV(dp_x(kReadPointer), A);
    a.MOV(A, dp_x(kLoopPointer + 1));
    a.MOV(dp_x(kReadPointer + 1), A);
    a.BRA("read_events");
    a.label("not_end");
    a.CMP(A, imm(kSetInstrument));
    a.BCC("not_instrument");
    a.CALL(mem("set_instrument"));
    a.BRA("read_events");
    a.label("not_instrument");
    a.CMP(A, imm(kRest));
    a.BNE("play_note");
    a.CALL(mem("read_byte"));
    a.MOV(dp_x(kWait), A);
    a.RET();

    a.label("play_note");
    a.CLRC();
    a.ADC(A, dp_x(kTranspose));
    a.MOV(Y, A);
    a.MOV(A, mem_y("pitch_high"));
    a.PUSH(A);
    a.MOV(A, mem_y("pitch_low"));
    a.MOV(Y, A);
    write_voice_register(a, dsp_reg::kPitchL);
    a.POP(A);
    a.MOV(Y, A);
    write_voice_register(a, dsp_reg::kPitchH);
    a.MOV(A, dp_x(kAttackGain));
    a.MOV(Y, A);
    write_voice_register(a, dsp_reg::kGain);

    // Noise: the noise clock is global, so the latest noise note sets it.
    a.MOV(A, dp_x(kNoiseClock));
    a.BEQ("tonal");
    a.MOV(Y, A);
    a.MOV(A, imm(dsp_reg::kFlg));
    a.MOVW(dp(kDspAddress), YA);
    a.MOV(A, dp(kNoiseMask));
    a.OR(A, dp(kVoiceBit));
    a.BRA("noise_set");
    a.label("tonal");
    a.MOV(A, dp(kVoiceBit));
    a.EOR(A, imm(0xFF));
    a.AND(A, dp(kNoiseMask));
    a.label("noise_set");
    a.MOV(dp(kNoiseMask), A);

    a.CALL(mem("read_byte"));
    a.MOV(dp_x(kWait), A);
    a.CALL(mem("read_byte"));
    a.MOV(dp_x(kGate), A);
    add_voice_to(a, kKeyOnMask);
    a.RET();
}

// A holds kSetInstrument | i.
void emit_set_instrument(Assembler& a) {
    static_assert(kInstrumentBytes == 16, "the record index below is i * 16");
    a.label("set_instrument");
    a.AND(A, imm(0x7F));
    a.ASL(A);
    a.ASL(A);
    a.ASL(A);
    a.ASL(A);
    a.MOV(Y, A);
    a.MOV(A, mem_y("instruments", 5));
    a.MOV(dp_x(kAttackGain), A);
    a.MOV(A, mem_y("instruments", 6));
    a.MOV(dp_x(kReleaseGain), A);
    a.MOV(A, mem_y("instruments", 7));
    a.MOV(dp_x(kNoiseClock), A);
    a.MOV(A, mem_y("instruments", 8));
    a.MOV(dp_x(kTranspose), A);
    a.PUSH(X);
    a.MOV(X, imm(0));
    a.label("instrument_register");
    a.MOV(A, mem_x("instrument_registers"));
    a.OR(A, dp(kVoiceBase));
    a.MOV(dp(kDspAddress), A);
    a.MOV(A, mem_y("instruments"));
    a.MOV(dp(kDspAddress + 1), A);
    a.INC(Y);
    a.INC(X);
    a.CMP(X, imm(kRegistersFromInstrument));
    a.BNE("instrument_register");
    a.POP(X);
    a.RET();
}

void emit_tables(Assembler& a, const Program& p) {
    if (p.note_pitches.size() > kHighestNote + 1u)
        throw std::invalid_argument("more notes than the event codes leave room for");
    if (p.instruments.size() > 16) throw std::invalid_argument("at most 16 instruments");

    // The set-up loop indexes its table with X: 127 pairs and the end mark at most.
    if (p.dsp_setup.size() > 127) throw std::invalid_argument("too many DSP set-up writes");
    a.label("dsp_setup");
    for (const auto& [reg, value] : p.dsp_setup) {
        if (reg & 0x80) throw std::invalid_argument("no DSP register above $7F");
        a.byte(reg);
        a.byte(value);
    }
    a.byte(0xFF);

    a.label("instrument_registers");
    for (uint8_t r :
         {dsp_reg::kVolL, dsp_reg::kVolR, dsp_reg::kSrcn, dsp_reg::kAdsr1, dsp_reg::kAdsr2})
        a.byte(r);

    a.label("instruments");
    for (const Instrument& i : p.instruments) {
        for (uint8_t b :
             {uint8_t(i.volume_left), uint8_t(i.volume_right), i.sample, i.adsr1, i.adsr2,
              i.attack_gain, i.release_gain, i.noise_clock, uint8_t(i.transpose)})
            a.byte(b);
        for (int pad = 9; pad < kInstrumentBytes; ++pad) a.byte(0);
    }

    a.label("pitch_low");
    for (uint16_t pitch : p.note_pitches) a.byte(uint8_t(pitch));
    a.label("pitch_high");
    for (uint16_t pitch : p.note_pitches) a.byte(uint8_t(pitch >> 8));

    a.label("track_starts");
    for (int t = 0; t < kTracks; ++t) a.word("track" + std::to_string(t));
    for (int t = 0; t < kTracks; ++t) {
        if (p.tracks[t].empty() || p.tracks[t].back() != kEndOfTrack)
            throw std::invalid_argument("every track ends with kEndOfTrack");
        a.label("track" + std::to_string(t));
        for (uint8_t b : p.tracks[t]) a.byte(b);
    }
}

}  // namespace

Assembled assemble(const Program& program, uint16_t origin) {
    Assembler a(origin);
    emit_start(a);
    emit_tick(a);
    emit_note_off(a);
    emit_read_byte(a);
    emit_read_events(a);
    emit_set_instrument(a);
    emit_tables(a, program);
    Assembled out;
    out.bytes = a.finish();
    out.origin = origin;
    out.entry = a.address_of("start");
    out.stack_pointer = kStackTop;
    return out;
}

}  // namespace sound_driver
