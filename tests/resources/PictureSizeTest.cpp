/*
 * Checks the limits on a picture's size and how that size is taken from a PNG header before
 * anything is decoded. PictureSize::problem judges a bare size and returns the objection as text,
 * empty when there is none; problemInFile gives the same verdict for a file, whose size ofPng
 * reads. A file whose size cannot be read this way yields no objection, which leaves it to whoever
 * loads it.
 */
#include "resources/PictureSize.hpp"

#include <string>
#include <vector>

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include "support/Fifo.hpp"
#include "support/TempDir.hpp"

namespace {

using dz::PictureSize;

TEST(PictureSize, APictureMayHaveUpTo64MegapixelsAndNoSideBeyondTheDrivers)
{
    struct Case {
        sf::Vector2u size;
        // 0 sets no limit on the sides: 16384x16 passes with 0 and is refused with 8192.
        unsigned longestSide;
        std::string problem;
    };
    // The budget is 8192 x 8192 = 67108864 pixels, itself still allowed, so 67108865x1 is one
    // pixel over. 65536 x 65536 is 2^32, which would come out as 0 in 32 bits.
    const std::vector<Case> cases{
        {{8192, 8192}, 0, ""},
        {{8192, 8193}, 0, "is 8192x8193 pixels, more than the 64 megapixels a picture may have"},
        {{30000, 30000}, 0, "is 30000x30000 pixels, more than the 64 megapixels a picture may have"},
        // Width times height does not wrap around in 32 bits.
        {{65536, 65536}, 0, "is 65536x65536 pixels, more than the 64 megapixels a picture may have"},
        {{67108865, 1}, 0, "is 67108865x1 pixels, more than the 64 megapixels a picture may have"},
        {{16384, 16}, 0, ""},
        {{16384, 16}, 8192, "is 16384x16 pixels, more than the 8192 pixels a side this graphics driver allows"},
        {{16, 8193}, 8192, "is 16x8193 pixels, more than the 8192 pixels a side this graphics driver allows"},
        {{8192, 8192}, 8192, ""},
        {{0, 0}, 8192, ""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::to_string(entry.size.x) + "x" + std::to_string(entry.size.y));
        EXPECT_EQ(PictureSize::problem(entry.size, entry.longestSide), entry.problem);
    }
}

TEST(PictureSize, ThePngHeaderGivesTheSizeWithoutDecoding)
{
    const dz::test::TempDir folder;
    sf::Image picture;
    picture.create(3, 5, sf::Color::Red);
    const auto png = (folder / "small.png").string();
    ASSERT_TRUE(picture.saveToFile(png));
    EXPECT_EQ(PictureSize::ofPng(png), sf::Vector2u(3, 5));
    EXPECT_EQ(PictureSize::problemInFile(png), "");

    // The same file claiming 30000 x 30000: width and height are big-endian
    // at bytes 16 and 20.
    std::string bytes = folder.read("small.png");
    for (const std::size_t at : {16u, 20u}) {
        // 0x7530 is 30000. The length is passed because the literal starts with NUL bytes and
        // would otherwise make an empty string.
        bytes.replace(at, 4, std::string("\x00\x00\x75\x30", 4));
    }
    const auto huge = folder.write("huge.png", bytes).string();
    EXPECT_EQ(PictureSize::ofPng(huge), sf::Vector2u(30000, 30000));
    EXPECT_EQ(PictureSize::problemInFile(huge), "is 30000x30000 pixels, more than the 64 megapixels a picture may have");

    ASSERT_TRUE(picture.saveToFile((folder / "small.bmp").string()));
    const auto fifo = (folder / "pipe.png").string();
    ASSERT_TRUE(dz::test::makeFifo(fifo));
    // A BMP, a PNG cut off after four bytes, a missing file and a FIFO. An ordinary open of the
    // FIFO would wait for a writer that never comes.
    for (const auto& other : {(folder / "small.bmp").string(), folder.write("short.png", "\x89PNG").string(),
             (folder / "none.png").string(), fifo}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(PictureSize::ofPng(other), std::nullopt);
        EXPECT_EQ(PictureSize::problemInFile(other), "");
    }
}

} // namespace
