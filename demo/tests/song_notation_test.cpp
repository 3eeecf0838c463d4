// The note notation the song is written in: what a bar turns into, and the mistakes in a
// tune that stop the build instead of playing out of step.
#include <gtest/gtest.h>

#include <stdexcept>

#include "song.h"
#include "sound_driver.h"

namespace {

TEST(SongNotation, ABarBecomesNotesAndRests) {
    std::vector<uint8_t> track;
    song::append_notation(track, "C4/4 G#4/2 r/2 A3/8 |", 2);
    const uint8_t q = 4 * song::kTicksPerSixteenth, e = 2 * song::kTicksPerSixteenth;
    const std::vector<uint8_t> expected = {60, q,  q - 2, 68,       e, e - 2, sound_driver::kRest,
                                           e,  57, 2 * q, 2 * q - 2};
    EXPECT_EQ(track, expected);
}

TEST(SongNotation, RefusesMistakes) {
    const char* const bad[] = {
        "C4/4 D4/4 E4/4 |",            // a bar three beats long
        "C4/4 D4/4 E4/4 F4/4 G4/4 |",  // five
        "C4/16",                       // a bar never closed
        "H4/16 |",                     // no such note
        "C/16 |",                      // no octave
        "C4 |",                        // no length
        "C4/0 C4/16 |",                // a length of nothing
        "C9/16 |",                     // above the note table
    };
    for (const char* text : bad) {
        std::vector<uint8_t> track;
        EXPECT_THROW(song::append_notation(track, text, 2), std::invalid_argument) << text;
    }
}

}  // namespace
