#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Time.hpp>
#include <SFML/System/Vector2.hpp>

#include "traffic/Vehicle.hpp"

namespace dz {

class VehicleFactory;
struct TurningPoint;

// The city's road traffic: the cars on the map, when new ones enter, and the
// rules they drive by. The city scene owns one and steps it every frame; the
// headless traffic simulation drives the same class without a window.
//
// The rules, all in world pixels and hit boxes:
// - A car drives on only when its next step keeps its hit box clear of every
//   other car's by a gap ahead of it (half a tile); otherwise it waits. A car
//   the player holds up stands, and the ones behind it queue.
// - A car never drives through the player: a step that would carry it from
//   before the player to beyond it ends as it drives into the player, and
//   that is a hit like any other.
// - Crossings: the tiles of an intersection, widened right and down by the
//   length of the longest car less a tile (a car turns about its top-left
//   corner), form a zone that one car at a time may drive in. A car waits at
//   the zone's edge until it is free and there is room for it beyond the
//   zone, so nobody ever stops inside one. Zones closer together than the
//   longest car, its gap and a step are one zone (the rectangle around both),
//   so no car can stand in one zone waiting for another.
// - New cars enter during every fifth second, at most one a frame and while
//   fewer than MaxVehicles (the cap) drive, from just outside the map, at an entry
//   chosen among those with room for a car. They are dropped once their hit
//   box has left the map completely.
class Traffic {
public:
    static constexpr std::size_t MaxVehicles = 25;
    // How many steps ahead a car looks for room beyond a crossing.
    static constexpr std::size_t LookAheadSteps = 256;

    // Called when a moving car runs into the obstacle given to step() (the
    // player); the car is held up afterwards until the way is free.
    using CollisionHandler = std::function<void(Vehicle&)>;

    // `vehicleCap` other than MaxVehicles is for measuring how the rules
    // scale; the game always drives MaxVehicles at most.
    explicit Traffic(CollisionHandler onCollision, std::size_t vehicleCap = MaxVehicles);
    ~Traffic();
    Traffic(const Traffic&) = delete;
    Traffic& operator=(const Traffic&) = delete;

    // Takes the factory new cars come from (with its path factory set) and
    // lays out the crossing zones of its road network; the cars on the road
    // are kept.
    void setFactory(std::unique_ptr<VehicleFactory> factory);
    VehicleFactory& getFactory() const { return *factory; }

    // One step at game time `time`: every car drives or waits, the ones that
    // have left the map are dropped, and during every fifth second new cars
    // enter. `obstacle`, when given, is what cars must not run into (the
    // player's bounds); a moving car that does is reported and stops.
    void step(sf::Time time, const sf::FloatRect* obstacle);

    // Puts a car on the road where it stands: the one way onto the road,
    // for the cars that enter and for a car a caller places itself.
    void addVehicle(std::shared_ptr<Vehicle> vehicle);
    const std::vector<std::shared_ptr<Vehicle>>& getVehicles() const { return vehicles; }

    // Cars that entered the map and cars that left it since construction.
    std::size_t getSpawnedCount() const { return spawned; }
    std::size_t getLeftCount() const { return left; }

    // The crossing zones: each a rectangle one car at a time may drive in.
    std::vector<sf::FloatRect> getCrossingZones() const;

private:
    struct Zone {
        sf::FloatRect area;
        const Vehicle* holder = nullptr;
        bool touches(const sf::FloatRect& box) const;
    };

    void layOutZones();
    // Whether car `index` may make its `next` step: room ahead, and every
    // crossing it drives into free with room for it beyond.
    bool mayDrive(std::size_t index, const Vehicle::Step& next) const;
    // Whether `box` keeps clear of every other car, by the gap in `direction`.
    bool isSpaceClear(std::size_t index, const sf::FloatRect& box, unsigned direction) const;
    bool hasRoomBeyond(std::size_t index, const Vehicle::Step& entering, const Zone& zone) const;
    bool isEntryClear(const TurningPoint& entry) const;
    void reserveZones(const sf::FloatRect& box, const Vehicle* vehicle);
    void releaseZones(const Vehicle* vehicle, const sf::FloatRect& box, const sf::FloatRect& next);
    void spawn(sf::Time time);
    // Where a car of the largest kind would stand on entering at `entry`.
    sf::FloatRect entryBox(const TurningPoint& entry) const;
    // Moves a new car back to just outside the map and lengthens its route
    // so that it is gone completely before it is dropped.
    void fitToMapEdges(Vehicle& vehicle, const TurningPoint& entry) const;
    bool isOutside(sf::Vector2i tile) const;

    CollisionHandler onCollision;
    std::size_t vehicleCap;
    std::unique_ptr<VehicleFactory> factory;
    std::vector<std::shared_ptr<Vehicle>> vehicles;
    // The cars' hit boxes, kept in step with `vehicles` during a step.
    std::vector<sf::FloatRect> boxes;
    std::vector<Zone> zones;
    // The entry points free for a new car (kept to spare allocations).
    std::vector<std::size_t> clearEntries;
    sf::Vector2f tileSize;     // world pixels
    sf::Vector2i mapTiles;     // columns and rows
    sf::FloatRect mapRect;     // world pixels
    sf::Vector2f longestCar;   // the largest hit box's length and width
    float longestStep = 0.f; // the fastest kind's step
    float gap = 0.f;
    std::size_t spawned = 0;
    std::size_t left = 0;
};

} // namespace dz
