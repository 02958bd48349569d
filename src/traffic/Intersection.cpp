/*
 * Computes the four corner tiles of an intersection and picks, by its type, the corners at which
 * traffic must or may change direction. Each returned point holds a tile, a direction or pair of
 * directions, and whether the turn is optional. PathFactory later follows these points when it
 * builds routes, so the tables decide which arms a vehicle can take.
 */
#include "traffic/Intersection.hpp"

namespace dz {

namespace {

int laneOffset(LaneSize lane)
{
    return lane == LaneSize::Single ? 1 : 2;
}

} // namespace

std::vector<TurningPoint> makeIntersection(
    sf::Vector2i position, IntersectionType type, LaneSize firstLane, LaneSize secondLane)
{
    // For position (10, 20), a Single first lane and a second lane that is not Single, ox is 2 and
    // oy is 1, so the corners are (10, 20), (12, 20), (10, 21) and (12, 21).
    const int ox = laneOffset(secondLane);
    const int oy = laneOffset(firstLane);
    const sf::Vector2i topLeft = position;
    const sf::Vector2i topRight(position.x + ox, position.y);
    const sf::Vector2i bottomLeft(position.x, position.y + oy);
    const sf::Vector2i bottomRight(position.x + ox, position.y + oy);
    constexpr bool Forced = false;
    constexpr bool Optional = true;

    switch (type) {
    case IntersectionType::L0:
        return {{topRight, Up, Forced}, {bottomLeft, Right, Forced}};
    case IntersectionType::L90:
        return {{topLeft, Down, Forced}, {bottomRight, Right, Forced}};
    case IntersectionType::L180:
        return {{topRight, Left, Forced}, {bottomLeft, Down, Forced}};
    case IntersectionType::L270:
        return {{topLeft, Left, Forced}, {bottomRight, Up, Forced}};
    // No arm leads up here: northbound traffic that passes the optional right at the lower corner
    // is forced left at the upper one.
    case IntersectionType::T0:
        return {{topLeft, Down, Optional}, {topRight, Left, Forced}, {bottomLeft, Down, Optional},
            {bottomRight, Right, Optional}};
    case IntersectionType::T90:
        return {{topLeft, Left, Optional}, {topRight, Left, Optional}, {bottomLeft, Down, Optional},
            {bottomRight, Up, Forced}};
    case IntersectionType::T180:
        return {{topLeft, Left, Optional}, {topRight, Up, Optional}, {bottomLeft, Right, Forced},
            {bottomRight, Up, Optional}};
    case IntersectionType::T270:
        return {{topLeft, Down, Forced}, {topRight, Up, Optional}, {bottomLeft, Right, Optional},
            {bottomRight, Right, Optional}};
    case IntersectionType::Cross:
        // Each corner offers the way straight on and one turn: right at the
        // first corner a vehicle reaches, left at the second.
        return {{topLeft, Down | Left, Optional}, {topRight, Up | Left, Optional},
            {bottomLeft, Down | Right, Optional}, {bottomRight, Up | Right, Optional}};
    }
    return {};
}

} // namespace dz
