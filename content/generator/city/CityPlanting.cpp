/*
 * Decides tile by tile where hedges and trees stand, on a grid of taken tiles that starts out
 * holding the streets, buildings and other reserved ground. Hedges and then trees claim free tiles
 * on that same grid, so a later plant finds the earlier ones in its way. Chance comes from hashing
 * a fixed seed with the tile's coordinates, so the same plan gives the same plants and no random
 * state passes from one tile to the next.
 */
#include "city/CityPlanting.hpp"

#include "city/CityPlan.hpp"
#include "kit/Random.hpp"

namespace dz::content::city {

namespace {

constexpr int T = TilePixels;
constexpr std::uint64_t Seed = 0xC17E5EED;

// Trees reach up and out from their foot; none may hang over a road, where
// the traffic would drive across their crowns.
bool nearRoad(const TileGrid<Ground>& ground, int x, int y)
{
    // The window is lopsided because a crown rises from its foot: for a foot on row 10 it covers
    // rows 7 to 11. Tiles beyond the map count as no road.
    for (int dy = -3; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (ground.contains(x + dx, y + dy) && ground.at(x + dx, y + dy) == Ground::Lane) {
                return true;
            }
        }
    }
    return false;
}

void plantHedges(TileGrid<char>& taken, std::vector<Planting>& result)
{
    for (const auto& f : plan().features) {
        // A ring round anything narrower than four tiles would leave a strip of one tile at most
        // inside it.
        if (f.kind != FeatureKind::Garden || f.rect.width() < 4 || f.rect.height() < 4) {
            continue;
        }
        for (int y = f.rect.top; y <= f.rect.bottom; ++y) {
            for (int x = f.rect.left; x <= f.rect.right; ++x) {
                const bool edge = y == f.rect.top || y == f.rect.bottom || x == f.rect.left || x == f.rect.right;
                const auto hash = hashCoordinates(Seed + 13, x, y);
                // About one edge tile in six stays open. Each tile decides for itself, so a ring
                // can by chance end up with no gap.
                if (!edge || taken.at(x, y) != 0 || hash % 6 == 0) {
                    continue;
                }
                taken.at(x, y) = 1;
                result.push_back({PlantKind::Hedge, {x, y}, x * T + 8, y * T + 13, hash});
            }
        }
    }
}

void plantTrees(const TileGrid<Ground>& ground, TileGrid<char>& taken, std::vector<Planting>& result)
{
    for (const auto& f : plan().features) {
        const bool pines = f.kind == FeatureKind::Pines;
        const bool round = f.kind == FeatureKind::Trees;
        const bool garden = f.kind == FeatureKind::Garden;
        if (!pines && !round && !garden) {
            continue;
        }
        const int step = pines ? 2 : 3;
        for (int y = f.rect.top; y <= f.rect.bottom; y += step) {
            for (int x = f.rect.left; x <= f.rect.right; x += step) {
                const auto hash = hashCoordinates(Seed + 7, x, y);
                // Each cell of step x step tiles gets at most one tree, moved inside it by
                // separate bits of the hash. In a cell starting at column 30 with step 3, a
                // remainder of 2 gives column 32; where the area ends mid-cell that can fall
                // outside, which the test below catches.
                const int tx = x + static_cast<int>(hash % static_cast<unsigned>(step));
                const int ty = y + static_cast<int>((hash >> 8) % static_cast<unsigned>(step));
                if (!taken.contains(tx, ty) || taken.at(tx, ty) != 0 || !f.rect.contains(tx, ty)
                    || nearRoad(ground, tx, ty)) {
                    continue;
                }
                if (garden && (hash >> 16) % 2 != 0) {
                    continue;
                }
                if (round && (hash >> 16) % 4 == 0) {
                    continue;
                }
                taken.at(tx, ty) = 1;
                const PlantKind kind = pines                              ? PlantKind::Pine
                    : garden && (hash >> 48) % 2 == 0 ? PlantKind::Bush
                                                      : PlantKind::RoundTree;
                // Shifts the foot by up to three pixels from the tile's middle, to pixels 5 to 11
                // of its 16, so it stays on the tile marked as taken.
                const int footX = tx * T + 8 + static_cast<int>((hash >> 24) % 7) - 3;
                result.push_back({kind, {tx, ty}, footX, ty * T + 14, hash});
            }
        }
    }
}

} // namespace

TileGrid<char> builtUpGround()
{
    const auto ground = groundMap();
    TileGrid<char> taken(Columns, Rows, 0);
    for (int y = 0; y < Rows; ++y) {
        for (int x = 0; x < Columns; ++x) {
            if (ground.at(x, y) != Ground::Lot) {
                taken.at(x, y) = 1;
            }
        }
    }
    for (const auto& b : plan().buildings) {
        // The top edge gets no margin, so plants may stand directly behind a building.
        taken.fill({b.rect.left - 1, b.rect.top, b.rect.right + 1, b.rect.bottom + 1}, 1);
        if (b.entrance) {
            taken.fill(b.doorZone(), 1);
        }
    }
    for (const auto& f : plan().features) {
        switch (f.kind) {
        case FeatureKind::Lawn:
        case FeatureKind::Trees:
        case FeatureKind::Pines:
        case FeatureKind::Garden:
            break;
        default:
            taken.fill(f.rect, 1);
        }
    }
    for (const auto& item : plan().items) {
        if (item.x >= 0) {
            taken.fill({item.x - 1, item.y - 1, item.x + 1, item.y + 1}, 1);
        }
    }
    const auto start = plan().start;
    taken.fill({start.x - 1, start.y - 1, start.x + 1, start.y + 1}, 1);
    return taken;
}

std::vector<Planting> plantings()
{
    auto taken = builtUpGround();
    std::vector<Planting> result;
    plantHedges(taken, result);
    plantTrees(groundMap(), taken, result);
    return result;
}

} // namespace dz::content::city
