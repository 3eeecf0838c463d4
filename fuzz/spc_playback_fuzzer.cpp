// Any bytes as an SPC file, played for one second of output in a format and with options
// drawn from the input, with the changes the menus and buttons make during playback
// between buffers. The session (support/player_session.h) checks every buffer.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "files/core/spc_image.h"
#include "playback/core/wave_format.h"
#include "support/playback_events.h"
#include "support/player_session.h"

namespace {

class InputChooser : public Chooser {
public:
    explicit InputChooser(FuzzedDataProvider& input) : input_(input) {}
    uint32_t Pick(uint32_t lo, uint32_t hi) override {
        return input_.ConsumeIntegralInRange<uint32_t>(lo, hi);
    }

private:
    FuzzedDataProvider& input_;
};

// Settings and events take at most this many bytes from the input's end.
constexpr size_t kControlBytes = 128;

}  // namespace

// Inputs as long as a whole image and its controls from the first one on, unless the
// command line says otherwise (libFuzzer reads its flags after this): the DSP registers
// sit at the image's end.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<char*> args(*argv, *argv + *argc);
    static char max_len[32];
    static char len_control[] = "-len_control=0";
    std::snprintf(max_len, sizeof max_len, "-max_len=%zu", kSpcImageSize + kControlBytes);
    for (char* a : args)
        if (std::strncmp(a, "-max_len=", 9) == 0) return 0;
    args.insert(args.begin() + 1, {max_len, len_control});
    *argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Settings and events come from the input's end, the file is what is left in front.
    FuzzedDataProvider input(data, size);
    InputChooser from_input(input);
    PlayerSession session(RandomSettings(from_input));
    std::vector<uint8_t> events(64);
    for (uint8_t& e : events) e = input.ConsumeIntegral<uint8_t>();
    const std::vector<uint8_t> file = input.ConsumeRemainingBytes<uint8_t>();

    session.OpenFile(file.data(), file.size());
    FuzzedDataProvider event_input(events.data(), events.size());
    InputChooser from_events(event_input);
    for (int b = 0; b <= 1000 / int(kBufferMilliseconds); ++b) {
        session.Fill();
        PlayEvent(from_events, session);
    }
    return 0;
}
