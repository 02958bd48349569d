#pragma once

#include <vector>

#include "kit/TileGrid.hpp"

namespace dz::content::city {

// The tiles of the city the player's feet cannot enter: buildings, the water
// of the pond and the fountain, the playground's fence, hedges and the feet
// of trees. Ground that cannot be reached from the start (a garden hedged all
// round) is solid too, so everything open is one walkable piece and an item
// dropped on any open tile can be picked up.
TileGrid<char> solidGround();

// The same as the fewest rectangles, for the map file's "blocked".
std::vector<TileRect> solidAreas();

// The tiles of the playground's bottom edge left open for its gate.
TileRect playgroundGate(const TileRect& playground);

} // namespace dz::content::city
