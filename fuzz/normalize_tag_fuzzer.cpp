// Any 66,048 bytes as a loaded file's image: the tag rewritten to the text layout, then read
// the way the transport reads it for the play length.
#include <cstdint>
#include <cstring>
#include <memory>

#include "files/core/id666_tag.h"
#include "playback/core/play_length.h"
#include "settings/core/settings.h"
#include "support/fuzz_check.h"

namespace {

// A time field after normalisation: its leading digits, then zeros to the field's end.
void CheckTimeField(const char* field, size_t width) {
    size_t i = 0;
    while (i < width && field[i] >= '0' && field[i] <= '9') ++i;
    for (; i < width; ++i) FUZZ_CHECK(field[i] == 0, "a time field is digits, then zeros");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Files shorter than the image leave the rest as it was; zero here.
    auto image = std::make_unique<SpcImageLayout>();
    std::memset(image.get(), 0, sizeof *image);
    std::memcpy(image.get(), data, size < sizeof *image ? size : sizeof *image);
    auto before = std::make_unique<SpcImageLayout>(*image);

    NormalizeTag(*image);
    ApplyTitleFromFileName(*image, "fuzzed.spc");

    const uint8_t* now = ImageBytes(*image);
    const uint8_t* was = ImageBytes(*before);
    constexpr size_t kTagStart = offsetof(SpcImageLayout, SongTitle);
    constexpr size_t kTagEnd = offsetof(SpcImageLayout, Ram);
    FUZZ_CHECK(std::memcmp(now, was, kTagStart) == 0, "the header and registers stay");
    FUZZ_CHECK(std::memcmp(now + kTagEnd, was + kTagEnd, sizeof *image - kTagEnd) == 0,
               "RAM, DSP registers and extra RAM stay");

    CheckTimeField(image->PlaySeconds, sizeof image->PlaySeconds);
    CheckTimeField(image->FadeMilliseconds, sizeof image->FadeMilliseconds);
    if (image->TagFlag != kId666TagFlag) {
        FUZZ_CHECK(image->PlaySeconds[0] == 0 && image->FadeMilliseconds[0] == 0,
                   "a file without a tag has no times");
        FUZZ_CHECK(image->TitleFromFileName == 1, "a file without a tag takes the file's title");
    }
    if (image->PlaySeconds[0] != 0)
        FUZZ_CHECK(image->FadeMilliseconds[0] != 0, "seconds imply a fade");
    FUZZ_CHECK(ReadTimeField(image->PlaySeconds, sizeof image->PlaySeconds) <= 999,
               "three digits of seconds");
    FUZZ_CHECK(ReadTimeField(image->FadeMilliseconds, sizeof image->FadeMilliseconds) <= 99999,
               "five digits of fade");

    // A tag that gives the length makes an item that ends after its song and fade.
    const SettingsRecord settings = DefaultSettings();
    if (!UsesDefaultLength(image->PlaySeconds, settings)) {
        const PlayLengths lengths =
            ComputePlayLengths(false, image->PlaySeconds, image->FadeMilliseconds, settings);
        FUZZ_CHECK(lengths.songTicks > 0, "a tagged length is not empty");
        FUZZ_CHECK(lengths.endTick > lengths.songTicks + lengths.fadeTicks,
                   "the item ends after its fade");
    }
    return 0;
}
