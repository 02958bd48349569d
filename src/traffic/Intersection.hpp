#pragma once

#include "traffic/TurningPoint.hpp"

#include <vector>

#include <SFML/System/Vector2.hpp>

namespace dz {

// The turning points at the corner tiles of one intersection whose top-left
// corner is `position`. The first lane size sets how many rows lie between
// the upper and lower corners, the second how many columns between the left
// and right ones. Traffic keeps to the right: southbound vehicles use the
// left column, northbound the right one, westbound the upper row, eastbound
// the lower one. An L gives 2 points, a T or a crossing 4, an unknown type
// none.
std::vector<TurningPoint> makeIntersection(
    sf::Vector2i position, IntersectionType type, LaneSize firstLane, LaneSize secondLane);

} // namespace dz
