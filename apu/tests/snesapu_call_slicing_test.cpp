// The library's output does not depend on how the caller slices rendering: the emulated
// machine alone decides what is in its RAM and when.
#include <gtest/gtest.h>

#include <vector>

#include "dsp_registers.h"
#include "snesapu_core.h"
#include "spc_file_layout.h"
#include "spc_image_builder.h"

namespace {

using namespace dsp_reg;

// One loud voice with echo, its echo ring over $0000-$07FF, so that the echo runs through
// the I/O page's RAM (the port bytes $F4-$F7 included). The input ports hold values the
// echo never writes; the processor idles at $1000, out of the ring's way.
std::vector<uint8_t> page_zero_echo_image() {
    SpcImageBuilder b;
    b.preset(kDir, 0x20)
        .directory_entry(0x20, 0, 0x3000, 0x3000)
        .put(0x3000, make_brr(32, 7, {11, 12}, 3))
        .put(0x00F4, {0x12, 0x34, 0x56, 0x78})
        .put(0x1000, {0x2F, 0xFE})  // BRA $1000
        .preset(kVolL, 0x60)
        .preset(kVolR, 0x50)
        .preset(kPitchH, 0x10)
        .preset(kGain, 0x7F)
        .preset(kMvolL, 0x40)
        .preset(kMvolR, 0x40)
        .preset(kEvolL, 0x7F)
        .preset(kEvolR, 0x7F)
        .preset(kEfb, 0x50)
        .preset(kEon, 0x01)
        .preset(kFir, 0x7F)
        .preset(kEsa, 0x00)
        .preset(kEdl, 0x01)
        .preset(kFlg, 0x00)
        .preset(kKon, 0x01);
    std::vector<uint8_t> image = b.build();
    image[spc_snapshot::kPcLow] = 0x00;
    image[spc_snapshot::kPcHigh] = 0x10;
    return image;
}

std::vector<int16_t> render_in_steps(const std::vector<uint8_t>& image, size_t frames,
                                     size_t step) {
    SnesApu apu;
    EXPECT_TRUE(apu.load_spc(image.data()));
    std::vector<int16_t> out(frames * 2);
    for (size_t done = 0; done < frames; done += step)
        apu.render(&out[done * 2], uint32_t(std::min(step, frames - done)));
    return out;
}

}  // namespace

TEST(SnesApuCallSlicing, EchoThroughThePortBytesIsTheSameInPlayerSizedSteps) {
    const std::vector<uint8_t> image = page_zero_echo_image();
    const size_t frames = 1056 * 40;
    const std::vector<int16_t> whole = render_in_steps(image, frames, frames);
    ASSERT_NE(whole, std::vector<int16_t>(whole.size(), 0));
    EXPECT_EQ(render_in_steps(image, frames, 1056), whole);
}
