#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "core/Clock.hpp"
#include "core/Screen.hpp"

namespace dz {

// The studio picture and name, shown for about one and a half seconds before
// the intro screen takes over. Space skips it.
class SplashScreen : public Screen {
public:
    SplashScreen(ResourceManager& resourceManager, sf::RenderTarget& target);

    PollResult poll(const sf::Event& event) override;
    UpdateResult update() override;

private:
    // Lays the picture and the name out at `scale` times their designed
    // sizes and distances on a canvas of `size`; false when that leaves
    // the canvas or puts the name over the picture.
    bool place(sf::Sprite* sprite, sf::Text* text, sf::Vector2u size, float scale);

    sf::Texture texture;
    Clock clock;
    sf::Font font;
};

} // namespace dz
