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
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(tile.x)) << 32U)
        | static_cast<std::uint32_t>(tile.y);
}

} // namespace

void PathFactory::addTurn(const TurningPoint& turningPoint)
{
    turningPoints.push_back(turningPoint);
    firstTurnOnTile.try_emplace(tileKey(turningPoint.position), turningPoints.size() - 1);
}

void PathFactory::setTurningPoints(std::vector<TurningPoint> points)
{
    turningPoints = std::move(points);
    firstTurnOnTile.clear();
    for (std::size_t index = 0; index < turningPoints.size(); ++index) {
        firstTurnOnTile.try_emplace(tileKey(turningPoints[index].position), index);
    }
}

void PathFactory::setEdges(std::vector<TurningPoint> entries)
{
    edges = std::move(entries);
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
    path.points.push_back(toPoint(start->position));
    unsigned direction = start->direction;
    sf::Vector2i tile = start->position + directionStep(direction);
    bool mayTurn = true;

    const std::uint64_t stepLimit = static_cast<std::uint64_t>(std::max(mapSize.x, 0))
        * static_cast<std::uint64_t>(std::max(mapSize.y, 0)) * 4;
    std::uint64_t steps = 0;
    while (isInside(tile)) {
        if (steps == stepLimit) {
            reportCircuit(static_cast<std::size_t>(start - edges.begin()), tile, steps);
            break;
        }
        ++steps;
        const TurningPoint* turn = mayTurn ? findTurn(tile) : nullptr;
        if (!turn) {
            mayTurn = true;
        } else if (!turn->isOptional || tossForTurn()) {
            direction = turnedDirection(*turn, direction);
            path.points.push_back(toPoint(tile));
            mayTurn = false;
        }
        tile += directionStep(direction);
    }
    path.points.push_back(toPoint(tile));
    return true;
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

void PathFactory::reportCircuit(std::size_t entry, sf::Vector2i end, std::uint64_t steps) const
{
    if (reportedEntries.size() < edges.size()) {
        reportedEntries.resize(edges.size(), false);
    }
    if (reportedEntries[entry]) {
        return;
    }
    reportedEntries[entry] = true;
    const auto& start = edges[entry];
    logger->error("road network error: the route from entry point ({}, {}) going {} did not leave the map within {} "
                  "steps (its turning points form a closed circuit); the route was ended at tile ({}, {})",
        start.position.x, start.position.y, directionName(start.direction), steps, end.x, end.y);
}

} // namespace dz
