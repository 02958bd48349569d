#pragma once

#include <SFML/Graphics/Font.hpp>

#include "core/Screen.hpp"

namespace dz {

// The large red "Game Over" after the player has died, smaller on canvases
// too narrow for it. Releasing Space goes back to the intro screen.
class GameOverScreen : public Screen {
public:
    GameOverScreen(ResourceManager& resourceManager, sf::RenderTarget& target);

    PollResult poll(const sf::Event& event) override;

private:
    sf::Font font;
};

} // namespace dz
