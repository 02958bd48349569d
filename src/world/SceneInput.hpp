#pragma once

#include "core/KeyBindings.hpp"
#include "core/Screen.hpp"

#include <SFML/Window/Event.hpp>
#include <spdlog/logger.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace dz {

class Item;
class Scene;

// A scene's key and mouse-wheel table and the windows its keys open: help,
// the inventory, the cheat menu and the quit question. Windows run through
// the scene's runner; one that cannot be built is logged and its key does
// nothing. It works on the scene's own parts, so the scene lets it in.
// The help window's second page: the keys its first page does not name,
// as `bindings` has them, and a first-page key that was moved.
std::string helpKeysPage(const KeyBindings& bindings);

class SceneInput {
public:
    SceneInput(Scene& scene, std::shared_ptr<spdlog::logger> logger);

    // One event; keys not in the table and other events are not handled.
    PollResult handle(const sf::Event& event);
    void help();
    // J: whatever the scripts keep as the player's journal.
    void journal();
    // Once a frame: says on the caption line what the act key would do to
    // what is in reach ("A: pick up Gold Coin"), or takes the prompt away.
    void updatePrompt();
    // "pick up" for what can be taken, "talk to" for what answers the act
    // key with a script; none when the act key does nothing to it.
    static const char* actVerb(const Item& item);

private:
    PollResult onKeyPressed(sf::Keyboard::Key key);
    PollResult walkingKey(Action action);
    void pickupUnderPlayer();
    // What the act key reaches, by the scene's item index.
    std::optional<std::size_t> inReach() const;
    void inventory();
    PollResult cheatMenu();
    PollResult quit();
    PollResult zoneAction();

    Scene& scene;
    std::shared_ptr<spdlog::logger> logger;
    // What the prompt was last built for.
    std::weak_ptr<const Item> promptTarget;
    sf::Keyboard::Key promptKey = sf::Keyboard::Unknown;
    bool promptShown = false;
};

} // namespace dz
