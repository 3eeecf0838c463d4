// Voice peaks: the highest absolute left and right level of each voice after its volume.
#include <algorithm>
#include <cstring>

#include "dsp.h"

namespace {

uint32_t weighed(uint32_t output_peak, int volume) {
    return output_peak * static_cast<uint32_t>(volume < 0 ? -volume : volume);
}

}  // namespace

void Dsp::fold_voice_peak(int voice) {
    const DspVoice& v = voices_[voice];
    uint32_t* peaks = voice_peaks_[voice];
    peaks[0] = std::max(peaks[0], weighed(output_peaks_[voice], v.volume_left));
    peaks[1] = std::max(peaks[1], weighed(output_peaks_[voice], v.volume_right));
    output_peaks_[voice] = 0;
}

std::array<uint32_t, 2> Dsp::voice_peaks(int i) const {
    const DspVoice& v = voices_[i];
    const uint32_t left = std::max(voice_peaks_[i][0], weighed(output_peaks_[i], v.volume_left));
    const uint32_t right = std::max(voice_peaks_[i][1], weighed(output_peaks_[i], v.volume_right));
    return {left >> 7, right >> 7};  // to the 16-bit scale
}

void Dsp::reset_voice_peaks() {
    std::memset(voice_peaks_, 0, sizeof voice_peaks_);
    std::memset(output_peaks_, 0, sizeof output_peaks_);
}
