/*
 * Checks how the engine owns its screen and its audio services. Screens made by the test catalog
 * note their construction, closing and destruction in a shared journal, so a test can compare the
 * exact order of a screen change. Their poll and update answers are set by the test, which then
 * calls the engine and looks at the screen it ends up with. The audio tests read the static
 * pointers of dz::AudioLocator, which outlive an engine, so the tests that install services of
 * their own also clear them.
 */
#include "engine/GorbelEngine.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>

#include "app/Startup.hpp"
#include "audio/AudioLocator.hpp"
#include "audio/LoggedAudio.hpp"
#include "audio/MusicAudio.hpp"
#include "audio/NullAudio.hpp"
#include "audio/SfxAudio.hpp"
#include "support/LogCapture.hpp"

namespace {

// Global, because destructors write to it after the engine has let go of a screen. It outlasts a
// single test, so SetUp clears it.
std::vector<std::string> journal;

// A screen that writes its life into the journal and answers what the test sets.
class JournalScreen : public dz::Screen {
public:
    JournalScreen(dz::ResourceManager& resources, sf::RenderTarget& target, std::string name)
        : Screen(resources, target), name(std::move(name))
    {
        // The parameter hides the member and has been moved from, so the text must come from
        // this->name.
        journal.push_back("construct " + this->name);
    }
    // Written when the last owner lets go, so a reference held by a test would delay this entry.
    ~JournalScreen() override { journal.push_back("destroy " + name); }

    dz::PollResult poll(const sf::Event&) override { return pollAnswer; }
    dz::UpdateResult update() override { return updateAnswer; }
    void close() override
    {
        journal.push_back("close " + name);
        Screen::close();
    }

    std::string name;
    dz::PollResult pollAnswer;
    dz::UpdateResult updateAnswer;
};

dz::ScreenMaker journalMaker(const std::string& name)
{
    // The name is captured by value: the maker is called long after the reference passed in may be
    // gone.
    return [name](dz::ResourceManager& resources, sf::RenderTarget& target) -> std::shared_ptr<dz::Screen> {
        return std::make_shared<JournalScreen>(resources, target, name);
    };
}

class Engine : public ::testing::Test {
protected:
    void SetUp() override
    {
        journal.clear();
        target = std::make_shared<sf::RenderTexture>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // target that was not created.
        ASSERT_TRUE(target->create(64, 64));
        catalog.splash = journalMaker("splash");
        // Only ids 20 and 50 get a maker here; the test of an unknown id relies on 7 having none.
        catalog.byId[20] = journalMaker("intro");
        catalog.byId[50] = journalMaker("gameover");
    }

    std::unique_ptr<dz::GorbelEngine> makeEngine()
    {
        // Not done in SetUp, so that a test can first change the settings or the catalog.
        return std::make_unique<dz::GorbelEngine>("/nonexistent", settings, target, catalog);
    }

    // Fetch it again after each change of screen: the reference dangles once the engine has
    // dropped the old one.
    JournalScreen& current(dz::GorbelEngine& engine)
    {
        return dynamic_cast<JournalScreen&>(*engine.getScreen());
    }

    std::shared_ptr<qor::Settings> settings = registerSettings();
    std::shared_ptr<sf::RenderTexture> target;
    dz::ScreenCatalog catalog;
};

TEST_F(Engine, OldScreenIsClosedAndDestroyedBeforeTheNewOneIsBuilt)
{
    auto engine = makeEngine();
    engine->changeScreen(20);
    // "destroy splash" before "construct intro" also shows that the engine held the last reference
    // to the old screen.
    EXPECT_EQ(journal, (std::vector<std::string>{"construct splash", "close splash", "destroy splash", "construct intro"}));
    EXPECT_EQ(current(*engine).name, "intro");
}

TEST_F(Engine, UnknownScreenIdIsReportedAndChangesNothing)
{
    dz::test::LogCapture log("Engine");
    auto engine = makeEngine();
    try {
        engine->changeScreen(7);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "invalid screen id");
    }
    EXPECT_TRUE(log.contains("[critical] invalid screen id 7"));
    EXPECT_EQ(current(*engine).name, "splash");
    // The id is looked up before the old screen is closed, so a bad id leaves no "close splash"
    // behind.
    EXPECT_EQ(journal, std::vector<std::string>{"construct splash"});
}

