#include "AppIcon.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "kit/Palette.hpp"

namespace {

using dz::content::Ink;

TEST(AppIcon, EverySizeOfTheIconThemeIsPaintedAtThatSize)
{
    for (const int size : dz::content::appIconSizes()) {
        SCOPED_TRACE(size);
        const auto image = dz::content::appIconImage(size);
        EXPECT_EQ(image.getSize(), sf::Vector2u(static_cast<unsigned>(size), static_cast<unsigned>(size)));
        // The badge is round: the corners stay clear, the middle is covered.
        EXPECT_EQ(image.getPixel(0, 0).a, 0);
        EXPECT_EQ(image.getPixel(static_cast<unsigned>(size / 2), static_cast<unsigned>(size / 2)).a, 255);
    }
}

TEST(AppIcon, SmallSizesAverageThePaintingInsteadOfDroppingPixels)
{
    // At 16 pixels a block of 4 x 4 painted pixels makes one; the red cap
    // (painted pixels 15..49 of row 22..26) mixes with its dark outline.
    const auto painting = dz::content::paintAppIcon();
    const auto small = dz::content::appIconImage(16);
    unsigned red = 0;
    for (int dy = 0; dy < 4; ++dy) {
        for (int dx = 0; dx < 4; ++dx) {
            red += dz::content::Palette::color(painting.at(32 + dx, 20 + dy)).r;
        }
    }
    EXPECT_EQ(small.getPixel(8, 5).r, red / 16);
}

TEST(AppIcon, TheScalableIconDrawsEveryPaintedPixel)
{
    const std::string svg = dz::content::appIconSvg();
    const std::string header
        = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\"";
    EXPECT_EQ(svg.rfind(header, 0), 0u);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    // The rectangles together are exactly as wide as the painted pixels.
    const auto painting = dz::content::paintAppIcon();
    const auto red = dz::content::Palette::color(Ink::Red);
    EXPECT_NE(svg.find(fmt::format("fill=\"#{:02x}{:02x}{:02x}\"", red.r, red.g, red.b)), std::string::npos);
    int covered = 0;
    int painted = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (painting.at(x, y) != Ink::Clear) {
                ++painted;
            }
        }
    }
    const std::string width = " width=\"";
    for (auto at = svg.find(width, svg.find("<rect")); at != std::string::npos; at = svg.find(width, at + 1)) {
        covered += std::stoi(svg.substr(svg.find('"', at) + 1));
    }
    EXPECT_EQ(covered, painted);
}

} // namespace
