// The front-end screens as the engine runs them, with the game's own table
// of screens.

#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include "core/Clock.hpp"
#include "engine/GorbelEngine.hpp"
#include "screens/GameOverScreen.hpp"
#include "screens/IntroScreen.hpp"
#include "screens/ScreenTestKit.hpp"
#include "screens/SettingsScreen.hpp"
#include "screens/SplashScreen.hpp"
#include "ui/widgets/WidgetTestKit.hpp"

namespace {

using dz::test::keyReleased;

// A screen of a class derived from Wanted counts too, and an engine with no current screen gives
// false, since dynamic_cast of a null pointer is null.
template <typename Wanted>
bool showing(const dz::GorbelEngine& engine)
{
    return dynamic_cast<Wanted*>(engine.getScreen().get()) != nullptr;
}

TEST(FrontEndFlow, SplashGivesWayToTheIntroAfterOneAndAHalfSeconds)
{
    dz::ManualTime time;
    // The engine puts its own services into the shared audio locator. Declared before the engine,
    // the guard is destroyed after it.
    dz::test::AudioLocatorGuard keep;
    dz::test::ScreenRig rig;
    auto target = std::make_shared<sf::RenderTexture>();
    ASSERT_TRUE(target->create(1280, 720));
    dz::GorbelEngine engine((rig.dir / "res").string(), rig.settings, target, dz::gameScreens());
    ASSERT_TRUE(showing<dz::SplashScreen>(engine));

    // 90 frames of 16 ms make 1440 ms, 60 ms short of the switch.
    for (int frame = 0; frame < 90; ++frame) {
        time.advance(sf::milliseconds(16));
        engine.update();
        engine.drawScreen();
    }
    EXPECT_TRUE(showing<dz::SplashScreen>(engine)); // 1440 ms
    // 1440 + 61 = 1501 ms, just past the limit, so this single update() has to make the switch.
    time.advance(sf::milliseconds(61));
    engine.update();
    EXPECT_TRUE(showing<dz::IntroScreen>(engine));
    // The engine installed the real services and the intro started its music.
    EXPECT_EQ(dz::AudioLocator::music().getStatus("music/intro.wav"), dz::IAudio::Status::Playing);
}

TEST(FrontEndFlow, GameOverReturnsToTheIntroAndLeavingTheIntroStopsItsMusic)
{
    dz::test::AudioLocatorGuard keep;
    dz::test::ScreenRig rig;
    auto target = std::make_shared<sf::RenderTexture>();
    ASSERT_TRUE(target->create(1280, 720));
    dz::GorbelEngine engine((rig.dir / "res").string(), rig.settings, target, dz::gameScreens());

    engine.changeScreen(20);
    ASSERT_TRUE(showing<dz::IntroScreen>(engine));
    // Going straight from the intro to the game over screen shows that leaving the intro is enough
    // to stop its music.
    engine.changeScreen(50);
    ASSERT_TRUE(showing<dz::GameOverScreen>(engine));
    EXPECT_EQ(dz::AudioLocator::music().getStatus("music/intro.wav"), dz::IAudio::Status::Stopped);

    // The engine carries out the screen's answer within poll(), so no update() is needed before
    // the intro shows.
    engine.poll(keyReleased(sf::Keyboard::Space));
    EXPECT_TRUE(showing<dz::IntroScreen>(engine));
    EXPECT_EQ(dz::AudioLocator::music().getStatus("music/intro.wav"), dz::IAudio::Status::Playing);
}

TEST(FrontEndFlow, VolumesSavedOnTheSettingsScreenApplyOnTheWayBackToTheIntro)
{
    dz::test::AudioLocatorGuard keep;
    dz::test::ScreenRig rig;
    auto target = std::make_shared<sf::RenderTexture>();
    ASSERT_TRUE(target->create(1280, 720));
    dz::GorbelEngine engine((rig.dir / "res").string(), rig.settings, target, dz::gameScreens());
    // It has to come after the engine, whose constructor would otherwise replace the recorder with
    // the real services.
    dz::test::RecordedAudio audio; // in place of the services the engine made

    engine.changeScreen(20);
    // The menu moves on the release of Down but chooses on the press of Enter. One step down
    // reaches the entry that opens the settings.
    engine.poll(keyReleased(sf::Keyboard::Down));
    engine.poll(dz::test::keyPressed(sf::Keyboard::Enter));
    ASSERT_TRUE(showing<dz::SettingsScreen>(engine));
    EXPECT_EQ(audio.music->count("stop music/intro.wav"), 1);

    // The clicks are positions on the 1280 by 720 target, so a change to the layout of the
    // settings screen has to be followed here.
    engine.poll(dz::test::mouseDown(600, 260)); // music to 35
    engine.poll(dz::test::mouseUp(600, 260));
    engine.poll(dz::test::mouseDown(580, 565)); // OK
    engine.poll(dz::test::mouseUp(580, 565));
    // OK alone neither applies the new volume nor leaves the screen. Both happen in the next
    // update().
    EXPECT_EQ(audio.music->count("volume 35"), 0);
    ASSERT_TRUE(showing<dz::SettingsScreen>(engine));

    engine.update();
    EXPECT_TRUE(showing<dz::IntroScreen>(engine));
    // Every switch applies the volumes: to the intro, to the settings, back to the intro.
    std::vector<std::string> volumes;
    std::copy_if(audio.music->calls.begin(), audio.music->calls.end(), std::back_inserter(volumes),
        [](const std::string& call) { return call.starts_with("volume"); });
    // The first two switches come before anything is saved, hence 100 twice. Comparing the whole
    // list also shows that moving the slider sent no volume of its own.
    EXPECT_EQ(volumes, (std::vector<std::string>{"volume 100", "volume 100", "volume 35"}));
}

} // namespace
