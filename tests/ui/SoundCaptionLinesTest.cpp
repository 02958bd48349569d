/*
 * Checks the list of sound captions by feeding it captions with the times they were heard and
 * reading back both the lines it shows and the shapes it would draw. The drawables come in pairs,
 * a box and then its text, with the newest caption first, and the tests rely on that order to tell
 * them apart. Time is passed in by the caller, so expiry is tested without waiting.
 */
#include "ui/SoundCaptionLines.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <gtest/gtest.h>

#include "ui/CanvasSizes.hpp"
#include "ui/UiTestSupport.hpp"

namespace {

// The UI fixture supplies the resources and the texture the captions are made from; tests change
// its settings to choose a text size.
class SoundCaptionLinesTest : public ::testing::Test, public dz::test::UiFixture {};

TEST_F(SoundCaptionLinesTest, CaptionsStackAtTheBottomLeftInsideTheCanvasAtEveryTextSize)
{
    for (const auto percent : dz::test::PlayerTextSizes) {
        // Set before the canvas and the captions are built from these resources, so both start out
        // with this text size.
        resources.settings = dz::test::textSizeSettings(percent);
        for (const auto size : dz::test::PlayerCanvasSizes) {
            SCOPED_TRACE(fmt::format("{}% on {}", percent, dz::test::sizeName(size)));
            dz::test::SizedCanvas canvas(resources, size);
            dz::SoundCaptionLines lines(resources, canvas.texture);
            lines.heard("[horn, left]", sf::seconds(1.0F));
            // Heard half a second after the first, so both captions are still within their two
            // seconds.
            lines.heard("[a very long caption for a sound that goes on and on, below]", sf::seconds(1.5F));
            EXPECT_EQ(lines.shownLines().size(), 2U);

            const auto& drawn = lines.getDrawables();
            ASSERT_EQ(drawn.size(), 4U) << "a box and a text for each";
            const auto* newestBox = dynamic_cast<const sf::RectangleShape*>(drawn[0].get());
            const auto* newest = dynamic_cast<const sf::Text*>(drawn[1].get());
            const auto* olderBox = dynamic_cast<const sf::RectangleShape*>(drawn[2].get());
            const auto* older = dynamic_cast<const sf::Text*>(drawn[3].get());
            // A drawable of another type turns its cast into null, which stops the test here
            // before anything is dereferenced.
            ASSERT_TRUE(newestBox && newest && olderBox && older);
            EXPECT_EQ(older->getString().toAnsiString(), "[horn, left]");
            for (const auto* box : {newestBox, olderBox}) {
                EXPECT_TRUE(dz::test::isInside(box->getGlobalBounds(), canvas.area()));
            }
            // The boxes are inside the canvas and each text is inside its box, so the texts are on
            // the canvas too.
            EXPECT_TRUE(dz::test::isInside(newest->getGlobalBounds(), newestBox->getGlobalBounds()));
            EXPECT_TRUE(dz::test::isInside(older->getGlobalBounds(), olderBox->getGlobalBounds()));
            // Coordinates grow downwards, and the strict comparison means the boxes may not even
            // touch.
            EXPECT_LT(olderBox->getGlobalBounds().top + olderBox->getGlobalBounds().height,
                      newestBox->getGlobalBounds().top)
                << "the older caption stands above the newer one";
            EXPECT_GT(newestBox->getGlobalBounds().top, static_cast<float>(size.y) / 2.0F)
                << "down at the bottom, away from the script's caption under the HUD";
        }
    }
}

TEST_F(SoundCaptionLinesTest, ACaptionGoesAfterTwoSecondsAndTheTextSizeScalesIt)
{
    resources.settings = dz::test::textSizeSettings(150);
    dz::SoundCaptionLines lines(resources, texture);
    lines.heard("[siren]", sf::seconds(3.0F));
    ASSERT_EQ(lines.getDrawables().size(), 2U);
    // Index 1 is the text behind its box. At 150 percent a size of 27 corresponds to 18 at 100
    // percent. Casting to a reference throws on a wrong type, so there is no null to check.
    EXPECT_EQ(dynamic_cast<const sf::Text&>(*lines.getDrawables()[1]).getCharacterSize(), 27U);
    // Heard at 3.0, the caption is 1.9 seconds old here and still shown. At 5.0 it is exactly two
    // seconds old and already gone, so the limit itself counts as expired.
    lines.update(sf::seconds(4.9F));
    EXPECT_EQ(lines.shownLines(), std::vector<std::string>{"[siren]"});
    lines.update(sf::seconds(5.0F));
    EXPECT_TRUE(lines.shownLines().empty());
    EXPECT_TRUE(lines.getDrawables().empty());
}

} // namespace
