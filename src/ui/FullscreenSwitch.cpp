#include "ui/FullscreenSwitch.hpp"

#include <exception>

#include "core/GameWindow.hpp"
#include "core/KeyBindings.hpp"
#include "core/KeyState.hpp"
#include "core/Logging.hpp"
#include "core/SettingsKeys.hpp"
#include "settings/Settings.hpp"

namespace dz {

bool FullscreenSwitch::isSwitchKey(const sf::Event& event)
{
    return event.type == sf::Event::KeyPressed &&
        (KeyBindings::current().is(event.key.code, Action::FullScreen) || (event.key.code == sf::Keyboard::Enter && event.key.alt));
}

bool FullscreenSwitch::handle(sf::RenderWindow& window, const sf::Event& event, qor::Settings* settings)
{
    auto* game = dynamic_cast<GameWindow*>(&window);
    if (game == nullptr) {
        return false;
    }
    if (const auto down = game->getSwitchKeyDown()) {
        // One press is one switch. The key's own repeat, and whatever press
        // a newly opened window hands on again, arrive as more presses of a
        // key that was never let go: switching on each of them would flip
        // the window back and forth for as long as they come.
        if (event.type == sf::Event::KeyReleased && event.key.code == *down) {
            game->setSwitchKeyDown(std::nullopt);
        } else if (isSwitchKey(event) && event.key.code == *down) {
            return true;
        } else if (!KeyState::isPressed(*down)) {
            // Its release went to the window the switch closed.
            game->setSwitchKeyDown(std::nullopt);
        }
    }
    if (!isSwitchKey(event)) {
        return false;
    }
    game->setSwitchKeyDown(event.key.code);
    const bool wholeScreen = !game->isFullscreen();
    game->setFullscreen(wholeScreen);
    const auto logger = log::initializeLogger("Window");
    logger->info(wholeScreen ? "switched to full screen" : "switched to a window");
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
