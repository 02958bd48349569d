/*
 * Checks the splash screen's picture and text, the two ways it ends, and how it copes with damaged
 * resources. Each test builds a rig of temporary resources and then a splash on it; the timed ones
 * create a ManualTime first and move it by hand, so nothing has to wait. The splash leaves either
 * through update(), once its time is up, or through poll(), when Space is released. Both ways ask
 * for screen 20.
 */
#include "screens/SplashScreen.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <gtest/gtest.h>

#include "core/Clock.hpp"
#include "screens/ScreenTestKit.hpp"

namespace {

using dz::ScreenAction;
using dz::test::keyPressed;
using dz::test::keyReleased;

// Throws if the data is empty or holds another type, so the test fails on a wrong type as well as
// on a wrong number.
std::uint16_t requestedScreen(const boost::any& data)
{
    return boost::any_cast<std::uint16_t>(data);
}

TEST(SplashScreen, ShowsTheScaledPictureAboveTheCentreAndTheStudioNameAtTheBottom)
{
    dz::test::RecordedAudio audio;
    dz::test::ScreenRig rig;
    dz::SplashScreen splash(rig.resources, rig.target);

    const auto& drawables = splash.getDrawables();
    ASSERT_EQ(drawables.size(), 2u);
    const auto* sprite = dynamic_cast<const sf::Sprite*>(drawables[0].get());
    ASSERT_NE(sprite, nullptr);
    // The 600 x 400 picture at a third of its size, centred 30 pixels above the middle.
    EXPECT_FLOAT_EQ(sprite->getScale().x, 0.33f);
    // Half of the scaled width is 600 * 0.33 / 2 = 99, which puts the left edge at 541. The top
    // edge is 360 - 66 - 30 = 264.
    EXPECT_FLOAT_EQ(sprite->getPosition().x, 600 * -0.33f * 0.5f + 640);
    EXPECT_FLOAT_EQ(sprite->getPosition().y, 400 * -0.33f * 0.5f + 360 - 30);

    const auto* text = dynamic_cast<const sf::Text*>(drawables[1].get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString().toAnsiString(), "Pendrix Studios");
    EXPECT_EQ(text->getCharacterSize(), 100u);
    EXPECT_FLOAT_EQ(text->getOutlineThickness(), 5.f);
    EXPECT_EQ(text->getOutlineColor(), sf::Color::Black);
    EXPECT_FLOAT_EQ(text->getPosition().x, text->getLocalBounds().width * -0.5f + 640);
    EXPECT_FLOAT_EQ(text->getPosition().y, 720 - 150);

    // The whole list is compared: building the splash caches the sound and asks for nothing else.
    EXPECT_EQ(audio.sound->calls, std::vector<std::string>{"cache sounds/dabwillkill.wav"});
}

TEST(SplashScreen, LeavesForTheIntroAfterOneAndAHalfSecondsAndSilencesTheFarewell)
{
    dz::ManualTime time;
    dz::test::RecordedAudio audio;
    dz::test::ScreenRig rig;
    dz::SplashScreen splash(rig.resources, rig.target);

    EXPECT_EQ(splash.update().action, ScreenAction::None);
    // Exactly 1500 ms is still too early; the limit has to be passed, which the extra millisecond
    // below does.
    time.advance(sf::milliseconds(1500));
    EXPECT_EQ(splash.update().action, ScreenAction::None);
    EXPECT_EQ(audio.sound->count("stop sounds/dabwillkill.wav"), 0);

    time.advance(sf::milliseconds(1));
    const auto result = splash.update();
    EXPECT_EQ(result.action, ScreenAction::ChangeScreen);
    EXPECT_EQ(requestedScreen(result.data), 20);
    EXPECT_EQ(audio.sound->count("stop sounds/dabwillkill.wav"), 1);
}

TEST(SplashScreen, OnlyReleasingSpaceSkipsIt)
{
    dz::ManualTime time;
    dz::test::RecordedAudio audio;
    dz::test::ScreenRig rig;
    dz::SplashScreen splash(rig.resources, rig.target);

    // Pressing Space is in the list because the splash reacts to its release. Time is not
    // advanced, so a change of screen could come only from the key.
    for (const auto& event : {keyPressed(sf::Keyboard::Space), keyReleased(sf::Keyboard::Enter),
             keyReleased(sf::Keyboard::Escape), keyPressed(sf::Keyboard::Enter)}) {
        SCOPED_TRACE(event.type);
        const auto result = splash.poll(event);
        EXPECT_FALSE(result.handled);
        EXPECT_EQ(result.action, ScreenAction::None);
    }
    const auto result = splash.poll(keyReleased(sf::Keyboard::Space));
    EXPECT_TRUE(result.handled);
    EXPECT_EQ(result.action, ScreenAction::ChangeScreen);
    EXPECT_EQ(requestedScreen(result.data), 20);
}

TEST(SplashScreen, BrokenPictureOrMissingFontShowsWhatLoadedAndStillMovesOn)
{
    // The last field is how many of the two drawables, picture and text, should be left.
    struct Case {
        const char* name;
        bool brokenPicture;
        bool missingFont;
        std::size_t drawables;
    };
    for (const Case& broken : {Case{"undecodable picture", true, false, 1},
             Case{"missing font", false, true, 1}, Case{"both", true, true, 0}}) {
        SCOPED_TRACE(broken.name);
        dz::ManualTime time;
        dz::test::RecordedAudio audio;
        dz::test::ScreenRig rig;
        // The rig has already written good files, so the damage is done after it and before the
        // splash reads them.
        if (broken.brokenPicture) {
            rig.dir.write("res/images/splash.jpg", "this is not a JPEG file");
        }
        if (broken.missingFont) {
            boost::filesystem::remove(rig.dir / "res/fonts/pricedown.ttf");
        }

        dz::SplashScreen splash(rig.resources, rig.target);
        EXPECT_EQ(splash.getDrawables().size(), broken.drawables);
        if (broken.drawables == 1) {
            const auto* shown = splash.getDrawables().front().get();
            // With one drawable left, it must be the text if the picture was broken, and otherwise
            // not the text.
            EXPECT_EQ(dynamic_cast<const sf::Text*>(shown) != nullptr, broken.brokenPicture);
        }
        // Drawing must also work with an empty list, as in the case where both are broken.
        splash.draw();
        time.advance(sf::milliseconds(1501));
        EXPECT_EQ(splash.update().action, ScreenAction::ChangeScreen);
    }
}

} // namespace
