#include "traffic/Traffic.hpp"

#include "traffic/Vehicle.hpp"
#include "traffic/VehicleFactory.hpp"

#include <utility>

namespace dz {

Traffic::Traffic(CollisionHandler onCollision) : onCollision(std::move(onCollision))
{
    vehicles.reserve(MaxVehicles + 1);
}

Traffic::~Traffic() = default;

void Traffic::setFactory(std::unique_ptr<VehicleFactory> value)
{
    factory = std::move(value);
}

void Traffic::step(sf::Time time, const sf::FloatRect* obstacle)
{
    for (std::size_t index = 0; index < vehicles.size();) {
        // Held by value: a collision runs a window, and the car must outlive it.
        const auto vehicle = vehicles[index];
        if (vehicle->update()) {
            vehicles.erase(vehicles.begin() + static_cast<long>(index));
            ++left;
            continue;
        }
        if (obstacle && vehicle->isBlocked(*obstacle)) {
            if (vehicle->getVehicleState() == Vehicle::VehicleState::Moving && onCollision) {
                onCollision(*vehicle);
            }
            vehicle->setVehicleState(Vehicle::VehicleState::Blocked);
        } else if (vehicle->getVehicleState() == Vehicle::VehicleState::Blocked) {
            vehicle->setVehicleState(Vehicle::VehicleState::Moving);
        }
        ++index;
    }
    spawn(time);
}

void Traffic::spawn(sf::Time time)
{
    const auto seconds = static_cast<long long>(time.asSeconds());
    if (!factory || vehicles.size() >= MaxVehicles || seconds == 0 || seconds % 5 != 0) {
        return;
    }
    // No kinds or no entry points in the map: nothing to spawn.
    if (auto vehicle = factory->createVehicle()) {
        vehicles.push_back(std::move(vehicle));
        ++spawned;
    }
}

void Traffic::addVehicle(std::shared_ptr<Vehicle> vehicle)
{
    if (vehicle) {
        vehicles.push_back(std::move(vehicle));
    }
}

} // namespace dz
