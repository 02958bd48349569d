#pragma once

#include "core/KeyBindings.hpp"
#include "core/Screen.hpp"

#include <SFML/Window/Event.hpp>
#include <spdlog/logger.h>

#include <memory>

namespace dz {

class Scene;

// A scene's key and mouse-wheel table and the windows its keys open: help,
// the inventory, the cheat menu and the quit question. Windows run through
// the scene's runner; one that cannot be built is logged and its key does
// nothing. It works on the scene's own parts, so the scene lets it in.
class SceneInput {
public:
    SceneInput(Scene& scene, std::shared_ptr<spdlog::logger> logger);

    // One event; keys not in the table and other events are not handled.
    PollResult handle(const sf::Event& event);
    void help();
    // J: whatever the scripts keep as the player's journal.
    void journal();

private:
    PollResult onKeyPressed(sf::Keyboard::Key key);
    PollResult walkingKey(Action action);
    void pickupUnderPlayer();
    void inventory();
    PollResult cheatMenu();
    PollResult quit();
    PollResult zoneAction();

    Scene& scene;
    std::shared_ptr<spdlog::logger> logger;
};

} // namespace dz
