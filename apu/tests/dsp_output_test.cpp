// The DSP's output path: the silent lead-in after a load, frames carried between buffers
// so the stream does not depend on how the caller slices it, and discarding without a buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "spc_image_builder.h"
#include "spc_machine.h"

namespace {

std::vector<uint8_t> tone_image() {
    SpcImageBuilder b;
    b.put(0x3000, make_brr(16, 3, {10, 11, 12}, 3))
        .directory_entry(0x60, 0, 0x3000, 0x3000)
        .preset(0x5D, 0x60)
        .preset(0x0C, 0x7F)
        .preset(0x1C, 0x7F)
        .preset(0x00, 0x7F)
        .preset(0x01, 0x40)
        .preset(0x03, 0x10)
        .preset(0x07, 0x7F)
        .preset(0x6C, 0x20)
        .write(0x4C, 0x01)
        .wait_ms(5)
        .write(0x03, 0x08);
    return b.build();
}

std::vector<int16_t> render_in_slices(const std::vector<uint8_t>& image, size_t frames,
                                      size_t slice) {
    auto m = std::make_unique<SpcMachine>();
    EXPECT_TRUE(m->load_snapshot(image.data(), image.size()));
    std::vector<int16_t> out(frames * 2);
    for (size_t done = 0; done < frames; done += slice) {
        const size_t n = frames - done < slice ? frames - done : slice;
        EXPECT_EQ(m->render(&out[done * 2], n), n);
    }
    return out;
}

TEST(DspOutput, StreamDoesNotDependOnBufferSizes) {
    const std::vector<uint8_t> image = tone_image();
    const size_t frames = 8000;
    const std::vector<int16_t> reference = render_in_slices(image, frames, 4096);
    ASSERT_NE(std::count(reference.begin(), reference.end(), 0), long(reference.size()));
    for (size_t slice : {1u, 2u, 3u, 5u, 31u, 1000u})
        EXPECT_EQ(render_in_slices(image, frames, slice), reference) << "slice " << slice;
}

TEST(DspOutput, StartsWithFourSilentFramesThenSound) {
    const std::vector<int16_t> out = render_in_slices(tone_image(), 2000, 2000);
    for (size_t i = 0; i < Dsp::kLeadInFrames * 2; ++i) EXPECT_EQ(out[i], 0) << i;
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](int16_t s) { return s != 0; }));
}

TEST(DspOutput, DiscardedRunKeepsTheStreamInStep) {
    // Running 1000 frames' worth without a buffer, then rendering, must give what a plain
    // render gives from frame 1000 on.
    const std::vector<uint8_t> image = tone_image();
    const std::vector<int16_t> whole = render_in_slices(image, 3100, 3100);
    auto m = std::make_unique<SpcMachine>();
    ASSERT_TRUE(m->load_snapshot(image.data(), image.size()));
    m->run_cycles(1000 * SpcMachine::kCyclesPerFrame);
    const uint64_t stopped = m->bus().cycle();
    std::vector<int16_t> tail(2000 * 2);
    m->render(tail.data(), 2000);
    // Frames already computed are dropped with the run, including the lead-in; samples
    // due in the last 29 cycles before the processor stopped are still pending, so
    // rendering resumes with the first of those. A plain render puts sample k (from 1)
    // at frame k + 3, after the lead-in.
    const size_t first_pending = size_t((stopped - 30) / 32 + 1);
    const size_t resume = first_pending + Dsp::kLeadInFrames - 1;
    ASSERT_LT(resume + 2000, whole.size() / 2);
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), whole.begin() + resume * 2));
}

}  // namespace
