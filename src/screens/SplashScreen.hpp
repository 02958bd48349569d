#pragma once

#include <SFML/Graphics/Font.hpp>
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
    sf::Texture texture;
    Clock clock;
    sf::Font font;
};

} // namespace dz
