#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/View.hpp>

#include <memory>
#include <utility>
#include <vector>

namespace dz {

class Background;
class Player;

// How the player walks over one scene's map and how the scene's camera
// looks at it: steps by the held walking keys (see KeyBindings) within the map's edges, the
// walking animation states, the wheel's zoom within the map's limits and
// the view that follows the player on maps that ask for it.
class SceneMovement {
public:
    // The camera starts as `view`.
    SceneMovement(std::shared_ptr<Background> background, sf::RenderTarget& target, const sf::View& view);

    // Moves the player by the held arrow keys; true when it moved. Shift
    // runs (left) or creeps (right). The player's feet (its hit box) stop
    // at the map's blocked areas and at `solids` (the boxes of the things
    // standing in the scene).
    bool walk(Player& player, float step, const std::vector<sf::FloatRect>& solids = {}) const;
    // The map's blocked areas, in world pixels.
    void setBlocked(std::vector<sf::FloatRect> areas) { blocked = std::move(areas); }
    const std::vector<sf::FloatRect>& getBlocked() const { return blocked; }
    // The walking state for an arrow key pressed.
    static void startWalking(Player& player, int direction, const char* state);
    // Back to standing, facing the way the player walked.
    static void stopWalking(Player& player);
    static bool anyArrowHeld();
    // With running as a toggle, the run key switches running on and off.
    void toggleRunning() { runningOn = !runningOn; }
    bool running() const { return runningOn; }

    // One wheel movement; maps without zoom limits do not zoom.
    void zoom(float delta);
    // Moves the camera after the player on maps that follow it, keeping the
    // player below the top `coveredTop` window pixels (where the HUD is).
    void follow(const Player* player, float coveredTop = 0.f);

    sf::View& view() { return camera; }
    const sf::View& view() const { return camera; }

private:
    std::shared_ptr<Background> background;
    sf::RenderTarget& target;
    sf::View camera;
    std::vector<sf::FloatRect> blocked;
    bool runningOn = false;
};

} // namespace dz
