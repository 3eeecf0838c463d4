#include "demo_spc.h"

#include <stdexcept>

#include "brr_encoder.h"
#include "dsp_registers.h"
#include "instruments.h"
#include "song.h"
#include "sound_driver.h"
#include "spc_file_writer.h"

namespace demo_spc {
namespace {

constexpr unsigned kEchoBytesPerStep = 0x800;  // per unit of EDL
constexpr uint8_t kTestRegisterNormal = 0x0A;  // $F0 as the boot program leaves it

uint16_t next_page(size_t address) {
    return uint16_t((address + 0xFF) & ~size_t(0xFF));
}

}  // namespace

std::vector<uint8_t> build() {
    song::Song s = song::demo_song();
    spc_file::Machine m;

    // Memory first, the song's mix next, and last FLG: sound and echo writes on, the echo
    // buffer's place known by then. The directory's page is filled in once the driver's
    // size is known.
    std::vector<std::pair<uint8_t, uint8_t>> setup = {{dsp_reg::kDir, 0},
                                                      {dsp_reg::kEsa, uint8_t(kEchoBuffer >> 8)},
                                                      {dsp_reg::kEdl, song::kEchoDelay}};
    setup.insert(setup.end(), s.program.dsp_setup.begin(), s.program.dsp_setup.end());
    setup.push_back({dsp_reg::kFlg, 0x00});
    s.program.dsp_setup = setup;
    if (kEchoBuffer + song::kEchoDelay * kEchoBytesPerStep > 0xFFC0)
        throw std::length_error("the echo buffer reaches the boot ROM's page");

    // Samples go after the driver, behind a directory of (start, loop) address pairs.
    const size_t driver_size = sound_driver::assemble(s.program, kDriverOrigin).bytes.size();
    const uint16_t directory = next_page(kDriverOrigin + driver_size);
    s.program.dsp_setup[0].second = uint8_t(directory >> 8);
    const std::vector<instruments::SampleSource> sources = instruments::synthesise_samples();
    size_t at = directory + 4 * sources.size();
    for (size_t i = 0; i < sources.size(); ++i) {
        const brr::Sample b = sources[i].loops
                                  ? brr::encode_looped(sources[i].pcm, sources[i].loop_start)
                                  : brr::encode(sources[i].pcm);
        if (at + b.bytes.size() > kEchoBuffer) throw std::length_error("samples reach the echo");
        const uint16_t loop = uint16_t(at + b.loop_offset);
        const uint16_t entry = uint16_t(directory + 4 * i);
        m.ram[entry] = uint8_t(at), m.ram[entry + 1] = uint8_t(at >> 8);
        m.ram[entry + 2] = uint8_t(loop), m.ram[entry + 3] = uint8_t(loop >> 8);
        std::copy(b.bytes.begin(), b.bytes.end(), m.ram.begin() + long(at));
        at += b.bytes.size();
    }

    const sound_driver::Assembled driver = sound_driver::assemble(s.program, kDriverOrigin);
    std::copy(driver.bytes.begin(), driver.bytes.end(), m.ram.begin() + driver.origin);
    m.pc = driver.entry;
    m.sp = driver.stack_pointer;
    m.ram[0xF0] = kTestRegisterNormal;
    // Until the driver runs: muted, echo writes off, nothing keyed.
    m.dsp[dsp_reg::kFlg] = dsp_reg::kFlgMute | dsp_reg::kFlgEchoOff;

    spc_file::Tag tag;
    tag.title = s.title;
    tag.game = "Lumivox";
    tag.artist = "The Lumivox developers";
    tag.dumper = "Lumivox";
    tag.comment = "Our own driver, song and samples";
    tag.play_seconds = kPlaySeconds;
    tag.fade_milliseconds = kFadeMilliseconds;
    return spc_file::write(m, tag);
}

}  // namespace demo_spc
