// SNESAPU.DLL's interface: SPC700 and S-DSP emulation for SPC players. The library's export
// layer defines these entry points and the player binds them by name, both from the types
// below. Every entry point is stdcall and exported under its plain name. Times are ticks
// of 1/64000 s.
//
// SetAPUOpt(mix, channels, bits, rate, interpolation, options): mix 3 selects the better
// rate converter; channels 1 or 2; bits 8, 16, 24, 32, or -32 for 32-bit float; rate 1000
// to 192000 Hz; interpolation 0 none, 1 linear, 2 cubic, 3 Gaussian; options: the bits of
// snesapu_option. A value out of range leaves that setting as it was.
//
// SetAPUSmpClk clocks the SPC700 and its timers faster or slower (16.16), so the song's
// tempo changes; the DSP keeps its rate, so pitch, envelopes and echo delay do not.
// SetDSPPitch alone moves the pitch (base / 32000, up to 131072). The tick
// counter counts song time. SetDSPStereo scales the difference between left and right
// (0 mono, 0x8000 as recorded, 0x10000 doubled). SetDSPEFBCT mixes the echo feedback
// across channels: each side feeds back (1 + c/32768) / 2 of itself and the rest of the
// other side. SetDSPAmp is a 16.16 gain; every format clips at full scale.
//
// GetAPUData hands out, once, pointers that stay valid while the library is loaded: 64 KB
// of SPC700 RAM exactly as the song left it (the library never writes it on its own, so
// $F4-$F7 hold the snapshot's port bytes until the song stores to its ports), 64 bytes of extra RAM, the 4 output ports, the u32 tick counter, the 128
// DSP registers, 8 voice records (VoiceRecordLayout) and the u32 output peaks left and
// right. Output peaks and voice peaks are absolute levels on the 16-bit scale (32768 =
// full), the highest reached during the last EmuAPU call unless the caller cleared them:
// output peaks as mixed, before the output clips (so beyond 32768 at high volume); voice
// peaks as the voice is heard, through its volume, the amplification and the fade.
//
// GetScript700Data hands out the Script700 state: a base pointer, 8 u32 work registers,
// the u16 program counter, the two u32 compare parameters and the u32 wait counter.
//
// Songs play as the hardware plays them. game-music-emu departs from it in three corners
// (MUL YA's Z flag, what its DSP sees under the mapped boot ROM, no read before a store to
// the DSP data port); the library core has a reference mode that reproduces them, for
// tools and tests that compare with it sample for sample.
#pragma once
#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#define SNESAPU_CALL __stdcall
#else
#define SNESAPU_CALL
#endif

// The Script700 callback the player hands to SetScript700Callback.
typedef uint32_t(SNESAPU_CALL* Script700CallbackFn)(uint32_t code, const char* name,
                                                    uint32_t value);

// The entry points' function types, one per export.
typedef void* SNESAPU_CALL EmuAPUFn(void* buffer, uint32_t frames, uint8_t type);
typedef void SNESAPU_CALL GetAPUDataFn(uint8_t** ram, uint8_t** extraRam, uint8_t** outPorts,
                                       uint32_t** tick, uint8_t** dspRegs, uint8_t** voices,
                                       uint32_t** peakLeft, uint32_t** peakRight);
typedef void SNESAPU_CALL GetScript700DataFn(void** base, uint32_t** work,
                                             uint16_t** programCounter, uint32_t** compare1,
                                             uint32_t** compare2, uint32_t** waitCount);
typedef uint32_t SNESAPU_CALL GetScript700VersionFn();
typedef void SNESAPU_CALL GetSPCRegsFn(uint16_t* pc, uint8_t* a, uint8_t* y, uint8_t* x,
                                       uint8_t* psw, uint8_t* sp);
typedef void SNESAPU_CALL LoadSPCFileFn(const void* image);
typedef void SNESAPU_CALL SeekAPUFn(uint32_t ticks, uint8_t fast);
typedef uint32_t SNESAPU_CALL SetAPULengthFn(uint32_t song, uint32_t fade);
typedef void SNESAPU_CALL SetAPUOptFn(uint32_t mix, uint32_t channels, int32_t bits,
                                      uint32_t rate, uint32_t interpolation, uint32_t options);
