#pragma once

#include "core/Clock.hpp"
#include "traffic/Path.hpp"
#include "traffic/TurningPoint.hpp"
#include "traffic/VehicleInfo.hpp"
#include "world/Item.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

namespace dz {

class Background;

// A car of the city: an item that drives along its route in steps of at most
// ten a second, faces the way it drives, can be held up and released by the
// city scene, and reports when it has left the map.
//
// Waypoints are tiles of the background's grid; a waypoint's world position
// is its tile's top-left corner. A step moves the car `speed` × its scale
// pixels; a step that reaches or passes the next waypoint puts the car
// exactly on it and turns it towards the one after. Driving left or up the
// car already stands on the waypoint's tile up to a tile before its corner;
// then it jumps onto the corner in that step instead of moving.
class Vehicle : public Item {
public:
    enum class VehicleState : unsigned {
        Moving = 0,
        Blocked = 1,
    };

    // The kind and the background must outlive the vehicle (the vehicle
    // factory keeps the kinds; the background is shared). Starts facing down
    // with an empty route, on which it does not move.
    Vehicle(const VehicleInfo& info, std::shared_ptr<Background> background);
    Vehicle(const VehicleInfo&& info, std::shared_ptr<Background> background) = delete;

    // Animates every call; while Moving and not held, makes one movement step
    // once more than 100 ms have passed since the last one. While Blocked or
    // held the step clock keeps running, so the first update after release
    // steps at once. Answers true once a route that does not loop is finished.
    bool update() override;

    // One movement step worked out ahead: where the car would stand, the way
    // it would face, its hit box there and how far along its route it would
    // be. A step that does not move (no route, a finished one, a combined
    // direction) leaves everything as it was and has `moves` false.
    struct Step {
        sf::Vector2f position;
        unsigned direction = 0;
        sf::FloatRect hitBox;
        std::size_t currentIndex = 0;
        std::size_t lapCount = 0;
        bool isFinished = false;
        bool moves = false;
        bool turns = false;
    };
    // The step the car would make next.
    Step nextStep() const;
    // The step after `step`, with the same arithmetic: traffic looks further
    // ahead with it. Nothing changes on the car.
    Step stepAfter(const Step& step) const;

    // Held cars wait for the traffic ahead; unlike Blocked (held up by the
    // player) this is the traffic's business and not a collision.
    void setHeld(bool value) { held = value; }

    // Takes the route and its progress and puts the car on its first
    // waypoint facing the second. A route needs two waypoints at least;
    // fewer throw std::out_of_range.
    void setPath(const Path& route);

    // Direction bits; shows "up" (1), "left" (4), "right" (8) or "down" (any
    // other value). A car facing a combined or empty direction stands still.
    void setDirection(unsigned value);

    // What the car must not drive through: the player's bounds, or nothing.
    // A car whose step would carry it from before the obstacle to beyond it
    // (a step longer than the car and the obstacle together) drives only
    // until it is a pixel into it, so a car that reaches the player touches
    // it, however fast it goes. Steps that end on the obstacle anyway, and
    // cars already on it, drive as usual.
    void setObstacle(std::optional<sf::FloatRect> value) { obstacle = value; }

    // Whether the car's hit box overlaps `rect` (touching edges do not count).
    bool isBlocked(const sf::FloatRect& rect) const;
    void setVehicleState(VehicleState value) { state = value; }
    VehicleState getVehicleState() const { return state; }

    const Path& getPath() const { return path; }
    const std::vector<sf::Vector2f>& getWorldPoints() const { return worldPoints; }
    unsigned getDirection() const { return direction; }
    float getSpeed() const { return speed; }
    void setSpeed(float value) { speed = value; }
    std::uint16_t getDamage() const { return damage; }
    void setDamage(std::uint16_t value) { damage = value; }
    const std::string& getHornSound() const { return hornSound; }
    void setHornSound(const std::string& value) { hornSound = value; }

private:
    // Where the car stands now, as a step that has not moved.
    Step standing() const;
    Step planMove(const Step& from) const;
    // `move` from `from`, cut short where it would drive through the obstacle.
    Step stopAtObstacle(const Step& from, const Step& move) const;
    void doMove();
    // The hit box the car would have at `position` facing `direction`.
    sf::FloatRect hitBoxAt(sf::Vector2f position, unsigned direction) const;
    // The index after currentIndex: wraps to 0 on a loop, stays at the last
    // waypoint otherwise.
    std::size_t nextIndex() const;
    std::size_t nextIndex(std::size_t index) const;
    // Moves `step`'s progress past its next waypoint.
    void advance(Step& step) const;
    // The direction from `from` towards waypoint `index`: one horizontal and
    // one vertical bit at most.
    unsigned directionTowards(std::size_t index, sf::Vector2f from) const;
    // The tile under a world position.
    sf::Vector2f tileUnder(sf::Vector2f pixel) const;

    Clock moveClock;
    std::shared_ptr<Background> background;
    Path path;
    std::vector<sf::Vector2f> worldPoints;
    float speed = 10.f;
    std::uint16_t damage = 0;
    unsigned direction = Direction::Down;
    VehicleState state = VehicleState::Moving;
    bool held = false;
    std::optional<sf::FloatRect> obstacle;
    std::string hornSound;
};

// Whether rectangle `a`, moved `distance` pixels in `direction` (a single
// direction; any other value answers false), overlaps `b` with a positive
// width and height. Rectangles that only touch do not block each other.
bool isPathBlocked(const sf::FloatRect& a, const sf::FloatRect& b, unsigned direction, float distance);

} // namespace dz
