/*
 * Recognises the keys that toggle full screen, applies the toggle to the game window and writes
 * the new state to the settings. The window is switched before the save, so a failed save leaves
 * it switched for this session.
 */
#include "ui/FullscreenSwitch.hpp"

#include <exception>

#include "core/GameWindow.hpp"
#include "core/Logging.hpp"
#include "core/SettingsKeys.hpp"
#include "settings/Settings.hpp"

namespace dz {

bool FullscreenSwitch::isSwitchKey(const sf::Event& event)
{
    return event.type == sf::Event::KeyPressed &&
        (event.key.code == sf::Keyboard::F11 || (event.key.code == sf::Keyboard::Enter && event.key.alt));
}

bool FullscreenSwitch::handle(sf::RenderWindow& window, const sf::Event& event, qor::Settings* settings)
{
    // The cast gives null for any other kind of window, whose events are then left to the caller.
    auto* game = dynamic_cast<GameWindow*>(&window);
    if (game == nullptr || !isSwitchKey(event)) {
        return false;
    }
    const bool wholeScreen = !game->isFullscreen();
    game->setFullscreen(wholeScreen);
    const auto logger = log::initializeLogger("Window");
    logger->info(wholeScreen ? "switched to full screen" : "switched to a window");
    // Without settings the switch still counts as taken; it is just not remembered.
    if (settings == nullptr) {
        return true;
    }
    settings->set(keys::Fullscreen, wholeScreen ? "true" : "false");
    try {
        settings->save();
    } catch (const std::exception& error) {
        logger->error("the settings could not be saved: {}", error.what());
    }
    return true;
}

} // namespace dz
