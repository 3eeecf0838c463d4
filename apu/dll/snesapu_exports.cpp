// The DLL's entry points: argument checks and a call into the one SnesApu instance.
#include "snesapu_exports.h"

#include "snesapu_core.h"
#include "spc_machine.h"

namespace {

SnesApu& apu() {
    static SnesApu instance;
    return instance;
}

template <typename T>
void give(T** where, T* what) {
    if (where) *where = what;
}

// Script700 is not interpreted; these give the player stable, zeroed values to look at.
struct Script700State {
    uint32_t work[8] = {};
    uint16_t pc = 0;
    uint32_t compare[2] = {};
    uint32_t wait = 0;
} script700;

}  // namespace

extern "C" {

void* SNESAPU_CALL EmuAPU(void* buffer, uint32_t frames, uint8_t) {
    return apu().render(buffer, frames);
}

void SNESAPU_CALL GetAPUData(uint8_t** ram, uint8_t** extra_ram, uint8_t** out_ports,
                             uint32_t** ticks, uint8_t** dsp_registers, uint8_t** voices,
                             uint32_t** peak_left, uint32_t** peak_right) {
    SnesApu& a = apu();
    give(ram, a.ram());
    give(extra_ram, a.extra_ram());
    give(out_ports, a.output_ports());
    give(ticks, a.tick_counter());
    give(dsp_registers, a.dsp_registers());
    give(voices, a.voice_records());
    give(peak_left, a.peak_left());
    give(peak_right, a.peak_right());
}

void SNESAPU_CALL GetScript700Data(void** base, uint32_t** work, uint16_t** pc,
                                   uint32_t** compare0, uint32_t** compare1, uint32_t** wait) {
    give(base, static_cast<void*>(&script700));
    give(work, script700.work);
    give(pc, &script700.pc);
    give(compare0, &script700.compare[0]);
    give(compare1, &script700.compare[1]);
    give(wait, &script700.wait);
}

// Anything but 10 tells the player that Script700 is not supported.
uint32_t SNESAPU_CALL GetScript700Version(void) {
    return 0;
}

void SNESAPU_CALL GetSPCRegs(uint16_t* pc, uint8_t* a, uint8_t* y, uint8_t* x, uint8_t* psw,
                             uint8_t* sp) {
    const SpcRegisters r = apu().cpu_registers();
    if (pc) *pc = r.pc;
    if (a) *a = r.a;
    if (y) *y = r.y;
    if (x) *x = r.x;
    if (psw) *psw = r.psw;
    if (sp) *sp = r.sp;
}

void SNESAPU_CALL LoadSPCFile(const void* image) {
    if (image) apu().load_spc(image);
}

void SNESAPU_CALL SeekAPU(uint32_t ticks, uint8_t fast) {
    apu().seek(ticks, fast != 0);
}

uint32_t SNESAPU_CALL SetAPULength(uint32_t song, uint32_t fade) {
    apu().set_length(song, fade);
    return song + fade;
}

void SNESAPU_CALL SetAPUOpt(uint32_t mix, uint32_t channels, int32_t bits, uint32_t rate,
                            uint32_t interpolation, uint32_t options) {
    apu().set_options(int(mix), int(channels), bits, int(rate), int(interpolation), options);
}

void SNESAPU_CALL SetAPUSmpClk(uint32_t speed) {
    apu().set_speed(speed);
}
void SNESAPU_CALL SetDSPAmp(uint32_t amp) {
    apu().set_amp(amp);
}
void SNESAPU_CALL SetDSPEFBCT(int32_t crosstalk) {
    apu().set_feedback_crosstalk(crosstalk);
}
void SNESAPU_CALL SetDSPPitch(uint32_t base) {
    apu().set_pitch_base(base);
}
void SNESAPU_CALL SetDSPStereo(uint32_t separation) {
    apu().set_separation(separation);
}

// No script can be active: the answer is the "none" size.
uint32_t SNESAPU_CALL SetScript700(const char*) {
    return 0xFFFFFFFF;
}
void SNESAPU_CALL SetScript700Callback(Script700CallbackFn) {}
void SNESAPU_CALL SetTimerTrick(uint32_t, uint32_t) {}

void SNESAPU_CALL SNESAPUInfo(uint32_t* version, uint32_t* minimum, uint32_t* options) {
    if (version) *version = SnesApu::kVersion;
    if (minimum) *minimum = 0x20000;
    if (options) *options = 0;
}

}  // extern "C"
