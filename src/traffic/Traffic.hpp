#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Time.hpp>

namespace dz {

class Vehicle;
class VehicleFactory;

// The city's road traffic: the cars on the map, when new ones enter, and the
// rules they drive by. The city scene owns one and steps it every frame; the
// headless traffic simulation drives the same class without a window.
class Traffic {
public:
    static constexpr std::size_t MaxVehicles = 25;

    // Called when a moving car runs into the obstacle given to step() (the
    // player); the car is held up afterwards until the way is free.
    using CollisionHandler = std::function<void(Vehicle&)>;

    explicit Traffic(CollisionHandler onCollision);
    ~Traffic();
    Traffic(const Traffic&) = delete;
    Traffic& operator=(const Traffic&) = delete;

    // Takes the factory new cars come from; the cars on the road are kept.
    void setFactory(std::unique_ptr<VehicleFactory> factory);
    VehicleFactory& getFactory() const { return *factory; }

    // One step at game time `time`: every car drives, the ones that have left
    // the map are dropped, and during every fifth second new cars enter until
    // MaxVehicles drive. `obstacle`, when given, is what cars must not run
    // into (the player's bounds).
    void step(sf::Time time, const sf::FloatRect* obstacle);

    // Puts a car on the road directly (tests and scripted scenes).
    void addVehicle(std::shared_ptr<Vehicle> vehicle);
    const std::vector<std::shared_ptr<Vehicle>>& getVehicles() const { return vehicles; }

    // Cars that entered the map and cars that left it since construction.
    std::size_t getSpawnedCount() const { return spawned; }
    std::size_t getLeftCount() const { return left; }

private:
    void spawn(sf::Time time);

    CollisionHandler onCollision;
    std::unique_ptr<VehicleFactory> factory;
    std::vector<std::shared_ptr<Vehicle>> vehicles;
    std::size_t spawned = 0;
    std::size_t left = 0;
};

} // namespace dz
