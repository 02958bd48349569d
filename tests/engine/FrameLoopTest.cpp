#include "engine/FrameLoop.hpp"

#include <gtest/gtest.h>

#include "app/Startup.hpp"
#include "engine/GorbelEngine.hpp"

namespace {

class ScriptedScreen : public dz::Screen {
public:
    using Screen::Screen;
    dz::PollResult poll(const sf::Event& event) override
    {
        ++polls;
        if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape) {
            return {true, dz::ScreenAction::Exit, {}};
        }
        return {};
    }
    int polls = 0;
};

class FrameLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_shared<sf::RenderWindow>(sf::VideoMode(320, 200), "frame loop test");
        dz::ScreenCatalog catalog;
        catalog.splash = [](dz::ResourceManager& resources, sf::RenderTarget& target) -> std::shared_ptr<dz::Screen> {
            return std::make_shared<ScriptedScreen>(resources, target);
        };
        engine = std::make_unique<dz::GorbelEngine>("/nonexistent", registerSettings(), window, catalog);
    }

    ScriptedScreen& screen() { return dynamic_cast<ScriptedScreen&>(*engine->getScreen()); }

    static sf::Event key(sf::Keyboard::Key code)
    {
        sf::Event event{};
        event.type = sf::Event::KeyPressed;
        event.key.code = code;
        return event;
    }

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

TEST_F(FrameLoop, ExitAnswerClosesTheWindowOtherEventsDoNot)
{
    dz::dispatchEvent(*window, *engine, key(sf::Keyboard::A));
    EXPECT_TRUE(window->isOpen());
    dz::dispatchEvent(*window, *engine, key(sf::Keyboard::Escape));
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(screen().polls, 2);
}

} // namespace