TEST_F(Engine, PollActsOnExitAndScreenChangesAndPassesOthersThrough)
{
    auto engine = makeEngine();
    sf::Event event{};
    event.type = sf::Event::KeyReleased;

    // The screen claims the event as handled, yet the engine returns an empty answer and keeps its
    // screen: a ChangeScene from poll does nothing here.
    current(*engine).pollAnswer = {true, dz::ScreenAction::ChangeScene, std::string("Hospital")};
    auto answer = engine->poll(event);
    EXPECT_FALSE(answer.handled);
    EXPECT_EQ(answer.action, dz::ScreenAction::None);
    EXPECT_EQ(current(*engine).name, "splash");

    // The reverse case: the screen says unhandled, but the engine reports an Exit as handled.
    current(*engine).pollAnswer = {false, dz::ScreenAction::Exit, {}};
    answer = engine->poll(event);
    EXPECT_TRUE(answer.handled);
    EXPECT_EQ(answer.action, dz::ScreenAction::Exit);
    EXPECT_TRUE(answer.data.empty());

    current(*engine).pollAnswer = {true, dz::ScreenAction::ChangeScreen, std::uint16_t{50}};
    answer = engine->poll(event);
    EXPECT_FALSE(answer.handled);
    EXPECT_EQ(current(*engine).name, "gameover");
}

TEST_F(Engine, UpdateSwitchesScreensAndTakesOverAReadyScreen)
{
    auto engine = makeEngine();
    current(*engine).updateAnswer = {dz::ScreenAction::ChangeScreen, std::uint16_t{20}};
    engine->update();
    EXPECT_EQ(current(*engine).name, "intro");

    // Built while "intro" is still shown, so here two screens exist at once, unlike in a change by
    // id.
    auto ready = std::make_shared<JournalScreen>(engine->getResourceManager(), *target, "game");
    // Converted by hand, so that the answer carries a pointer to the base class and not to
    // JournalScreen.
    current(*engine).updateAnswer = {dz::ScreenAction::ScreenReady, std::shared_ptr<dz::Screen>(ready)};
    // Drops the entry for constructing "game", which leaves only what the takeover itself writes.
    journal.clear();
    engine->update();
    EXPECT_EQ(engine->getScreen(), ready);
    EXPECT_EQ(journal, (std::vector<std::string>{"close intro", "destroy intro"}));
}

TEST_F(Engine, DrawingWithoutAScreenIsHarmless)
{
    // The id is known but its maker throws. By then the old screen is gone, so the engine is left
    // with none, and drawing, updating and polling must all cope with that.
    catalog.byId[60] = [](dz::ResourceManager&, sf::RenderTarget&) -> std::shared_ptr<dz::Screen> {
        throw std::runtime_error("hobo.ttf could not be loaded!");
    };
    auto engine = makeEngine();
    EXPECT_THROW(engine->changeScreen(60), std::runtime_error);
    EXPECT_EQ(engine->getScreen(), nullptr);
    engine->drawScreen();
    engine->update();
    sf::Event event{};
    EXPECT_EQ(engine->poll(event).action, dz::ScreenAction::None);
}

