#pragma once

#include <cstdint>
#include <vector>

#include "kit/TileGrid.hpp"

namespace dz::content::city {

// Where the city's hedges and trees grow. The picture draws them and the map
// file makes their feet solid, so both take them from here.

// The tiles nothing may be planted on: streets, buildings with a tile round
// their sides, doorsteps, paved and built features, fixed items and the
// player's start.
TileGrid<char> builtUpGround();

enum class PlantKind {
    Hedge, // low hedges round the gardens, a gap now and then for a gate
    Pine, // the woods
    Bush, // gardens
    RoundTree, // parks, lawns and gardens
};

struct Planting {
    PlantKind kind;
    TileXY tile;
    // Where its foot meets the ground, in map pixels.
    int footX;
    int footY;
    // Picks its size and colour, so every build draws it the same.
    std::uint64_t hash;
};

// Hedges first, then trees, none on built-up ground, none on another's tile
// and no tree near enough to a road to hang over the traffic.
std::vector<Planting> plantings();

} // namespace dz::content::city
