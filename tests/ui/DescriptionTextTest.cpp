/*
 * Checks the caption box that shows a message near the top of a 1280-pixel-wide canvas: its look,
 * hiding, line breaking and text size. The tests build the widget on the fixture's resources and
 * texture, then read the caption and box back, in most cases after calling setText. Layout is
 * checked through one shared helper that works from the caption's measured bounds, so it fits
 * whatever text was set last.
 */
#include "ui/DescriptionText.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "ui/CanvasSizes.hpp"
#include "ui/Hud.hpp"
#include "ui/UiTestSupport.hpp"

namespace {

// The fixture shares the widget's name, so tests must write dz::DescriptionText to reach the
// widget itself.
class DescriptionText : public ::testing::Test, public dz::test::UiFixture {};

// Only x depends on the text; y is fixed. The box must leave 10 pixels at each side of the
// caption's bounds and 5 above and below: a caption 200 wide starts at x = 540 and gets a box 220
// wide.
void expectCentredAndFitted(const dz::DescriptionText& description)
{
    const auto& caption = description.getCaption();
    const auto bounds = caption.getGlobalBounds();
    EXPECT_FLOAT_EQ(caption.getPosition().x, 640.0F - bounds.width / 2.0F);
    EXPECT_FLOAT_EQ(caption.getPosition().y, 62.5F);
    EXPECT_EQ(description.getBox().getSize(), sf::Vector2f(bounds.width + 20.0F, bounds.height + 10.0F));
    EXPECT_EQ(description.getBox().getPosition(), sf::Vector2f(bounds.left - 10.0F, bounds.top - 5.0F));
}

TEST_F(DescriptionText, ShowsTheTextCentredInAFittedBox)
{
    dz::DescriptionText description(resources, texture);
    EXPECT_TRUE(description.isVisible());
    ASSERT_EQ(description.getDrawables().size(), 2U);
    EXPECT_EQ(description.getDrawables()[0].get(), &description.getBox()) << "the box is drawn under the caption";
    EXPECT_EQ(description.getCaption().getCharacterSize(), 25U);
    EXPECT_EQ(description.getCaption().getFillColor(), sf::Color::Yellow);

    description.setText("Picked up Badge");
    EXPECT_EQ(description.text(), "Picked up Badge");
    EXPECT_GT(description.getCaption().getGlobalBounds().width, 100.0F);
    expectCentredAndFitted(description);
}

TEST_F(DescriptionText, EmptyTextHidesAndTheNextTextShowsAgain)
{
    dz::DescriptionText description(resources, texture);
    description.setText("Ouch!!!!");
    const float shortWidth = description.getBox().getSize().x;

    // An empty text only hides the widget; the old caption stays, so visibility and text() have to
    // be checked separately.
    description.setText("");
    EXPECT_FALSE(description.isVisible());
    EXPECT_EQ(description.text(), "Ouch!!!!") << "the caption keeps its old string";

    description.setText("Welcome to Euclid House, home sweet home");
    EXPECT_TRUE(description.isVisible());
    EXPECT_GT(description.getBox().getSize().x, shortWidth);
    expectCentredAndFitted(description);
}

TEST_F(DescriptionText, ALineWiderThanTheCanvasIsBrokenAtItsSpaces)
{
    dz::DescriptionText description(resources, texture);
    const std::string words = "Mr. Wong waves you to the lucky table. Every table in the Golden Dragon is the "
                              "lucky table, and every fortune cookie says so too.";
    description.setText("First line stays.\n" + words);
    EXPECT_EQ(description.text(), "First line stays.\n" + words) << "the text as given";
    const auto shown = description.getCaption().getString().toAnsiString();
    EXPECT_EQ(shown.rfind("First line stays.\n", 0), 0U) << shown;
    auto joined = shown;
    // Turning breaks back into spaces makes the result comparable with the input: a lost, added or
    // mid-word break would change the joined string.
    std::replace(joined.begin(), joined.end(), '\n', ' ');
    EXPECT_EQ(joined, "First line stays. " + words) << "broken only at spaces";
    // One line break is in the given text, so at least one more must come from wrapping.
    EXPECT_GE(std::count(shown.begin(), shown.end(), '\n'), 2);
    EXPECT_EQ(description.getCaption().getCharacterSize(), 25U);
    expectCentredAndFitted(description);
    EXPECT_GE(description.getBox().getPosition().x, 10.0F);
    EXPECT_LE(description.getBox().getPosition().x + description.getBox().getSize().x, 1270.0F);

    // A word with no spaces is broken where it must be.
    description.setText(std::string(120, 'W'));
    const auto bounds = description.getBox().getGlobalBounds();
    EXPECT_GE(bounds.left, 0.0F);
    EXPECT_LE(bounds.left + bounds.width, 1280.0F);
    expectCentredAndFitted(description);
}

TEST_F(DescriptionText, KeepsUtf8Text)
{
    dz::DescriptionText description(resources, texture);
    description.setText("Caf\xc3\xa9 Zarvello");
    // The text is 14 bytes long because é takes two in UTF-8; a count of 13 shows that the pair
    // was decoded as one character.
    EXPECT_EQ(description.getCaption().getString().getSize(), 13U) << "é is one character";
    EXPECT_EQ(description.text(), "Caf\xc3\xa9 Zarvello");
}

} // namespace

namespace {

TEST_F(DescriptionText, AtEveryTextSizeTheCaptionGrowsAndStaysUnderTheHudBar)
{
    // Expected sizes are 25 scaled and rounded: 125 percent gives 31.25, so 31, and 150 percent
    // gives 37.5, so 38.
    for (const auto& [percent, size] : {std::pair{100U, 25U}, std::pair{125U, 31U}, std::pair{150U, 38U}}) {
        SCOPED_TRACE(percent);
        // Set before the HUD and the caption are built, so that both are made with the same text
        // size.
        resources.settings = dz::test::textSizeSettings(percent);
        const dz::Hud hud(resources, texture, nullptr, true);
        dz::DescriptionText description(resources, texture);
        description.setText("Ouch!!!!");
        EXPECT_EQ(description.getCaption().getCharacterSize(), size);
        const auto bar = hud.getBar().getGlobalBounds();
        EXPECT_GE(description.getBox().getGlobalBounds().top, bar.top + bar.height - 5.0F)
            << "the caption box stays below the bar, as it does at the designed size";
    }
}

} // namespace
