#include "voice_interpolation.h"

#include "dsp_arithmetic.h"

int interpolate_voice(Interpolation mode, const int32_t* in, int frac) {
    const int64_t p0 = in[0], p1 = in[1], p2 = in[2], p3 = in[3], f = frac;
    switch (mode) {
    case Interpolation::None: return clamp16(p1);
    case Interpolation::Linear: return clamp16(p1 + (((p2 - p1) * f) >> 8));
    case Interpolation::Cubic: {
        const int64_t a = 3 * (p1 - p2) + p3 - p0;
        const int64_t b = 2 * p0 - 5 * p1 + 4 * p2 - p3;
        const int64_t c = p2 - p0;
        return clamp16(p1 + ((((((a * f) >> 8) + b) * f >> 8) + c) * f >> 9));
    }
    case Interpolation::Gaussian: break;
    }
    return clamp16(p1);
}
