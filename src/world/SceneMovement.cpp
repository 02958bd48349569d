#include "world/SceneMovement.hpp"

#include "core/KeyBindings.hpp"
#include "core/KeyState.hpp"
#include "core/Letterbox.hpp"
#include "world/Background.hpp"
#include "world/BlockedAreas.hpp"
#include "world/Player.hpp"

#include <algorithm>
#include <utility>

namespace dz {

namespace {

constexpr float RunBonus = 20.f;
constexpr float CreepStep = 1.f;
// Share of the default view's size one wheel notch zooms by.
constexpr float ZoomStep = 0.035f;
// Repeated zoom steps add float rounding; without some slack the last
// allowed step back to a limit could be refused.
constexpr float ZoomSlack = 1e-4f;
// Window pixels kept free between the HUD and the top of the player.
constexpr float HudClearance = 4.f;

bool held(sf::Keyboard::Key key)
{
    return KeyState::isPressed(key);
}

} // namespace

SceneMovement::SceneMovement(
    std::shared_ptr<Background> background, sf::RenderTarget& target, const sf::View& view)
    : background(std::move(background)), target(target), camera(view)
{
}

bool SceneMovement::anyArrowHeld()
{
    const auto& bindings = KeyBindings::current();
    return held(bindings.key(Action::WalkLeft)) || held(bindings.key(Action::WalkRight)) ||
           held(bindings.key(Action::WalkUp)) || held(bindings.key(Action::WalkDown));
}

bool SceneMovement::walk(Player& player, float step, const std::vector<sf::FloatRect>& solids) const
{
    const auto& bindings = KeyBindings::current();
    const bool runs = bindings.runToggles() ? runningOn : held(bindings.key(Action::Run));
    if (runs) {
        step += RunBonus;
    } else if (held(bindings.key(Action::Creep))) {
        step = CreepStep;
    }
    // The map's edges are 0 and the picture's size; its position is not added.
    const auto bounds = background->getGlobalBounds();
    // The player's feet stop at walls and at solid things; each axis on its
    // own, so a diagonal walk slides along what holds it.
    const auto travel = [&](float delta, bool horizontal) {
        const auto feet = player.getGlobalHitBox();
        return freeTravel(feet, freeTravel(feet, delta, horizontal, blocked), horizontal, solids);
    };
    bool moved = false;

    // At the left or right edge the player stays put, also vertically.
    if (held(bindings.key(Action::WalkLeft))) {
        const float left = player.getGlobalLeft();
        if (left == 0.f) {
            return false;
        }
        const float delta = travel(std::max(0.f, left - step) - left, true);
        player.setGlobalLeft(left + delta);
        moved = delta != 0.f;
    } else if (held(bindings.key(Action::WalkRight))) {
        const float right = player.getGlobalRight();
        if (right == bounds.width) {
            return false;
        }
        const float delta = travel(std::min(bounds.width, right + step) - right, true);
        player.setGlobalRight(right + delta);
        moved = delta != 0.f;
    }

    // At the top or bottom edge only the vertical part is refused; a
    // horizontal step already taken still counts as a move.
    if (held(bindings.key(Action::WalkUp))) {
        const float top = player.getGlobalTop();
        if (top == 0.f) {
            return moved;
        }
        const float delta = travel(std::max(0.f, top - step) - top, false);
        player.setGlobalTop(top + delta);
        moved = moved || delta != 0.f;
    } else if (held(bindings.key(Action::WalkDown))) {
        const float bottom = player.getGlobalBottom();
        if (bottom >= bounds.height) {
            return moved;
        }
        const float delta = travel(std::min(bounds.height, bottom + step) - bottom, false);
        player.setGlobalBottom(bottom + delta);
        moved = moved || delta != 0.f;
    }
    return moved;
}

void SceneMovement::startWalking(Player& player, int direction, const char* state)
{
    // Key repeat of the direction already walked changes nothing.
    if (player.walking() && player.getDirection() == direction) {
        return;
    }
    player.setWalking(true);
    player.setBaseState(state);
    player.setDirection(direction);
}

void SceneMovement::stopWalking(Player& player)
{
    player.setWalking(false);
    switch (player.getDirection()) {
    case Player::Up: player.setBaseState("up"); break;
    case Player::Down: player.setBaseState("down"); break;
    case Player::Left: player.setBaseState("left"); break;
    case Player::Right: player.setBaseState("right"); break;
    default: break;
    }
}

void SceneMovement::zoom(float delta)
{
    if ((background->getZoomMin() == 0.f && background->getZoomMax() == 0.f) || delta == 0.f) {
        return;
    }
    const auto current = camera.getSize();
    const sf::Vector2f full(canvasSize(target));
    const sf::Vector2f step{ZoomStep * full.x, ZoomStep * full.y};
    const auto candidate = delta > 0.f ? current - step : current + step;
    const float share = candidate.x / full.x;
    if (share >= background->getZoomMin() - ZoomSlack && share <= background->getZoomMax() + ZoomSlack) {
        camera.setSize(candidate);
    }
}

void SceneMovement::follow(const Player* player, float coveredTop)
{
    if (background->getCameraMode() != CameraMode::Follow || player == nullptr) {
        return;
    }
    const auto centre = player->getGlobalCenter();
    const auto window = canvasSize(target);
    const float halfWidth = static_cast<float>(window.x / 2);
    const float halfHeight = static_cast<float>(window.y / 2);
    const auto map = background->getGlobalBounds();
    const auto size = camera.getSize();

    const auto along = [](float position, float half, float extent, float viewExtent, float current) {
        if (position < half) {
            return current;
        }
        if (position > extent - half) {
            return extent - viewExtent / 2.f;
        }
        return position;
    };
    float centreY = along(centre.y, halfHeight, map.height, size.y, camera.getCenter().y);
    // At a map's top edge the view would leave the player under the band the
    // HUD covers; it moves up instead, showing a strip above the map.
    if (coveredTop > 0.f && window.y > 0) {
        const float band = (coveredTop + HudClearance) * size.y / static_cast<float>(window.y);
        const float top = player->getGlobalBounds().top;
        if (top < centreY - size.y / 2.f + band) {
            centreY = top - band + size.y / 2.f;
        }
    }
    camera.setCenter(along(centre.x, halfWidth, map.width, size.x, camera.getCenter().x), centreY);
}

} // namespace dz
