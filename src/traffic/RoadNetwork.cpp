/*
 * Fills a PathFactory from the "vehicles" object of a JSON document. Entry points come from
 * "edges"; turning points are the corners worked out for "intersections", followed by those listed
 * under "turningpoints". An absent object or list counts as empty, so the factory's earlier data
 * is still replaced, while a present one of the wrong kind throws a type_error.
 */
#include "traffic/RoadNetwork.hpp"

#include "traffic/Intersection.hpp"
#include "traffic/PathFactory.hpp"
#include "traffic/RoadNotation.hpp"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace dz {

namespace {

// Lives as long as the program, so listOf() can return a reference to it.
const nlohmann::json EmptyList = nlohmann::json::array();

// The list `key` of `vehicles`, or an empty one when it is not there.
const nlohmann::json& listOf(const nlohmann::json& vehicles, const char* key)
{
    const auto found = vehicles.find(key);
    if (found == vehicles.end()) {
        return EmptyList;
    }
    if (!found->is_array()) {
        throw nlohmann::json::type_error::create(
            302, std::string("\"") + key + "\" must be an array, but is " + found->type_name(), &*found);
    }
    return *found;
}

std::vector<TurningPoint> readTurningPoints(const nlohmann::json& list)
{
    const TurningPointParser parser;
    std::vector<TurningPoint> points;
    for (const auto& entry : list) {
        // A text without a parse result is skipped, but an entry that is not a string makes get()
        // throw.
        if (const auto point = parser.parse(entry.get<std::string>())) {
            points.push_back(*point);
        }
    }
    return points;
}

std::vector<TurningPoint> readIntersections(const nlohmann::json& list)
{
    const IntersectionParser parser;
    std::vector<TurningPoint> points;
    for (const auto& entry : list) {
        const auto parsed = parser.parse(entry.get<std::string>());
        if (!parsed) {
            continue;
        }
        const auto& [position, type, firstLane, secondLane] = *parsed;
        if (const auto corner = truncateToTile(position)) {
            const auto corners = makeIntersection(*corner, type, firstLane, secondLane);
            points.insert(points.end(), corners.begin(), corners.end());
        }
    }
    return points;
}

} // namespace

void readRoadNetwork(const nlohmann::json* document, PathFactory& factory)
{
    if (document) {
        readRoadNetwork(*document, factory);
    } else {
        // A null document empties both lists in the factory instead of leaving the old network in
        // place.
        readRoadNetwork(nlohmann::json::object(), factory);
    }
}

void readRoadNetwork(const nlohmann::json& document, PathFactory& factory)
{
    const nlohmann::json noVehicles = nlohmann::json::object();
    const nlohmann::json* vehicles = &noVehicles;
    if (const auto found = document.find("vehicles"); found != document.end()) {
        if (!found->is_object()) {
            throw nlohmann::json::type_error::create(
                302, std::string("\"vehicles\" must be an object, but is ") + found->type_name(), &*found);
        }
        vehicles = &*found;
    }
    factory.setEdges(readTurningPoints(listOf(*vehicles, "edges")));
    auto turningPoints = readIntersections(listOf(*vehicles, "intersections"));
    const auto explicitPoints = readTurningPoints(listOf(*vehicles, "turningpoints"));
    // The order matters: the factory uses the first point on a tile, so an intersection's corner
    // wins over an explicit point there.
    turningPoints.insert(turningPoints.end(), explicitPoints.begin(), explicitPoints.end());
    factory.setTurningPoints(std::move(turningPoints));
}

} // namespace dz