TEST_F(Engine, AudioServicesFollowTheSettings)
{
    struct Case {
        std::string music;
        std::string sfx;
        std::string musicLogs;
        std::string sfxLogs;
    };
    // Volume "0" calls for a NullAudio and any other value here for a real service; logging is
    // chosen separately. The second case therefore expects a LoggedAudio around a NullAudio for
    // the effects, and the third one around a real MusicAudio.
    const std::vector<Case> cases{
        {"100", "40", "false", "false"},
        {"0", "0", "false", "true"},
        {"25", "0", "true", "false"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.music + "/" + testCase.sfx + "/" + testCase.musicLogs + "/" + testCase.sfxLogs);
        // Fresh settings for each case, set before makeEngine because the services are chosen when
        // the engine is built.
        settings = registerSettings();
        settings->set("audio.volume.music", testCase.music);
        settings->set("audio.volume.sfx", testCase.sfx);
        settings->set("logs.music.enabled", testCase.musicLogs);
        settings->set("logs.sfx.enabled", testCase.sfxLogs);
        auto engine = makeEngine();

        // Checks for the decorator and returns what it wraps, or the service itself. The pointer
        // is not owning, so it is good only while the locator keeps the service. ASSERT macros
        // cannot be used in here, since they return without a value.
        auto unwrap = [](const std::shared_ptr<dz::IAudio>& service, bool logged) {
            auto* decorator = dynamic_cast<dz::LoggedAudio*>(service.get());
            EXPECT_EQ(decorator != nullptr, logged);
            return decorator != nullptr ? decorator->getWrapped().get() : service.get();
        };
        dz::IAudio* music = unwrap(dz::AudioLocator::_music, testCase.musicLogs == "true");
        dz::IAudio* sfx = unwrap(dz::AudioLocator::_sound, testCase.sfxLogs == "true");
        if (testCase.music == "0") {
            EXPECT_NE(dynamic_cast<dz::NullAudio*>(music), nullptr);
        } else {
            auto* real = dynamic_cast<dz::MusicAudio*>(music);
            ASSERT_NE(real, nullptr);
            EXPECT_EQ(real->getCurrentVolume(), std::stof(testCase.music));
        }
        if (testCase.sfx == "0") {
            EXPECT_NE(dynamic_cast<dz::NullAudio*>(sfx), nullptr);
        } else {
            auto* real = dynamic_cast<dz::SfxAudio*>(sfx);
            ASSERT_NE(real, nullptr);
            EXPECT_EQ(real->getCurrentVolume(), std::stof(testCase.sfx));
        }
    }
}

TEST_F(Engine, EveryScreenChangeReappliesTheVolumes)
{
    settings->set("audio.volume.music", "0");
    auto engine = makeEngine();
    // Changed after the engine was built, so only changeScreen can bring the new volumes to the
    // services.
    settings->set("audio.volume.music", "80");
    settings->set("audio.volume.sfx", "35");
    engine->changeScreen(20);
    // A service that started silent stays silent; the real one takes the new volume.
    EXPECT_NE(dynamic_cast<dz::NullAudio*>(dz::AudioLocator::_music.get()), nullptr);
    auto* sfx = dynamic_cast<dz::SfxAudio*>(dz::AudioLocator::_sound.get());
    ASSERT_NE(sfx, nullptr);
    EXPECT_EQ(sfx->getCurrentVolume(), 35.f);
}

TEST_F(Engine, ItsAudioServicesGoWithIt)
{
    // They read from the engine's resources: left behind, the next sound
    // would be looked up in a cache that no longer exists.
    const auto other = std::make_shared<dz::NullAudio>();
    {
        auto engine = makeEngine();
        // Without this check, the null pointer expected below could also mean that no service was
        // ever installed.
        ASSERT_NE(dz::AudioLocator::_sound, nullptr);
        dz::AudioLocator::_music = other; // someone else's service stays
    }
    EXPECT_EQ(dz::AudioLocator::_sound, nullptr);
    EXPECT_EQ(dz::AudioLocator::_music, other);
    dz::AudioLocator::sound().cacheAudio("sounds/horn.wav"); // silence, not a dead cache
    // The locator is static: a service left in it would be found by the next test's engine.
    dz::AudioLocator::_music.reset();
}

// An engine made while other services are installed (a second engine, a
// test's recorder) gives them back when it goes.
TEST_F(Engine, TheServicesItFoundComeBackWhenItGoes)
{
    // Two separate objects, so that giving them back in each other's place would be noticed.
    const auto music = std::make_shared<dz::NullAudio>();
    const auto sound = std::make_shared<dz::NullAudio>();
    dz::AudioLocator::_music = music;
    dz::AudioLocator::_sound = sound;
    {
        auto engine = makeEngine();
        EXPECT_NE(dz::AudioLocator::_music, music);
        EXPECT_NE(dz::AudioLocator::_sound, sound);
    }
    EXPECT_EQ(dz::AudioLocator::_music, music);
    EXPECT_EQ(dz::AudioLocator::_sound, sound);
    dz::AudioLocator::_music.reset();
    dz::AudioLocator::_sound.reset();
}

} // namespace
