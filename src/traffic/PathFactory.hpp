#pragma once

#include "core/Logging.hpp"
#include "traffic/Path.hpp"
#include "traffic/TurningPoint.hpp"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <SFML/System/Vector2.hpp>

namespace dz {

// The city's road network in tiles and the generator of vehicle routes.
//
// A route starts at a randomly chosen entry point, drives one tile at a time,
// turns at turning points (always at forced ones, at every other optional one
// on average) and ends on the first tile outside the map. The tile right
// after a turn never turns again, so a vehicle cannot make two turns in a row
// (at a single-lane crossing that would be a U-turn). Where several turning
// points share a tile, the first in the list counts.
//
// A route never passes a tile twice in the same direction. When it comes back
// to one (it went round a block or a loop), it drives on from there passing
// every optional turn, which on a sound network leads off the map. When even
// that would come back (the turning points form a closed circuit of forced
// turns), the route is cut at the tile where it first came back, and the
// circuit is reported once per entry point on the "Traffic" logger.
class PathFactory {
public:
    explicit PathFactory(sf::Vector2i mapSize);

    // A new route, or nothing when there are no entry points (then no vehicle
    // can be spawned).
    std::optional<Path> makeRiboPath() const;

    // Appends a new route to `path.points`, leaving its other fields alone.
    // Returns false, changing nothing, when there are no entry points.
    bool makeRiboPath(Path& path) const;

    // The same from the entry point `entry` (an index into getEdges()); false
    // when there is no such entry.
    bool makeRiboPath(Path& path, std::size_t entry) const;

    bool hasEdges() const { return !edges.empty(); }

    const std::vector<TurningPoint>& getEdges() const { return edges; }
    void setEdges(std::vector<TurningPoint> entries);
    const std::vector<TurningPoint>& getTurningPoints() const { return turningPoints; }
    void setTurningPoints(std::vector<TurningPoint> points);
    sf::Vector2i getMapSize() const { return mapSize; }


private:
    bool isInside(sf::Vector2i tile) const;
    const TurningPoint* findTurn(sf::Vector2i tile) const;
    void reportCircuit(std::size_t entry, sf::Vector2i end, unsigned direction) const;

    enum class Walk { LeftTheMap, CameBack };
    // Drives from `tile` going `direction` until the route leaves the map or
    // comes back to a tile it passed going the same way, appending its turns
    // (and, on leaving, the first tile outside). `takeOptional` false passes
    // every optional turn.
    Walk walk(Path& path, sf::Vector2i& tile, unsigned& direction, bool& mayTurn, bool takeOptional) const;

    std::vector<TurningPoint> edges;
    std::vector<TurningPoint> turningPoints;
    // Tile -> index of the first turning point on it. A route asks about
    // every tile it crosses; searching the whole list each time made route
    // generation twenty times dearer than it needs to be on the city map.
    std::unordered_map<std::uint64_t, std::size_t> firstTurnOnTile;
    sf::Vector2i mapSize;
    log::Logger logger;
    // Entry points whose endless circuit has been reported already.
    mutable std::vector<bool> reportedEntries;
    // Per tile, the directions a route being made has passed it in (bits).
    mutable std::vector<std::uint8_t> passed;
};

} // namespace dz
