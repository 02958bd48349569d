#pragma once

#include "traffic/PathFactory.hpp"
#include "traffic/Vehicle.hpp"
#include "traffic/VehicleInfo.hpp"

#include <cstdint>
#include <deque>
#include <memory>

#include <SFML/Graphics/Texture.hpp>
#include <nlohmann/json_fwd.hpp>

namespace dz {

class Background;
class ResourceManager;

// Reads the city's vehicle kinds once and makes cars on demand, each of a
// random kind, with a random speed from the kind's range, on a random route
// of the path factory.
class VehicleFactory {
public:
    // Reads the kinds from the background's map file "maps/<name>.json".
    // Throws std::runtime_error "file '{}' not found" when there is no such
    // file; a file that cannot be opened gives no kinds; malformed JSON and
    // malformed kinds raise the JSON library's errors.
    VehicleFactory(ResourceManager& resourceManager, std::shared_ptr<Background> background);

    // For tools that run the traffic without a display: reads the kinds of
    // `document` without loading sprite sheets or sounds. The cars draw
    // nothing; a state without a hit box of its own gets its whole frame.
    static std::unique_ptr<VehicleFactory> withoutPictures(
        ResourceManager& resourceManager, std::shared_ptr<Background> background, const nlohmann::json& document);

    VehicleFactory(const VehicleFactory&) = delete;
    VehicleFactory& operator=(const VehicleFactory&) = delete;

    // Caches the two stock horns, then appends the kinds of "vehicles" →
    // "assets" (a missing list adds none). A kind whose sprite sheet cannot be
    // loaded is left out; one without the states "up", "down", "left" and
    // "right" throws std::runtime_error, since it could not drive.
    void loadVehicles(const nlohmann::json& json);

    // A new car at the entry point of its route, or null when there is
    // nothing to make one from: no kinds, no path factory or no entry points.
    std::shared_ptr<Vehicle> createVehicle();
    // The same on a route from the entry point `entry` (an index into the
    // path factory's entry points); null also when there is no such entry.
    std::shared_ptr<Vehicle> createVehicle(std::size_t entry);

    const std::shared_ptr<Background>& getBackground() const { return background; }

    // Kept in a deque: cars point at their kind, and appending to a deque
    // leaves the kinds already there where they are.
    const std::deque<VehicleInfo>& getVehicleInfos() const { return vehicleInfos; }

    // Set by the city scene once it has read the road network.
    std::shared_ptr<PathFactory> pathFactory;
    // Whether new cars show their highlight outline.
    bool highlighted = false;

private:
    struct WithoutPictures {};
    // Makes a car of a random kind; `route` puts it on its way.
    template <typename Route>
    std::shared_ptr<Vehicle> makeVehicle(Route&& route);
    VehicleFactory(ResourceManager& resourceManager, std::shared_ptr<Background> background, WithoutPictures);

    float drawSpeed(sf::Vector2f range) const;
    void attachPictures(VehicleInfo& info);

    std::shared_ptr<Background> background;
    ResourceManager& resourceManager;
    std::deque<VehicleInfo> vehicleInfos;
    // Without pictures no texture is made at all: even an empty one needs a
    // graphics context, and so a display.
    bool withPictures = true;
};

} // namespace dz
