// The demo file as the player reads it: an SPC file by its content, with a text tag that
// the player's tag rules keep as it is.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "demo_spc.h"
#include "files/core/id666_tag.h"
#include "files/core/file_kind.h"

namespace {

std::string field(const char* text, size_t width) {
    return std::string(text, strnlen(text, width));
}

TEST(DemoFile, CarriesItsTextTag) {
    const std::vector<uint8_t> file = demo_spc::build();
    ASSERT_EQ(file.size(), sizeof(SpcImageLayout));
    EXPECT_EQ(KindOfHead(file.data()), KindSpc);
    SpcImageLayout image;
    std::memcpy(&image, file.data(), sizeof image);
    EXPECT_EQ(image.TagFlag, kId666TagFlag);
    EXPECT_FALSE(IsBinaryTag(image));
    NormalizeTag(image);
    EXPECT_EQ(field(image.SongTitle, 32), "Lanterns on the Water");
    EXPECT_EQ(field(image.GameTitle, 32), "Lumivox");
    EXPECT_EQ(field(image.Artist, 32), "The Lumivox developers");
    EXPECT_EQ(field(image.PlaySeconds, 3), "066");
    EXPECT_EQ(field(image.FadeMilliseconds, 5), "05000");
}

}  // namespace
