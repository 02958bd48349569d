/*
 * Sends events and whole frame loops through dz::dispatchEvent and dz::runFrameLoop on a real SFML
 * window, with a scripted screen as the splash screen. That screen counts its calls and answers
 * from what the test set, so the counts show what reached it and when the loop stopped. SetUp
 * opens the window and builds an engine on it for the dispatch tests. The loop tests drop that
 * engine, because the loop gets a catalog of its own, and read the counts from a screen they share
 * with it.
 */
#include "engine/FrameLoop.hpp"

#include <csignal>

#include <gtest/gtest.h>

#include "app/Startup.hpp"
#include "core/ShutdownRequest.hpp"
#include "engine/GorbelEngine.hpp"

namespace {

class ScriptedScreen : public dz::Screen {
public:
    using Screen::Screen;
    dz::PollResult poll(const sf::Event& event) override
    {
        ++polls;
        // sf::Event is a union: event.key holds a key only for key events, so the type has to be
        // tested first.
        if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape) {
            return {true, dz::ScreenAction::Exit, {}};
        }
        return {};
    }
    bool confirmClose() override
    {
        ++closeQuestions;
        return closes;
    }
    // Closes the window after a few frames, so a loop that does not stop on
    // its own still ends.
    dz::UpdateResult update() override
    {
        // The count goes up before the comparison, so the fifth call closes the window and leaves
        // updates at 5. The cast throws std::bad_cast if the target is no window.
        if (++updates == 5) {
            dynamic_cast<sf::RenderWindow&>(target).close();
        }
        return {};
    }
    int polls = 0;
    int updates = 0;
    int closeQuestions = 0;
    bool closes = true;
};

class FrameLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_shared<sf::RenderWindow>(sf::VideoMode(320, 200), "frame loop test");
        engine = std::make_unique<dz::GorbelEngine>("/nonexistent", registerSettings(), window, scriptedCatalog());
    }

    // The reference lasts only as long as the engine keeps this screen, and the call needs a live
    // engine.
    ScriptedScreen& screen() { return dynamic_cast<ScriptedScreen&>(*engine->getScreen()); }

    static sf::Event key(sf::Keyboard::Key code)
    {
        sf::Event event{};
        event.type = sf::Event::KeyPressed;
        event.key.code = code;
        return event;
    }

    // A catalog whose splash screen is a ScriptedScreen that `made` keeps.
    static dz::ScreenCatalog catalogKeeping(std::shared_ptr<ScriptedScreen>& made)
    {
        dz::ScreenCatalog catalog;
        // The maker holds `made` by reference, so the caller's pointer must outlive the catalog.
        // Sharing ownership lets the test read the counts after the loop has returned.
        catalog.splash = [&made](dz::ResourceManager& resources, sf::RenderTarget& target) -> std::shared_ptr<dz::Screen> {
            made = std::make_shared<ScriptedScreen>(resources, target);
            return made;
        };
        return catalog;
    }

    static dz::ScreenCatalog scriptedCatalog()
    {
        dz::ScreenCatalog catalog;
        catalog.splash = [](dz::ResourceManager& resources, sf::RenderTarget& target) -> std::shared_ptr<dz::Screen> {
            return std::make_shared<ScriptedScreen>(resources, target);
        };
        return catalog;
    }

    // Declared before the engine, so the engine is destroyed first.
    std::shared_ptr<sf::RenderWindow> window;
    std::unique_ptr<dz::GorbelEngine> engine;
};

TEST_F(FrameLoop, CloseRequestClosesTheWindowWithoutAskingTheScreen)
{
    sf::Event close{};
    close.type = sf::Event::Closed;
    dz::dispatchEvent(*window, *engine, close);
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(screen().polls, 0);
}

// The game says no when its save failed and the player chose to stay.
TEST_F(FrameLoop, CloseRequestKeepsTheWindowOpenWhenTheScreenSaysNo)
{
    sf::Event close{};
    close.type = sf::Event::Closed;
    screen().closes = false;
    dz::dispatchEvent(*window, *engine, close);
    EXPECT_TRUE(window->isOpen());
    screen().closes = true;
    dz::dispatchEvent(*window, *engine, close);
    EXPECT_FALSE(window->isOpen());
    // One refused and one granted request: the screen is asked anew each time.
    EXPECT_EQ(screen().closeQuestions, 2);
}

TEST_F(FrameLoop, ExitAnswerClosesTheWindowOtherEventsDoNot)
{
    dz::dispatchEvent(*window, *engine, key(sf::Keyboard::A));
    EXPECT_TRUE(window->isOpen());
    dz::dispatchEvent(*window, *engine, key(sf::Keyboard::Escape));
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(screen().polls, 2);
}

TEST_F(FrameLoop, RunsFramesUntilTheWindowIsClosed)
{
    // From here on screen() must not be called, as it would dereference the empty engine pointer.
    engine.reset();
    std::shared_ptr<ScriptedScreen> screen;
    dz::runFrameLoop("/nonexistent", registerSettings(), window, std::nullopt, catalogKeeping(screen));
    EXPECT_FALSE(window->isOpen());
    ASSERT_NE(screen, nullptr);
    // More than 5 would mean that the loop ran another frame on a closed window.
    EXPECT_EQ(screen->updates, 5);
}

// SIGINT and SIGTERM close the game as closing its window does.
TEST_F(FrameLoop, AShutdownRequestClosesTheWindowBeforeTheNextFrame)
{
    engine.reset();
    const dz::ShutdownRequest shutdown;
    // Requested before the loop starts, so its first check already has to see it.
    dz::ShutdownRequest::request(SIGTERM);
    std::shared_ptr<ScriptedScreen> screen;
    dz::runFrameLoop("/nonexistent", registerSettings(), window, std::nullopt, catalogKeeping(screen));
    EXPECT_FALSE(window->isOpen());
    // The screen was still built: the loop stops after setting up, but before the first update.
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->updates, 0);
}

} // namespace
