/*
 * Tests drawing on canvases small enough to work out the expected pixels by hand, from clipped
 * shapes to outlines, shadows and enlarged images. Rows of characters become a canvas through
 * pixelArt, and Palette ties an ink to its colour in the exported image. Ink::Clear is the empty
 * pixel throughout: it fills a new canvas by default and comes out fully transparent.
 */
#include "kit/Canvas.hpp"

#include <gtest/gtest.h>

#include "kit/PixelArt.hpp"

namespace {

using dz::content::Canvas;
using dz::content::Ink;
using dz::content::Palette;
using dz::content::pixelArt;

TEST(Canvas, DrawingOffTheEdgeIsClipped)
{
    Canvas canvas(4, 3, Ink::Grass);
    // Spans x -10 to 1 and y -10 to 0, so only (0, 0) and (1, 0) land on the canvas.
    canvas.rect(-10, -10, 12, 11, Ink::Red);
    canvas.line(-5, 2, 10, 2, Ink::Sky);
    canvas.set(99, 99, Ink::Red);
    EXPECT_EQ(canvas.at(0, 0), Ink::Red);
    EXPECT_EQ(canvas.at(1, 0), Ink::Red);
    EXPECT_EQ(canvas.at(2, 0), Ink::Grass);
    EXPECT_EQ(canvas.at(3, 2), Ink::Sky);
    EXPECT_EQ(canvas.at(-1, 0), Ink::Clear);
}

TEST(Canvas, SpritesGetAnOutlineAndCastTheirShadowToTheLowerRight)
{
    const Canvas sprite = pixelArt({"RR", "RR"});
    // The outline adds one pixel on each side: the width goes from 2 to 4 and the sprite's (0, 0)
    // moves to (1, 1).
    const Canvas outlined = sprite.outlined();
    ASSERT_EQ(outlined.width(), 4);
    EXPECT_EQ(outlined.at(1, 0), Ink::Outline);
    EXPECT_EQ(outlined.at(0, 1), Ink::Outline);
    EXPECT_EQ(outlined.at(0, 0), Ink::Clear); // corners stay open: rounder shapes
    EXPECT_EQ(outlined.at(1, 1), Ink::Red);

    Canvas ground(8, 8, Ink::Grass);
    // The sprite fills 2 to 3 both ways. The last two arguments shift its shadow by (2, 1), to x 4
    // to 5 and y 3 to 4.
    ground.stamp(sprite, 2, 2, 2, 1);
    EXPECT_EQ(ground.at(2, 2), Ink::Red);
    EXPECT_EQ(ground.at(5, 4), Palette::darker(Ink::Grass)); // shadow beside the sprite
    EXPECT_EQ(ground.at(4, 3), Palette::darker(Ink::Grass));
    EXPECT_EQ(ground.at(1, 2), Ink::Grass); // nothing to the upper left
    EXPECT_EQ(ground.at(3, 1), Ink::Grass);
}

TEST(Canvas, EnlargesIntoSolidBlocksOfPaletteColour)
{
    Canvas canvas(2, 1);
    canvas.set(0, 0, Ink::Gold);
    // Pixel (0, 0) grows to 0 to 2 both ways, so (2, 2) is its last corner and (3, 0) already
    // belongs to the empty neighbour.
    const sf::Image image = canvas.toImage(3);
    ASSERT_EQ(image.getSize(), sf::Vector2u(6, 3));
    EXPECT_EQ(image.getPixel(2, 2), Palette::color(Ink::Gold));
    EXPECT_EQ(image.getPixel(3, 0).a, 0);
}

TEST(Palette, HasThirtyTwoDistinctColoursAndRampsStayInside)
{
    const auto& inks = Palette::all();
    ASSERT_EQ(inks.size(), 32u);
    for (const auto ink : inks) {
        const auto colour = Palette::color(ink);
        // If two inks shared a colour, the lookup would give the wrong ink for one of them, so
        // this also proves the colours distinct.
        EXPECT_EQ(Palette::find(colour), ink);
        EXPECT_NE(Palette::darker(ink), Ink::Clear);
        EXPECT_NE(Palette::lighter(ink), Ink::Clear);
    }
    EXPECT_FALSE(Palette::find(sf::Color(1, 2, 3)).has_value());
}

TEST(PixelArt, UnknownCharactersAreRejected)
{
    EXPECT_THROW(pixelArt({"RQ"}), std::invalid_argument);
    // A short row is filled up with clear pixels to the width of the longest one.
    const Canvas padded = pixelArt({"R", "RRR"});
    EXPECT_EQ(padded.width(), 3);
    EXPECT_EQ(padded.at(2, 0), Ink::Clear);
}

} // namespace
