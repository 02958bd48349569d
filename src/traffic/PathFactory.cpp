/*
 * Builds a vehicle's route by stepping tile by tile from an entry point, recording only the entry,
 * the tiles where it turns and its end. A first walk tosses a coin at optional turns; if it comes
 * back to a tile in the same direction, a second walk carries on without them, and if that comes
 * back too, the route is cut and reported. setEdges() and setTurningPoints() supply the network
 * beforehand. The const route methods share one table of passed tiles, so they must not run at the
 * same time on one factory.
 */
#include "traffic/PathFactory.hpp"

#include "core/RandomSource.hpp"
#include "core/SelectRandomly.hpp"

#include <algorithm>
#include <random>

namespace dz {

namespace {

// The coin for optional turns.
bool tossForTurn()
{
    std::uniform_int_distribution<int> coin(0, 1);
    return coin(RandomSource::game()) == 1;
}

// The direction after turning at `turn`. A crossing corner offers two ways
// (an optional point with two bits); the one that is not the current
// direction is the turn.
unsigned turnedDirection(const TurningPoint& turn, unsigned current)
{
    if (!turn.isOptional || isSingleDirection(turn.direction)) {
        return turn.direction;
    }
    // With Down | Left offered to a vehicle going Left, the exclusive or removes Left and leaves
    // Down. The current direction has to be one of the two offered for a single one to remain.
    return turn.direction ^ current;
}

const char* directionName(unsigned direction)
{
    switch (direction) {
    case Direction::Up:
        return "up";
    case Direction::Down:
        return "down";
    case Direction::Left:
        return "left";
    case Direction::Right:
        return "right";
    default:
        return "nowhere";
    }
}

sf::Vector2f toPoint(sf::Vector2i tile)
{
    return {static_cast<float>(tile.x), static_cast<float>(tile.y)};
}

} // namespace

PathFactory::PathFactory(sf::Vector2i mapSize)
    : mapSize(mapSize), logger(log::initializeLogger("Traffic"))
{
}

namespace {

std::uint64_t tileKey(sf::Vector2i tile)
{
    // x fills the upper half and y the lower: (2, 3) gives 0x0000000200000003. Without the 32-bit
    // cast a negative y would be sign-extended over x.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(tile.x)) << 32U)
        | static_cast<std::uint32_t>(tile.y);
}

} // namespace

void PathFactory::setTurningPoints(std::vector<TurningPoint> points)
{
    turningPoints = std::move(points);
    firstTurnOnTile.clear();
    for (std::size_t index = 0; index < turningPoints.size(); ++index) {
        // try_emplace() leaves an existing entry alone, so the first point listed for a tile wins.
        firstTurnOnTile.try_emplace(tileKey(turningPoints[index].position), index);
    }
}

void PathFactory::setEdges(std::vector<TurningPoint> entries)
{
    edges = std::move(entries);
    // The flags are indexed by entry, so they mean nothing for a new list.
    reportedEntries.clear();
}

std::optional<Path> PathFactory::makeRiboPath() const
{
    Path path;
    if (!makeRiboPath(path)) {
        return std::nullopt;
    }
    return path;
}

bool PathFactory::makeRiboPath(Path& path) const
{
    const auto start = select_randomly(edges);
    if (start == edges.end()) {
        return false;
    }
    return makeRiboPath(path, static_cast<std::size_t>(start - edges.begin()));
}

bool PathFactory::makeRiboPath(Path& path, std::size_t entry) const
{
    if (entry >= edges.size()) {
        return false;
    }
    const TurningPoint& start = edges[entry];
    path.points.push_back(toPoint(start.position));
    unsigned direction = start.direction;
    sf::Vector2i tile = start.position + directionStep(direction);
    bool mayTurn = true;

    if (walk(path, tile, direction, mayTurn, true) == Walk::LeftTheMap) {
        return true;
    }
    // Back where it has been: from here on the route passes every optional
    // turn, which leaves the map unless forced turns go round in a circle.
    const std::size_t kept = path.points.size();
    // walk() changes tile and direction through references, so the place of the first return is
    // saved before the second walk.
    const sf::Vector2i cameBack = tile;
    const unsigned cameBackGoing = direction;
    if (walk(path, tile, direction, mayTurn, false) == Walk::LeftTheMap) {
        return true;
    }
    // Drops the turns the second walk added: with 5 points kept and 3 added, the list goes back to
    // 5 and the return tile becomes the sixth.
    path.points.resize(kept);
    path.points.push_back(toPoint(cameBack));
    reportCircuit(entry, cameBack, cameBackGoing);
    return true;
}

PathFactory::Walk PathFactory::walk(
    Path& path, sf::Vector2i& tile, unsigned& direction, bool& mayTurn, bool takeOptional) const
{
    const auto columns = static_cast<std::size_t>(std::max(mapSize.x, 0));
    // Each walk clears the table; otherwise the second would stop at once on the bit the first
    // left on its tile. Every step inside the map sets a new bit, so a walk passes a tile at most
    // four times and must end.
    passed.assign(columns * static_cast<std::size_t>(std::max(mapSize.y, 0)), 0);
    while (isInside(tile)) {
        auto& directions = passed[static_cast<std::size_t>(tile.y) * columns + static_cast<std::size_t>(tile.x)];
        const auto bit = static_cast<std::uint8_t>(direction & 0xFU);
        // A direction that does not move stays on its tile for ever.
        if (bit == 0 || (directions & bit) != 0) {
            return Walk::CameBack;
        }
        directions |= bit;
        const TurningPoint* turn = mayTurn ? findTurn(tile) : nullptr;
        // Right after a turn the lookup is skipped, and this branch allows turning again from the
        // next tile on.
        if (!turn) {
            mayTurn = true;
        } else if (!turn->isOptional || (takeOptional && tossForTurn())) {
            direction = turnedDirection(*turn, direction);
            path.points.push_back(toPoint(tile));
            mayTurn = false;
        }
        tile += directionStep(direction);
    }
    path.points.push_back(toPoint(tile));
    return Walk::LeftTheMap;
}

bool PathFactory::isInside(sf::Vector2i tile) const
{
    return tile.x >= 0 && tile.x < mapSize.x && tile.y >= 0 && tile.y < mapSize.y;
}

const TurningPoint* PathFactory::findTurn(sf::Vector2i tile) const
{
    const auto found = firstTurnOnTile.find(tileKey(tile));
    return found == firstTurnOnTile.end() ? nullptr : &turningPoints[found->second];
}

void PathFactory::reportCircuit(std::size_t entry, sf::Vector2i end, unsigned direction) const
{
    if (reportedEntries.size() < edges.size()) {
        reportedEntries.resize(edges.size(), false);
    }
    if (reportedEntries[entry]) {
        return;
    }
    reportedEntries[entry] = true;
    const auto& start = edges[entry];
    logger->error("road network error: the route from entry point ({}, {}) going {} came back to tile ({}, {}) going "
                  "{} and cannot leave the map from there (its turning points form a closed circuit); the route was "
                  "cut at that tile",
        start.position.x, start.position.y, directionName(start.direction), end.x, end.y, directionName(direction));
}

} // namespace dz