typedef void SNESAPU_CALL SetAPUSmpClkFn(uint32_t speed);
typedef void SNESAPU_CALL SetDSPAmpFn(uint32_t amp);
typedef void SNESAPU_CALL SetDSPEFBCTFn(int32_t crosstalk);
typedef void SNESAPU_CALL SetDSPPitchFn(uint32_t base);
typedef void SNESAPU_CALL SetDSPStereoFn(uint32_t separation);
typedef uint32_t SNESAPU_CALL SetScript700Fn(const char* script);
typedef void SNESAPU_CALL SetScript700CallbackFn(Script700CallbackFn callback);
typedef void SNESAPU_CALL SetTimerTrickFn(uint32_t port, uint32_t wait);
typedef void SNESAPU_CALL SNESAPUInfoFn(uint32_t* version, uint32_t* minimum, uint32_t* options);

// The option bits of SetAPUOpt.
namespace snesapu_option {
// Model of the analog output stage: 20 Hz high-pass and 10 kHz low-pass at the DSP rate.
constexpr uint32_t kAnalog = 0x01;
// Older BRR decoding: the filters' nominal coefficients rounded toward zero, and results
// clamped to 15 bits where the hardware wraps.
constexpr uint32_t kOldAdpcm = 0x02;
constexpr uint32_t kInvertPhase = 0x04;  // both output channels negated
constexpr uint32_t kSwapStereo = 0x08;   // left and right exchanged
constexpr uint32_t kNoEcho = 0x10;       // echo neither heard nor written to RAM
// A voice's pitch registers are read only when it is keyed on.
constexpr uint32_t kNoPitchRead = 0x20;
constexpr uint32_t kNoPitchMod = 0x40;  // PMON ignored
// The echo filter passes its newest sample unchanged (gain 1).
constexpr uint32_t kNoFir = 0x80;
constexpr uint32_t kMask = 0xFF;
}  // namespace snesapu_option

// The 128-byte record GetAPUData publishes for each voice. Callers read it to show what the
// voice is doing and write the mute flag; every other byte is rewritten by the library
// after each render. Levels are absolute values on the 16-bit scale, after the voice's
// volume, the amplification and the fade. Bytes not listed are zero.
struct VoiceRecordLayout {
    static constexpr size_t kSize = 128;
    // u16 start address of the voice's sample (from DIR and SRCN), little-endian.
    static constexpr size_t kSampleStart = 0;
    static constexpr size_t kLoopStart = 2;  // u16 loop address of that sample
    // u16 pitch step as played (after the pitch base).
    static constexpr size_t kPitch = 4;
    static constexpr size_t kEnvx = 8;  // envelope level 0..127 (the ENVX value)
    static constexpr size_t kOutx = 9;  // current output sample, high byte (the OUTX value)
    // Header byte of the BRR block being played: bits 0 end, 1 loop, bits 2-3 prediction
    // filter 0..3, bits 4-7 shift range.
    static constexpr size_t kBrrHeader = 12;
    // Bit 0 (kMuted): voice muted, set by the caller; a muted voice keeps running but is not
    // mixed into the output. Bits 1-7 belong to the caller and are kept.
    static constexpr size_t kFlags = 13;
    // 0 ADSR, 1 direct gain, 2 linear decrease, 3 exponential decrease, 4 linear increase,
    // 5 bent-line increase.
    static constexpr size_t kEnvelopeMode = 14;
    static constexpr size_t kEnvelopeStage = 15;  // 0 attack, 1 decay, 2 sustain, 3 release
    static constexpr size_t kEnvelopeLevel = 32;  // u32 0..2047 (the internal 11-bit value)
    // u32 highest level the voice reached on each side since the caller last cleared it.
    static constexpr size_t kPeakLeft = 36;
    static constexpr size_t kPeakRight = 40;
    static constexpr uint8_t kMuted = 0x01;
};
