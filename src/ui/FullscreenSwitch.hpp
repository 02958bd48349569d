#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

namespace qor {
class Settings;
}

namespace dz {

// The full-screen key (F11 unless rebound) and Alt+Enter switch the game window between a window and the whole
// screen at once, wherever the player is (a screen, a window on top of it).
class FullscreenSwitch {
public:
    static bool isSwitchKey(const sf::Event& event);

    // Switches the game window when `event` is a switch key, and remembers
    // the choice in `settings` (saved at once; a failed save is logged and
    // the game goes on). Returns whether the event was taken; on a window
    // that is not the game's the keys mean nothing and are not taken.
    // After a switch, further presses of the same key are taken without a
    // switch until the key is released (a release event, or the keyboard
    // showing it up at some other event).
    static bool handle(sf::RenderWindow& window, const sf::Event& event, qor::Settings* settings);
};

} // namespace dz
