/*
 * Builds a single red title in the constructor, fitted to the canvas width and centred, and after
 * that only waits for Space to come up before it asks for the intro screen.
 */
#include "screens/GameOverScreen.hpp"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include <SFML/Graphics/Text.hpp>

#include "core/Letterbox.hpp"
#include "core/ScreenIds.hpp"
#include "resources/ResourceManager.hpp"
#include "ui/TextFit.hpp"
#include "world/SaveSlots.hpp"

namespace dz {

GameOverScreen::GameOverScreen(ResourceManager& resourceManager, sf::RenderTarget& target)
    : Screen(resourceManager, target)
{
    // The next Continue must not put the player back where they died.
    SaveSlots::noteGameLost(true);
    auto titleFont = resourceManager.load<sf::Font>("fonts/hobo.ttf");
    if (!titleFont) {
        throw std::runtime_error("hobo.ttf could not be loaded!");
    }
    // sf::Text keeps a pointer to its font, so the member is filled before the title is made and
    // has to stay in place as long as the title is drawn.
    font = std::move(*titleFont);

    auto title = std::make_shared<sf::Text>("Game Over", font, 150);
    title->setFillColor(sf::Color(255, 0, 0, 255));
    const auto canvas = canvasSize(target);
    // Centred by its width, the title's ink stands off by its left offset.
    shrinkToFit(*title,
        static_cast<float>(canvas.x) - 2.0F * (CanvasMargin + std::max(0.F, title->getLocalBounds().left)));
    const auto halfWidth = static_cast<float>(canvas.x / 2);
    // Measured after the shrinking, so that the centring uses the width the title is drawn with.
    title->setPosition(halfWidth - title->getGlobalBounds().width * 0.5f, 30.f);
    addDrawable(title);
}

PollResult GameOverScreen::poll(const sf::Event& event)
{
    if (event.type == sf::Event::KeyReleased && event.key.code == sf::Keyboard::Space) {
        return {true, ScreenAction::ChangeScreen, screen_id::Intro};
    }
    return {};
}

} // namespace dz
