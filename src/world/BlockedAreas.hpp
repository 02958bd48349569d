#pragma once

#include <cstddef>
#include <functional>
#include <optional>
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

// The tile nearest to `tile`, in steps of whole tiles along rows and
// columns (breadth-first), for which `open` is true, staying on a map of
// `columns` × `rows` tiles (`tile` keeps its fraction). `tile` itself when it
// is open; nothing when no open tile is found among `mostTried` tiles.
std::optional<sf::Vector2f> nearestOpenTile(sf::Vector2f tile, int columns, int rows,
    const std::function<bool(sf::Vector2f)>& open, std::size_t mostTried = 1'000'000);

} // namespace dz
