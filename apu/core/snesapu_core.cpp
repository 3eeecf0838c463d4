#include "snesapu_core.h"

#include <algorithm>
#include <cstring>

#include "snesapu_voice_records.h"
#include "spc_machine.h"

namespace {

// Stage numbers of the voice record: attack, decay, sustain, release.
uint8_t envelope_stage(EnvelopeMode mode) {
    switch (mode) {
    case EnvelopeMode::Attack: return 0;
    case EnvelopeMode::Decay: return 1;
    case EnvelopeMode::Sustain: return 2;
    case EnvelopeMode::Release: return 3;
    }
    return 3;
}

}  // namespace

class SnesApu::MachineSource : public FrameSource {
public:
    explicit MachineSource(SpcMachine& machine) : machine_(machine) {}
    void render(int16_t* stereo, size_t frames) override { machine_.render(stereo, frames); }
    void set_heard(bool heard) override { machine_.dsp().set_heard(heard); }

private:
    SpcMachine& machine_;
};

SnesApu::SnesApu()
    : machine_(std::make_unique<SpcMachine>()),
      source_(std::make_unique<MachineSource>(*machine_)) {
    machine_->power_on();
    machine_->set_speed(output_.speed);
    stage_.configure(output_);
    stage_.restart();
    apply_synthesis();
    publish();
}

SnesApu::~SnesApu() = default;

uint8_t* SnesApu::ram() {
    return machine_->ram();
}
uint8_t* SnesApu::extra_ram() {
    return machine_->extra_ram();
}
uint8_t* SnesApu::output_ports() {
    return out_ports_;
}

bool SnesApu::load_spc(const void* image) {
    if (!machine_->load_snapshot(static_cast<const uint8_t*>(image), kSpcImageSize)) return false;
    stage_.restart();
    apply_synthesis();
    publish();
    return true;
}

bool SnesApu::set_options(int mix, int channels, int bits, int rate, int interpolation,
                          uint32_t options) {
    bool ok = true;
    output_.quality = mix == 3 ? ConverterQuality::High : ConverterQuality::Fast;
    if (channels == 1 || channels == 2)
        output_.channels = channels;
    else
        ok = false;
    if (!sample_format_from_bits(bits, &output_.format)) ok = false;
    if (rate >= kMinRate && rate <= kMaxRate)
        output_.rate = uint32_t(rate);
    else
        ok = false;
    if (interpolation >= 0 && interpolation <= 3)
        synthesis_.interpolation = Interpolation(interpolation);
    else
        ok = false;
    output_.analog = options & snesapu_option::kAnalog;
    output_.invert_phase = options & snesapu_option::kInvertPhase;
    output_.swap_stereo = options & snesapu_option::kSwapStereo;
    synthesis_.old_adpcm = options & snesapu_option::kOldAdpcm;
    synthesis_.no_echo = options & snesapu_option::kNoEcho;
    synthesis_.no_pitch_read = options & snesapu_option::kNoPitchRead;
    synthesis_.no_pitch_mod = options & snesapu_option::kNoPitchMod;
    synthesis_.no_fir = options & snesapu_option::kNoFir;
    stage_.configure(output_);
    apply_synthesis();
    return ok;
}

void SnesApu::set_speed(uint32_t speed) {
    output_.speed = std::clamp<uint32_t>(speed, 0x1000, 0x80000);
    stage_.configure(output_);
    machine_->set_speed(output_.speed);
}

void SnesApu::set_pitch_base(uint32_t base) {
    pitch_base_ = std::clamp<uint32_t>(base, 8000, kMaxPitchBase);
    apply_synthesis();
}

void SnesApu::set_separation(uint32_t separation) {
    output_.separation = std::min<uint32_t>(separation, 0x10000);
    stage_.configure(output_);
}

void SnesApu::set_feedback_crosstalk(int32_t value) {
    synthesis_.feedback_crosstalk = std::clamp<int32_t>(value, -32768, 32768);
    apply_synthesis();
}

void SnesApu::set_amp(uint32_t amp) {
    output_.amp = amp;
    stage_.configure(output_);
}

void SnesApu::set_length(uint32_t song, uint32_t fade) {
    stage_.fade().set(song, fade);
}

// The pitch base scales every voice's pitch step; speed does not touch the DSP at all.
void SnesApu::apply_synthesis() {
    synthesis_.pitch_scale = uint32_t((uint64_t(pitch_base_) << 16) / 32000);
    machine_->dsp().set_options(synthesis_);
    machine_->dsp().set_muted_voices(muted_voices(voices_));
}

void* SnesApu::render(void* buffer, uint32_t frames) {
    apply_synthesis();
    stage_.peaks()[0] = stage_.peaks()[1] = 0;
    machine_->dsp().reset_voice_peaks();
    voice_gain_ = stage_.gain_ahead();
    stage_.render(*source_, buffer, frames);
    publish();
    return static_cast<uint8_t*>(buffer) + size_t(frames) * stage_.frame_bytes();
}

void SnesApu::seek(uint32_t ticks, bool fast) {
    apply_synthesis();
    stage_.skip(*source_, ticks, fast);
    publish();
}

void SnesApu::set_reference_mode(bool on) {
    machine_->set_reference_quirks(on);
}

bool SnesApu::reference_mode() const {
    return machine_->reference_quirks();
}

SpcRegisters SnesApu::cpu_registers() const {
    return machine_->registers();
}

void SnesApu::publish() {
    std::memcpy(dsp_view_, machine_->dsp().registers(), sizeof dsp_view_);
    std::memcpy(out_ports_, machine_->output_ports(), sizeof out_ports_);
    const uint8_t* ram = machine_->ram();
    const Dsp& dsp = machine_->dsp();
    for (int v = 0; v < 8; ++v) {
        const DspVoice& voice = dsp.voice(v);
        VoiceSynthesisState state;
        state.brr_header = ram[voice.brr_addr];
        state.envelope_stage = envelope_stage(voice.mode);
        state.envelope_level = uint16_t(voice.envelope);
        // As heard: through the amplification and the fade.
        state.peak_left = uint32_t(dsp.voice_peaks(v)[0] * voice_gain_ + 0.5);
        state.peak_right = uint32_t(dsp.voice_peaks(v)[1] * voice_gain_ + 0.5);
        describe_voice(dsp_view_, ram, v, synthesis_.pitch_scale, state,
                       voices_ + v * VoiceRecordLayout::kSize);
    }
}
