// The library's state behind its entry points: one emulated sound module, the output
// settings, the song length, and the live data callers read through pointers. The Windows
// export layer is a thin wrapper over this class; tools and tests use it directly.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "output_stage.h"
#include "snesapu_interface.h"
#include "spc700.h"
#include "synthesis_options.h"

class SpcMachine;

class SnesApu {
public:
    static constexpr uint32_t kVersion = 0x20100;

    SnesApu();
    ~SnesApu();
    SnesApu(const SnesApu&) = delete;
    SnesApu& operator=(const SnesApu&) = delete;

    // Restarts from a 66,048-byte SPC image (the caller guarantees the size). Tick counter
    // 0, song length cleared, voice mute flags kept. False when the image is not an SPC
    // snapshot; the previous song then keeps playing.
    bool load_spc(const void* image);

    // mix 3 selects the better converter, any other value the cheaper one. Each argument
    // outside its range (channels 1-2; bits 8, 16, 24, 32, -32; rate kMinRate-kMaxRate;
    // interpolation 0-3) leaves that setting as it was; returns false if any was refused.
    static constexpr int kMinRate = 1000, kMaxRate = 192000;
    bool set_options(int mix, int channels, int bits, int rate, int interpolation,
                     uint32_t options);

    // Tempo, 16.16, clamped to 1/16..8: the processor and its timers run that much faster
    // while the DSP keeps its rate, so no pitch changes.
    void set_speed(uint32_t speed);
    static constexpr uint32_t kMaxPitchBase = 4 * 32768;  // "sync speed" at 400 % sends it
    void set_pitch_base(uint32_t base);          // 32000 normal, clamped to 8000..kMaxPitchBase
    void set_separation(uint32_t separation);    // clamped to 0..0x10000
    void set_feedback_crosstalk(int32_t value);  // clamped to -32768..32768
    void set_amp(uint32_t amp);                  // 16.16

    // After `song` ticks the output fades to silence over `fade` ticks.
    void set_length(uint32_t song, uint32_t fade);

    // Renders `frames` frames in the current format; returns the end of what was written.
    void* render(void* buffer, uint32_t frames);

    // Plays on by `ticks` without output. Fast or not, the song ends up exactly where
    // rendering would leave it and sounds the same from there; fast leaves out what is never
    // heard (the final mix, rate conversion, gain and fade).
    void seek(uint32_t ticks, bool fast);

    // Off (the default) follows the hardware. On reproduces game-music-emu's three
    // departures from it (see SpcMachine::set_reference_quirks) for sample-exact comparison
    // with it. Set before load_spc: the load decides what stands under the boot ROM.
    void set_reference_mode(bool on);
    bool reference_mode() const;

    SpcRegisters cpu_registers() const;

    // Live state, valid for the object's life.
    uint8_t* ram();
    uint8_t* extra_ram();
    uint8_t* output_ports();
    uint32_t* tick_counter() { return stage_.tick_counter(); }
    uint8_t* dsp_registers() { return dsp_view_; }
    uint8_t* voice_records() { return voices_; }
    uint32_t* peak_left() { return stage_.peaks(); }
    uint32_t* peak_right() { return stage_.peaks() + 1; }

    SpcMachine& machine() { return *machine_; }

private:
    class MachineSource;
    void apply_synthesis();
    void publish();

    std::unique_ptr<SpcMachine> machine_;
    std::unique_ptr<MachineSource> source_;
    OutputStage stage_;
    OutputSettings output_;
    SynthesisOptions synthesis_;
    uint32_t pitch_base_ = 32000;
    double voice_gain_ = 1.0;  // amplification and fade over the last render
    uint8_t dsp_view_[128] = {};
    uint8_t voices_[8 * VoiceRecordLayout::kSize] = {};
    uint8_t out_ports_[4] = {};
};
