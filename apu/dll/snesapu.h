// SNESAPU.DLL: SPC700 and S-DSP emulation for SPC players. All entry points are stdcall and
// exported under their plain names. Times are ticks of 1/64000 s.
//
// Voice records (eight of 128 bytes, from GetAPUData): see snesapu_voice_record.h; bit 0
// of byte 13 mutes the voice, the u32 at 36 and 40 hold its left and right peak of the last
// EmuAPU call.
//
// SetAPUOpt option bits:
//   0x01 analog output stage model: 20 Hz high-pass and 10 kHz low-pass at the DSP rate
//   0x02 older BRR decoding: the filters' nominal coefficients rounded toward zero, and
//        results clamped to 15 bits where the hardware wraps
//   0x04 both output channels negated
//   0x08 left and right exchanged
//   0x10 no echo: echo neither heard nor written to RAM
//   0x20 no pitch read: a voice's pitch registers are read only when it is keyed on
//   0x40 no pitch modulation: PMON ignored
//   0x80 no FIR: the echo filter passes its newest sample unchanged (gain 1)
//
// SetAPUSmpClk speeds the whole module up or down (tempo, envelopes, echo timing) while
// the voices keep their pitch; SetDSPPitch alone moves the pitch (base / 32000). The tick
// counter counts song time. SetDSPStereo scales the difference between left and right
// (0 mono, 0x8000 as recorded, 0x10000 doubled). SetDSPEFBCT mixes the echo feedback
// across channels: each side feeds back (1 + c/32768) / 2 of itself and the rest of the
// other side. SetDSPAmp is a 16.16 gain; every format clips at full scale.
// Output peaks and voice peaks are absolute levels on the 16-bit scale (32768 = full).
//
// Songs play sample for sample as on the reference player, including its two departures
// from the hardware: MUL YA clears Z unless the whole product is zero, and while the boot
// ROM is mapped the DSP sees the ROM image at $FFC0-$FFFF (the RAM under it is kept aside).
#pragma once
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SNESAPU_CALL __stdcall

typedef uint32_t(SNESAPU_CALL* Script700CallbackFn)(uint32_t kind, const char* name,
                                                    uint32_t value);

void* SNESAPU_CALL EmuAPU(void* buffer, uint32_t frames, uint8_t type);
void SNESAPU_CALL GetAPUData(uint8_t** ram, uint8_t** extra_ram, uint8_t** out_ports,
                             uint32_t** ticks, uint8_t** dsp_registers, uint8_t** voices,
                             uint32_t** peak_left, uint32_t** peak_right);
void SNESAPU_CALL GetScript700Data(void** base, uint32_t** work, uint16_t** pc, uint32_t** compare0,
                                   uint32_t** compare1, uint32_t** wait);
uint32_t SNESAPU_CALL GetScript700Version(void);
void SNESAPU_CALL GetSPCRegs(uint16_t* pc, uint8_t* a, uint8_t* y, uint8_t* x, uint8_t* psw,
                             uint8_t* sp);
void SNESAPU_CALL LoadSPCFile(const void* image);
void SNESAPU_CALL SeekAPU(uint32_t ticks, uint8_t fast);
uint32_t SNESAPU_CALL SetAPULength(uint32_t song, uint32_t fade);
void SNESAPU_CALL SetAPUOpt(uint32_t mix, uint32_t channels, uint32_t bits, uint32_t rate,
                            uint32_t interpolation, uint32_t options);
void SNESAPU_CALL SetAPUSmpClk(uint32_t speed);
void SNESAPU_CALL SetDSPAmp(uint32_t amp);
void SNESAPU_CALL SetDSPEFBCT(int32_t crosstalk);
void SNESAPU_CALL SetDSPPitch(uint32_t base);
void SNESAPU_CALL SetDSPStereo(uint32_t separation);
uint32_t SNESAPU_CALL SetScript700(const char* script);
void SNESAPU_CALL SetScript700Callback(Script700CallbackFn callback);
void SNESAPU_CALL SetTimerTrick(uint32_t port, uint32_t wait);
void SNESAPU_CALL SNESAPUInfo(uint32_t* version, uint32_t* minimum, uint32_t* options);

#ifdef __cplusplus
}
#endif
