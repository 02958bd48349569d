/*
 * Opens real windows on a display and checks that the canvas keeps the size the window was first
 * opened with. Full screen and resizing change getSize(), while canvasSize() stays put and the
 * views fit the canvas into the window with black bars. Each test builds its own GameWindow, and
 * the fixture takes hold of the display first.
 */
#include "core/GameWindow.hpp"

#include <gtest/gtest.h>

#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/VideoMode.hpp>

#include "core/Letterbox.hpp"
#include "support/Display.hpp"

namespace {

class GameWindow : public ::testing::Test {
protected:
    void SetUp() override { dz::test::holdDisplay(); }

    // Lets the window take in what the display reports (a new size).
    static void settle(dz::GameWindow& window)
    {
        // A resize may arrive late, so this keeps polling for the whole 300 ms instead of stopping
        // at the first empty queue.
        const sf::Clock waited;
        sf::Event event{};
        while (waited.getElapsedTime() < sf::milliseconds(300)) {
            while (window.pollEvent(event)) {
            }
            sf::sleep(sf::milliseconds(5));
        }
    }
};

TEST_F(GameWindow, TheFirstSizeIsTheCanvasAndStaysThrough)
{
    dz::GameWindow window("game window test", {480, 320});
    window.open({640, 400}, false);
    ASSERT_TRUE(window.isOpen());
    EXPECT_FALSE(window.isFullscreen());
    EXPECT_EQ(window.getCanvasSize(), sf::Vector2u(640, 400));
    EXPECT_EQ(dz::canvasSize(window), sf::Vector2u(640, 400));

    window.setFullscreen(true);
    ASSERT_TRUE(window.isOpen());
    EXPECT_TRUE(window.isFullscreen());
    const auto desktop = sf::VideoMode::getDesktopMode();
    EXPECT_EQ(window.getSize(), sf::Vector2u(desktop.width, desktop.height));
    EXPECT_EQ(dz::canvasSize(window), sf::Vector2u(640, 400)) << "the screens keep their layout";

    window.setFullscreen(false);
    EXPECT_FALSE(window.isFullscreen());
    EXPECT_EQ(window.getSize(), sf::Vector2u(640, 400)) << "back at the size it had as a window";
    EXPECT_EQ(dz::canvasSize(window), sf::Vector2u(640, 400));
}

TEST_F(GameWindow, ADraggedWindowShowsTheCanvasBetweenBlackBars)
{
    dz::GameWindow window("game window test", {480, 320});
    window.open({640, 360}, false);
    window.setSize({640, 480});
    settle(window);
    // The bars below are worked out from this exact size, so the test stops here if the resize
    // failed.
    ASSERT_EQ(window.getSize(), sf::Vector2u(640, 480));

    // A 640 x 360 canvas in a 640 x 480 window: 60 black rows above and
    // below, none at the sides.
    EXPECT_EQ(window.getViewport(dz::canvasView(window)), sf::IntRect(0, 60, 640, 360));
    // 320 x 180 has the canvas's 16:9 shape, so it fills the same area at twice the scale.
    sf::View camera(sf::FloatRect(0.f, 0.f, 320.f, 180.f));
    EXPECT_EQ(window.getViewport(dz::fitted(camera, window)), sf::IntRect(0, 60, 640, 360));

    // A mouse position maps to the canvas through the same view.
    const auto point = window.mapPixelToCoords({320, 60 + 180}, dz::canvasView(window));
    EXPECT_NEAR(point.x, 320.f, 1.f);
    EXPECT_NEAR(point.y, 180.f, 1.f);
}

TEST_F(GameWindow, IsNotDraggedSmallerThanItsMinimum)
{
    dz::GameWindow window("game window test", {480, 320});
    window.open({640, 400}, false);
    // Each side is limited by itself: 200 is raised to 480, while 500 is above 320 and stays.
    window.setSize({200, 500});
    settle(window);
    EXPECT_EQ(window.getSize(), sf::Vector2u(480, 500));
}

} // namespace
