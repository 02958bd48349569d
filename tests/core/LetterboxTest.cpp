/*
 * Checks how a canvas is fitted into a window of another shape without distorting it. A table of
 * canvas and window sizes goes through dz::letterbox, and each result is compared with the
 * expected viewport and then, where there is a shape to compare, with the canvas's proportions. A
 * second test covers a render texture, which is filled completely whatever viewport the camera
 * had.
 */
#include "core/Letterbox.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>

#include "support/Display.hpp"

namespace {

struct Fit {
    const char* name;
    sf::Vector2f canvas;
    sf::Vector2u window;
    // Fractions of the window, not pixels. A 1280 x 720 canvas in a 1600 x 720 window fits at
    // scale 1, so it covers 1280 / 1600 = 0.8 of the width and leaves 0.1 on each side.
    sf::FloatRect expected;
};

TEST(Letterbox, ShowsTheWholeCanvasAtTheLargestScaleThatKeepsItsShape)
{
    const Fit cases[] = {
        {"same size", {1280.f, 720.f}, {1280, 720}, {0.f, 0.f, 1.f, 1.f}},
        {"same shape, larger", {1280.f, 720.f}, {1920, 1080}, {0.f, 0.f, 1.f, 1.f}},
        {"wider window: bars at the sides", {1280.f, 720.f}, {1600, 720}, {0.1f, 0.f, 0.8f, 1.f}},
        {"taller window: bars above and below", {1280.f, 720.f}, {1280, 1024}, {0.f, 0.1484375f, 1.f, 0.703125f}},
        {"the reported stretch: 900 x 700", {1280.f, 720.f}, {900, 700}, {0.f, 0.1383929f, 1.f, 0.7232143f}},
        {"4:3 canvas on a 16:9 screen", {800.f, 600.f}, {1280, 720}, {0.125f, 0.f, 0.75f, 1.f}},
        {"no window area", {1280.f, 720.f}, {0, 0}, {0.f, 0.f, 1.f, 1.f}},
        {"no canvas", {0.f, 0.f}, {640, 480}, {0.f, 0.f, 1.f, 1.f}},
    };
    for (const auto& fit : cases) {
        SCOPED_TRACE(fit.name);
        const auto shown = dz::letterbox(fit.canvas, fit.window);
        EXPECT_NEAR(shown.left, fit.expected.left, 1e-5f);
        EXPECT_NEAR(shown.top, fit.expected.top, 1e-5f);
        EXPECT_NEAR(shown.width, fit.expected.width, 1e-5f);
        EXPECT_NEAR(shown.height, fit.expected.height, 1e-5f);
        // With no window area or no canvas both sides of the comparison cannot be computed: one of
        // them would be zero divided by zero.
        if (fit.window.x > 0 && fit.canvas.x > 0.f) {
            // Undistorted: the shown part has the canvas's shape in window pixels.
            const float shownShape = shown.width * static_cast<float>(fit.window.x) /
                (shown.height * static_cast<float>(fit.window.y));
            EXPECT_NEAR(shownShape, fit.canvas.x / fit.canvas.y, 1e-3f);
        }
    }
}

TEST(Letterbox, ARenderTextureIsItsOwnCanvas)
{
    dz::test::holdDisplay();
    sf::RenderTexture texture;
    ASSERT_TRUE(texture.create(480, 320));
    EXPECT_EQ(dz::canvasSize(texture), sf::Vector2u(480, 320));
    const auto view = dz::canvasView(texture);
    EXPECT_EQ(view.getSize(), sf::Vector2f(480.f, 320.f));
    EXPECT_EQ(view.getCenter(), sf::Vector2f(240.f, 160.f));
    EXPECT_EQ(view.getViewport(), sf::FloatRect(0.f, 0.f, 1.f, 1.f));
    sf::View camera(sf::FloatRect(100.f, 100.f, 200.f, 150.f));
    // The camera asks for the lower right quarter of the target; fitting replaces that with the
    // whole texture.
    camera.setViewport({0.5f, 0.5f, 0.5f, 0.5f});
    const auto shown = dz::fitted(camera, texture);
    EXPECT_EQ(shown.getViewport(), sf::FloatRect(0.f, 0.f, 1.f, 1.f));
    EXPECT_EQ(shown.getSize(), camera.getSize()) << "fitting moves the picture, not what the camera sees";
}

} // namespace
