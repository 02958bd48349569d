#pragma once

#include "traffic/Traffic.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Time.hpp>
#include <nlohmann/json_fwd.hpp>

namespace dz {

class Background;
class ResourceManager;

// What a run of the traffic simulation saw.
struct TrafficFigures {
    std::size_t spawned = 0;
    std::size_t left = 0;
    std::size_t mostAlive = 0;
    // Times two cars' hit boxes came to overlap while both were on the map.
    std::size_t overlaps = 0;
    // The longest time any car stood still.
    sf::Time longestWait;
    // Cars that stood still for longer than DeadlockWait.
    std::size_t deadlocks = 0;
    sf::Time duration;

    double leftPerMinute() const;
};

// The city's traffic without a window: the same Traffic the city scene runs,
// on a map read from its file, stepped at 60 frames a second on a manual
// clock, with nobody on the roads. Nothing is drawn and no picture, sound or
// graphics context is needed.
class TrafficSimulation {
public:
    static constexpr float FramesPerSecond = 60.f;
    static inline const sf::Time DeadlockWait = sf::seconds(60.f);

    // Reads the map file (a scene's "maps/<name>.json") and the size of the
    // picture beside it ("<name>.png"). Throws std::runtime_error when either
    // cannot be read or a vehicle kind is refused (naming the map file), and
    // the JSON library's errors for malformed content.
    explicit TrafficSimulation(const std::string& mapFile);
    ~TrafficSimulation();
    TrafficSimulation(const TrafficSimulation&) = delete;
    TrafficSimulation& operator=(const TrafficSimulation&) = delete;

    // Reseeds the game's random source with `seed`, then runs for
    // `duration` of game time from game time 0. Runs on a fresh road each time.
    TrafficFigures run(sf::Time duration, std::uint32_t seed);

    // The map's size in tiles.
    sf::Vector2i getMapSize() const { return mapSize; }

    // A fresh road of the map, nobody on it yet; `vehicleCap` lets a
    // benchmark see how the rules scale beyond the game's cap.
    std::unique_ptr<Traffic> makeTraffic(std::size_t vehicleCap = Traffic::MaxVehicles) const;

private:

    std::unique_ptr<ResourceManager> resources;
    std::shared_ptr<Background> background;
    std::unique_ptr<nlohmann::json> document;
    sf::Vector2i mapSize;
    sf::FloatRect mapRect;
};

} // namespace dz
