/*
 * Builds the game over screen from a ScreenRig and checks what it draws, which key event leaves
 * it, what it notes in SaveSlots and how it fails without its font. The tests that check one rig
 * make it before the screen, because the screen takes both its resources and its target from it.
 * The lost-game flag in SaveSlots is static and outlives any screen, so the test that reads it
 * sets it back when done.
 */
#include "screens/GameOverScreen.hpp"

#include <SFML/Graphics/Text.hpp>
#include <gtest/gtest.h>

#include "screens/ScreenTestKit.hpp"
#include "world/SaveSlots.hpp"

namespace {

using dz::ScreenAction;
using dz::test::keyPressed;
using dz::test::keyReleased;

TEST(GameOverScreen, ShowsARedTitleCentredThirtyPixelsBelowTheTop)
{
    // Too wide for the narrower canvases at its full size, the title is
    // smaller there, and only as much as it must be.
    for (const unsigned width : {1280u, 800u, 481u}) {
        SCOPED_TRACE(width);
        dz::test::ScreenRig rig(width, 600);
        dz::GameOverScreen screen(rig.resources, rig.target);
        ASSERT_EQ(screen.getDrawables().size(), 1u);
        const auto* title = dynamic_cast<const sf::Text*>(screen.getDrawables().front().get());
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getString().toAnsiString(), "Game Over");
        const auto ink = title->getGlobalBounds();
        if (width == 1280u) {
            // 150 is the full size, which must stay as it is where the title fits. At 481 the ink
            // must instead lie between 10 and 471 and be wider than about 409 pixels.
            EXPECT_EQ(title->getCharacterSize(), 150u);
        } else {
            EXPECT_LT(title->getCharacterSize(), 150u);
            EXPECT_GE(ink.left, 10.f);
            EXPECT_LE(ink.left + ink.width, static_cast<float>(width) - 10.f);
            EXPECT_GT(ink.width, 0.85f * static_cast<float>(width)) << "no smaller than it must be";
        }
        EXPECT_EQ(title->getFillColor(), sf::Color(255, 0, 0, 255));
        EXPECT_FLOAT_EQ(title->getPosition().y, 30.f);
        const auto bounds = title->getGlobalBounds();
        // The expected centre uses integer division, so a width of 481 gives 240 and not 240.5.
        EXPECT_NEAR(title->getPosition().x + bounds.width * 0.5f, static_cast<float>(width / 2), 0.001f);
    }
}

TEST(GameOverScreen, OnlyReleasingSpaceGoesBackToTheIntro)
{
    dz::test::ScreenRig rig;
    dz::GameOverScreen screen(rig.resources, rig.target);
    // Pressing Space is among the ignored events: the screen must wait for the release.
    for (const auto& event : {keyPressed(sf::Keyboard::Space), keyReleased(sf::Keyboard::Enter),
             keyReleased(sf::Keyboard::Escape), keyPressed(sf::Keyboard::Escape)}) {
        SCOPED_TRACE(event.type);
        const auto result = screen.poll(event);
        EXPECT_FALSE(result.handled);
        EXPECT_EQ(result.action, ScreenAction::None);
        EXPECT_TRUE(result.data.empty());
    }
    const auto result = screen.poll(keyReleased(sf::Keyboard::Space));
    EXPECT_TRUE(result.handled);
    EXPECT_EQ(result.action, ScreenAction::ChangeScreen);
    // The cast throws unless the data holds exactly this type; a plain int of the same value would
    // fail.
    EXPECT_EQ(boost::any_cast<std::uint16_t>(result.data), 20);
}

TEST(GameOverScreen, ALostGameMakesTheNextContinuePreferASafeSave)
{
    // Cleared first, so that a true flag below can come only from the screen.
    dz::SaveSlots::noteGameLost(false);
    dz::test::ScreenRig rig;
    {
        // The screen is gone before the flag is read, which shows that the note does not depend on
        // the screen being alive.
        const dz::GameOverScreen screen(rig.resources, rig.target);
    }
    EXPECT_TRUE(dz::SaveSlots::gameLost());
    dz::SaveSlots::noteGameLost(false);
}

TEST(GameOverScreen, WithoutItsFontItCannotBeBuilt)
{
    dz::test::ScreenRig rig;
    // The font must go after the rig is set up and before the screen is built, since the
    // constructor is where the error is expected.
    boost::filesystem::remove(rig.dir / "res/fonts/hobo.ttf");
    try {
        dz::GameOverScreen screen(rig.resources, rig.target);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "hobo.ttf could not be loaded!");
    }
}

} // namespace
