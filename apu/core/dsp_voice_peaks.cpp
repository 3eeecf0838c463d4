// Voice peaks: the highest absolute left and right level of each voice after its volume.
#include <algorithm>

#include "dsp.h"

namespace {

uint32_t weighed(uint32_t output_peak, int volume) {
    return output_peak * static_cast<uint32_t>(volume < 0 ? -volume : volume);
}

}  // namespace

void Dsp::fold_voice_peak(int voice) {
    DspVoice& v = voices_[voice];
    DspVoice::Meter& m = v.meter;
    m.peaks[0] = std::max(m.peaks[0], weighed(m.output_peak, v.volume_left));
    m.peaks[1] = std::max(m.peaks[1], weighed(m.output_peak, v.volume_right));
    m.output_peak = 0;
}

std::array<uint32_t, 2> Dsp::voice_peaks(int i) const {
    const DspVoice& v = voices_[i];
    const DspVoice::Meter& m = v.meter;
    const uint32_t left = std::max(m.peaks[0], weighed(m.output_peak, v.volume_left));
    const uint32_t right = std::max(m.peaks[1], weighed(m.output_peak, v.volume_right));
    return {left >> 7, right >> 7};  // to the 16-bit scale
}

void Dsp::reset_voice_peaks() {
    for (DspVoice& v : voices_) v.meter = DspVoice::Meter{};
}
