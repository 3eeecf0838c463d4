#include "step_render.h"

#include <algorithm>
#include <memory>

#include "spc_machine.h"

std::vector<int16_t> render_in_steps(const std::vector<uint8_t>& image, size_t frames,
                                     size_t step) {
    auto machine = std::make_unique<SpcMachine>();
    if (!machine->load_snapshot(image.data(), image.size())) return {};
    std::vector<int16_t> out(frames * 2);
    for (size_t done = 0; done < frames; done += step)
        machine->render(&out[done * 2], std::min(step, frames - done));
    return out;
}
