// The front-end pictures keep to the look every picture of the game shares:
// painted in the one palette, shown as crisp enlarged pixels, opaque, and
// each intro scene its own picture.

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include "kit/Palette.hpp"

namespace {

using dz::content::Ink;
using dz::content::Palette;

constexpr unsigned IntroScale = 4;

sf::Image load(const std::string& name)
{
    sf::Image image;
    EXPECT_TRUE(image.loadFromFile(std::string(DZ_RESOURCE_DIR) + "/" + name));
    return image;
}

std::string introName(int n)
{
    return "images/dzrg-intro-screen-" + std::to_string(n) + ".png";
}

TEST(FrontEndPictures, IntroScenesAreOpaqueEnlargedPaletteArt)
{
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(introName(n));
        const auto image = load(introName(n));
        ASSERT_EQ(image.getSize(), sf::Vector2u(1280, 720));
        std::set<int> inks;
        int strays = 0;
        int blurred = 0;
        for (unsigned y = 0; y < 720; y += IntroScale) {
            for (unsigned x = 0; x < 1280; x += IntroScale) {
                const sf::Color colour = image.getPixel(x, y);
                const auto ink = Palette::find(colour);
                if (!ink || *ink == Ink::Clear) {
                    ++strays;
                } else {
                    inks.insert(static_cast<int>(*ink));
                }
                // Every painted pixel is a whole block, never smoothed.
                if (image.getPixel(x + IntroScale - 1, y + IntroScale - 1) != colour
                    || image.getPixel(x + 1, y + 2) != colour) {
                    ++blurred;
                }
            }
        }
        EXPECT_EQ(strays, 0);
        EXPECT_EQ(blurred, 0);
        EXPECT_GE(inks.size(), 12u) << "a scene needs more than a few colours";
    }
}

TEST(FrontEndPictures, IntroScenesDifferFromEachOther)
{
    std::vector<sf::Image> scenes;
    for (int n = 1; n <= 8; ++n) {
        scenes.push_back(load(introName(n)));
        ASSERT_EQ(scenes.back().getSize(), sf::Vector2u(1280, 720));
    }
    for (std::size_t a = 0; a < scenes.size(); ++a) {
        for (std::size_t b = a + 1; b < scenes.size(); ++b) {
            SCOPED_TRACE(std::to_string(a + 1) + " vs " + std::to_string(b + 1));
            int different = 0;
            int total = 0;
            for (unsigned y = 0; y < 720; y += IntroScale) {
                for (unsigned x = 0; x < 1280; x += IntroScale) {
                    different += scenes[a].getPixel(x, y) != scenes[b].getPixel(x, y) ? 1 : 0;
                    ++total;
                }
            }
            EXPECT_GT(different, total / 2);
        }
    }
}

TEST(FrontEndPictures, SplashIsPaletteArtThatSurvivesJpeg)
{
    const auto image = load("images/splash.jpg");
    ASSERT_EQ(image.getSize(), sf::Vector2u(1800, 1200));
    // Sample the middle of each six-pixel block: JPEG keeps it within a few
    // levels of a palette colour, or of black around the card.
    constexpr unsigned Block = 6;
    int near = 0;
    int total = 0;
    std::set<int> inks;
    for (unsigned y = Block / 2; y < 1200; y += Block) {
        for (unsigned x = Block / 2; x < 1800; x += Block) {
            const sf::Color c = image.getPixel(x, y);
            ++total;
            if (c.r <= 16 && c.g <= 16 && c.b <= 16) {
                ++near;
                continue;
            }
            for (const auto ink : Palette::all()) {
                const sf::Color p = Palette::color(ink);
                if (std::abs(c.r - p.r) <= 16 && std::abs(c.g - p.g) <= 16 && std::abs(c.b - p.b) <= 16) {
                    ++near;
                    inks.insert(static_cast<int>(ink));
                    break;
                }
            }
        }
    }
    EXPECT_GT(near, total * 97 / 100);
    EXPECT_GE(inks.size(), 10u);
    // The corners are the black the splash screen is drawn on.
    for (const auto corner : {sf::Vector2u(0, 0), sf::Vector2u(1799, 0), sf::Vector2u(0, 1199), sf::Vector2u(1799, 1199)}) {
        const sf::Color c = image.getPixel(corner.x, corner.y);
        EXPECT_LE(c.r + c.g + c.b, 12);
    }
}

} // namespace
