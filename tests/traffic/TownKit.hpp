#pragma once

// A small town for traffic tests, made without a display: its map document,
// a picture size instead of a picture, car kinds with hit boxes, and the
// Traffic the city scene would build from them.

#include <memory>
#include <string>

#include <SFML/Graphics/Image.hpp>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "resources/ResourceManager.hpp"
#include "support/TempDir.hpp"
#include "traffic/PathFactory.hpp"
#include "traffic/RoadNetwork.hpp"
#include "traffic/Traffic.hpp"
#include "traffic/VehicleFactory.hpp"
#include "world/Background.hpp"

namespace dz::test {

// A kind `length` sheet pixels long and 16 wide, shown twice its size, with
// a hit box for each of the four driving states.
inline nlohmann::json carKind(const std::string& name, unsigned length, float slowest, float fastest)
{
    auto states = nlohmann::json::array();
    unsigned row = 0;
    for (const std::string id : {"up", "down", "left", "right"}) {
        const bool upright = id == "up" || id == "down";
        states.push_back({{"id", id}, {"source", {{"x", 0}, {"y", row++}}},
            {"hitbox", {{"left", 0}, {"top", 0}, {"width", upright ? 16 : length}, {"height", upright ? length : 16}}}});
    }
    return {{"name", name}, {"texture", "textures/" + name + ".png"}, {"size", {{"x", length + 2}, {"y", length + 2}}},
        {"scale", {{"x", 2}, {"y", 2}}}, {"states", states}, {"speed", {{"x", slowest}, {"y", fastest}}},
        {"damage", 10}, {"horn", "carhorn1"}};
}

// A map of `columns` x `rows` tiles of 16 pixels at scale 2 (32 world pixels
// a tile) with this road network and these kinds.
inline nlohmann::json townMap(const nlohmann::json& edges, const nlohmann::json& intersections,
    const nlohmann::json& assets, const nlohmann::json& turningPoints = nlohmann::json::array())
{
    return {{"background", {{"scale", {{"x", 2}, {"y", 2}}}, {"tiles", {{"x", 16}, {"y", 16}}}}},
        {"vehicles",
            {{"edges", edges}, {"intersections", intersections}, {"turningpoints", turningPoints},
                {"assets", assets}}}};
}

// The traffic of a town, as the city scene builds it but without pictures.
class Town {
public:
    Town(const nlohmann::json& map, int columns, int rows)
        : resources(folder.path(), nullptr),
          background(std::make_shared<Background>("Town", map, sf::Vector2u(16u * static_cast<unsigned>(columns),
                                                                     16u * static_cast<unsigned>(rows)))),
          traffic(std::make_unique<Traffic>([this](Vehicle&) { ++collisions; }))
    {
        auto factory = VehicleFactory::withoutPictures(resources, background, map);
        auto paths = std::make_shared<PathFactory>(sf::Vector2i(columns, rows));
        readRoadNetwork(map, *paths);
        factory->pathFactory = std::move(paths);
        traffic->setFactory(std::move(factory));
    }

    // Writes the map file and a picture of its size, as the simulation reads
    // them, and answers the map file's path.
    static std::string writeFiles(const TempDir& folder, const nlohmann::json& map, int columns, int rows)
    {
        const auto file = folder.write("maps/Town.json", map.dump());
        sf::Image picture;
        picture.create(16u * static_cast<unsigned>(columns), 16u * static_cast<unsigned>(rows), sf::Color(90, 90, 90));
        EXPECT_TRUE(picture.saveToFile((folder / "maps/Town.png").string()));
        return file.string();
    }

    TempDir folder;
    ResourceManager resources;
    std::shared_ptr<Background> background;
    int collisions = 0;
    std::unique_ptr<Traffic> traffic;
};

} // namespace dz::test
