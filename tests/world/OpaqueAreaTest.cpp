#include "world/OpaqueArea.hpp"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

namespace {

// An 8x4 sheet of two 4x4 frames:
//   frame 0: one faint pixel at (1, 1) and a solid one at (2, 3)
//   frame 1: nothing at all
sf::Image sheet()
{
    sf::Image image;
    image.create(8, 4, sf::Color(255, 255, 255, 0));
    image.setPixel(1, 1, sf::Color(10, 20, 30, 1));
    image.setPixel(2, 3, sf::Color(10, 20, 30, 255));
    return image;
}

TEST(OpaqueArea, FindsTheSmallestRectangleOfAFrameThatShowsAnything)
{
    const dz::OpaqueArea area(sheet());
    struct Case {
        const char* trace;
        sf::IntRect frame;
        sf::IntRect shown;
    };
    const Case cases[] = {
        {"a faint pixel counts", {0, 0, 4, 4}, {1, 1, 2, 3}},
        {"an empty frame", {4, 0, 4, 4}, {4, 0, 0, 0}},
        {"both frames", {0, 0, 8, 4}, {1, 1, 2, 3}},
        {"part of a frame", {2, 2, 2, 2}, {2, 3, 1, 1}},
        {"clipped to the sheet", {-2, -2, 20, 20}, {1, 1, 2, 3}},
        {"outside the sheet", {20, 20, 4, 4}, {20, 20, 0, 0}},
    };
    for (const auto& [trace, frame, shown] : cases) {
        SCOPED_TRACE(trace);
        EXPECT_EQ(area.within(frame), shown);
        EXPECT_EQ(area.within(frame), shown); // the second answer comes from memory
    }
}

} // namespace
