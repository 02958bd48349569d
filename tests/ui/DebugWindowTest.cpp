/*
 * Checks the debug strip's starting look and its text, and that it leaves the canvas alone until
 * it is made visible. The first test reads the properties of the line and the band; the second
 * draws on the fixture's texture and reads a pixel back.
 */
#include "ui/DebugWindow.hpp"

#include <gtest/gtest.h>

#include "ui/UiTestSupport.hpp"

namespace {

class DebugWindow : public ::testing::Test, public dz::test::UiFixture {};

TEST_F(DebugWindow, IsAHiddenStripAlongTheBottom)
{
    dz::DebugWindow debug(resources, texture);
    EXPECT_FALSE(debug.isVisible());

    const auto& line = debug.getLine();
    EXPECT_EQ(line.getPosition(), sf::Vector2f(10.0F, 685.0F));
    EXPECT_EQ(line.getCharacterSize(), 20U);
    EXPECT_EQ(line.getFillColor(), sf::Color::White);
    EXPECT_EQ(line.getOutlineColor(), sf::Color::Black);
    EXPECT_FLOAT_EQ(line.getOutlineThickness(), 1.0F);

    const auto& band = debug.getBand();
    EXPECT_EQ(band.getPosition(), sf::Vector2f(0.0F, 680.0F));
    EXPECT_EQ(band.getSize(), sf::Vector2f(1280.0F, 40.0F));
    EXPECT_EQ(band.getFillColor(), sf::Color(0, 0, 0, 104));

    ASSERT_EQ(debug.getDrawables().size(), 2U);
    EXPECT_EQ(debug.getDrawables()[1].get(), &band) << "the band is drawn over the line";

    debug.setText("tile 12,7 zone Main Street");
    EXPECT_EQ(line.getString().toAnsiString(), "tile 12,7 zone Main Street");
}

TEST_F(DebugWindow, DrawsNothingUntilSwitchedOn)
{
    dz::DebugWindow debug(resources, texture);
    // Starts from white on each call, so the pixel shows what this one draw added. Its y of 715
    // lies in the band, which spans 680 to 720.
    const auto bandPixel = [&] {
        texture.clear(sf::Color::White);
        debug.draw();
        texture.display();
        return texture.getTexture().copyToImage().getPixel(1200, 715);
    };
    EXPECT_EQ(bandPixel(), sf::Color::White);
    debug.setVisible(true);
    // Black at alpha 104 over white leaves 255 * (255 - 104) / 255 = 151.
    EXPECT_EQ(bandPixel(), sf::Color(151, 151, 151));
}

} // namespace
