#pragma once

#include <vector>

#include <SFML/Graphics/Rect.hpp>

namespace dz {

class Background;

// The parts of a map the player cannot walk into (walls, furniture, water),
// from the map file's optional "blocked" key: a list of tile rectangles in
// the zones' notation, "x1, y1, x2, y2" with inclusive edges. The result is
// in world pixels. A map without the key blocks nothing; an entry that is
// not such a rectangle raises std::runtime_error naming it (a non-text entry
// the JSON library's error).
std::vector<sf::FloatRect> readBlockedAreas(const Background& background);

// How far a box may move by `delta` along one axis before it runs into one
// of `obstacles`: `delta` itself, or less when something is in the way. An
// obstacle the box already overlaps does not hold it, so a player who
// arrives inside one can always walk out.
float freeTravel(const sf::FloatRect& box, float delta, bool horizontal, const std::vector<sf::FloatRect>& obstacles);

} // namespace dz
