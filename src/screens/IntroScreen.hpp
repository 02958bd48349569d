#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "core/Clock.hpp"
#include "core/Logging.hpp"
#include "core/Screen.hpp"

namespace dz {

// The intro and main menu: eight pictures fading in and out one after the
// other behind the game's title, looping intro music, and the menu entries
// "Play Game", "Settings" and "Exit Game". On a canvas too short for the
// menu where it is designed to stand, the menu moves up.
class IntroScreen : public Screen {
public:
    // Where the slide show stands. There is one for the whole program, so a
    // new intro screen (back from the settings or a lost game) carries on
    // with the picture that was showing, at its opacity.
    struct FadeState {
        std::int32_t alpha = 0;
        bool increaseAlpha = false; // false while fading in, true while fading out
        std::int32_t imageIndex = 0;
    };

    IntroScreen(ResourceManager& resourceManager, sf::RenderTarget& target);

    PollResult poll(const sf::Event& event) override;
    UpdateResult update() override;
    void close() override;

    static FadeState& fadeState();

    std::uint16_t getSelection() const { return selection; }
    const std::vector<std::shared_ptr<sf::Text>>& getMenuItems() const { return menuItems; }
    const std::vector<std::shared_ptr<sf::Sprite>>& getSprites() const { return sprites; }

private:
    PollResult select();
    // Asks whether to continue when there is a saved game: true to continue,
    // false to start afresh, nothing when the game window was closed (or a
    // shutdown asked for) while the question was open.
    std::optional<bool> continueSavedGame();
    void fadeStep();
    void sayFarewell();

    std::vector<std::shared_ptr<sf::Text>> menuItems;
    sf::Font font;
    std::uint16_t selection = 0;
    std::vector<sf::Texture> textures;
    std::vector<std::shared_ptr<sf::Sprite>> sprites;
    Clock clock;
    log::Logger logger;
};

} // namespace dz
