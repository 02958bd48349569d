#pragma once

#include <optional>

#include <SFML/System/Vector2.hpp>

#include "core/Direction.hpp"

namespace dz {

// The shape of an intersection; see makeIntersection for the points each
// shape produces.
enum class IntersectionType : unsigned {
    L0 = 0,
    L90 = 1,
    L180 = 2,
    L270 = 3,
    T0 = 4,
    T90 = 5,
    T180 = 6,
    T270 = 7,
    Cross = 8,
};

// The width of one direction of a road.
enum class LaneSize : unsigned {
    Single = 0,
    Double = 1,
};

// A tile where a vehicle enters the map (in the entry list) or may or must
// change direction (in the turning-point list).
struct TurningPoint {
    sf::Vector2i position;
    unsigned direction = 0;
    bool isOptional = false;

    bool operator==(const TurningPoint&) const = default;
};

// The one-tile move for a single direction; a combined or unknown value does
// not move.
inline sf::Vector2i directionStep(unsigned direction)
{
    switch (direction) {
    case Direction::Up:
        return {0, -1};
    case Direction::Down:
        return {0, 1};
    case Direction::Left:
        return {-1, 0};
    case Direction::Right:
        return {1, 0};
    default:
        return {0, 0};
    }
}

inline bool isSingleDirection(unsigned direction)
{
    return direction == Direction::Up || direction == Direction::Down || direction == Direction::Left
        || direction == Direction::Right;
}

// A notation position truncated toward zero to a tile, or nothing when it
// does not fit a tile coordinate.
inline std::optional<sf::Vector2i> truncateToTile(sf::Vector2f position)
{
    constexpr float Limit = 2147483648.f;
    const auto fits = [](float value) { return value >= -Limit && value < Limit; };
    if (!fits(position.x) || !fits(position.y)) {
        return std::nullopt;
    }
    return sf::Vector2i(static_cast<int>(position.x), static_cast<int>(position.y));
}

} // namespace dz
