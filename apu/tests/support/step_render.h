// Renders an SPC image on our machine in the hardware's behaviour (no reference quirks) in
// calls of a fixed size, so that callers can check that the output does not depend on how
// rendering is sliced.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Interleaved stereo, `frames` frames, rendered `step` frames per call (the last call may be
// shorter). Empty when the image is not a snapshot.
std::vector<int16_t> render_in_steps(const std::vector<uint8_t>& image, size_t frames,
                                     size_t step);
