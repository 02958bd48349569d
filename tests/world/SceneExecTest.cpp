#include "world/Scene.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include <SFML/Graphics/RenderWindow.hpp>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/Letterbox.hpp"
#include "support/SyntheticKeys.hpp"
#include "world/SceneTestKit.hpp"

namespace {

// The scene's own windows on a real game window, driven by keys sent
// through the X server to that window.
class SceneExec : public dz::test::SceneKit {
protected:
    void SetUp() override
    {
        if (std::system("command -v xdotool > /dev/null 2>&1") != 0) {
            GTEST_SKIP() << "xdotool is not installed";
        }
        SceneKit::SetUp();
        gameWindow.create(sf::VideoMode(1280, 720), "Dabbo Zarvello scene test", sf::Style::Titlebar);
        ASSERT_TRUE(gameWindow.isOpen());
        windowHud = std::make_shared<dz::Hud>(resources, gameWindow, gameWorld, true);
        writeMap(basicMap());
        scene = std::make_unique<dz::Scene>(
            Name, dz::SceneSetup{resources, gameWindow, dz::canvasSize(gameWindow), player, L, factory, gameWorld, windowHud});
        scene->init();
        scene->enter();
    }

    void TearDown() override
    {
        scene.reset();
        SceneKit::TearDown();
    }

    // Sends the keys after a short pause and keeps pressing Escape after a
    // while, so a lost key fails the test instead of hanging it.
    dz::PollResult pressWhileOpen(sf::Keyboard::Key opener, const std::string& keys)
    {
        const auto id = static_cast<unsigned long>(gameWindow.getSystemHandle());
        std::atomic<bool> finished{false};
        std::thread typist([id, keys, &finished] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            // Keys sent before the window is viewable can be lost on a busy
            // display, so wait for it first.
            const auto command =
                fmt::format("windowmap --sync {} key --window {} --delay 50 {}", id, id, keys);
            EXPECT_EQ(dz::test::xdotool(command), 0) << command;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!finished) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (std::chrono::steady_clock::now() > deadline) {
                    dz::test::rescueWithEscape(id);
                }
            }
        });
        const auto started = std::chrono::steady_clock::now();
        auto result = scene->poll(dz::test::keyPressed(opener));
        finished = true;
        typist.join();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        return result;
    }

    sf::RenderWindow gameWindow;
    std::shared_ptr<dz::Hud> windowHud;
    std::unique_ptr<dz::Scene> scene;
};

TEST_F(SceneExec, QuittingFromTheDialogAsksToEndTheGame)
{
    const auto result = pressWhileOpen(sf::Keyboard::Escape, "Down Down Return");
    EXPECT_TRUE(result.handled);
    EXPECT_EQ(result.action, dz::ScreenAction::Exit);
    EXPECT_TRUE(gameWindow.isOpen());
}

TEST_F(SceneExec, HelpFromTheQuitDialogShowsTheHelpWindowUntilDismissed)
{
    const auto result = pressWhileOpen(sf::Keyboard::Escape, "Return space space"); // help has two pages
    EXPECT_FALSE(result.handled);
    EXPECT_EQ(result.action, dz::ScreenAction::None);
    EXPECT_TRUE(gameWindow.isOpen());
    // The help window took the Space: none is left for the game.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < deadline) {
        sf::Event event;
        while (gameWindow.pollEvent(event)) {
            EXPECT_FALSE(event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Space);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace
