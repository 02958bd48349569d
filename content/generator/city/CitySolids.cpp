/*
 * Works out which tiles block the player by marking obstacles on one grid, then closing whatever
 * the start can no longer reach. Buildings, water, fences and plants are marked in any order, but
 * the reachability pass has to come after them, since it treats each tile still at zero as open.
 * The finished grid is also turned into rectangles, of which just the solid ones are kept.
 */
#include "city/CitySolids.hpp"

#include <deque>

#include "city/CityPlan.hpp"
#include "city/CityPlanting.hpp"

namespace dz::content::city {

namespace {

constexpr int T = TilePixels;

// Every tile whose middle lies inside the ellipse round the rectangle's
// middle with the half-axes `rx` and `ry` (map pixels).
void fillEllipse(TileGrid<char>& grid, const TileRect& r, double rx, double ry)
{
    const double cx = (r.left + r.right + 1) * T / 2.0;
    const double cy = (r.top + r.bottom + 1) * T / 2.0;
    for (int y = r.top; y <= r.bottom; ++y) {
        for (int x = r.left; x <= r.right; ++x) {
            const double nx = ((x + 0.5) * T - cx) / rx;
            const double ny = ((y + 0.5) * T - cy) / ry;
            // Tested at the tile's middle, so corners stay open. For a pond of 4 x 4 tiles both
            // half-axes are 28 pixels: a corner tile lies 24 pixels off both ways and gives about
            // 1.47, outside, while its neighbour at 24 and 8 gives about 0.82, inside.
            if (nx * nx + ny * ny <= 1.0) {
                grid.set(x, y, 1);
            }
        }
    }
}

void fence(TileGrid<char>& grid, const TileRect& r)
{
    grid.fill({r.left, r.top, r.right, r.top}, 1);
    grid.fill({r.left, r.top, r.left, r.bottom}, 1);
    grid.fill({r.right, r.top, r.right, r.bottom}, 1);
    const auto gate = playgroundGate(r);
    // The sides were already filled down to the bottom row, so both gate tiles stay open just when
    // the playground is at least four tiles wide.
    grid.fill({r.left, r.bottom, gate.left - 1, r.bottom}, 1);
    grid.fill({gate.right + 1, r.bottom, r.right, r.bottom}, 1);
}

// Marks solid every open tile the player cannot walk to from the start.
void fillPockets(TileGrid<char>& grid)
{
    TileGrid<char> reached(grid.columns(), grid.rows(), 0);
    const auto start = plan().start;
    std::deque<TileXY> todo{start};
    reached.at(start.x, start.y) = 1;
    while (!todo.empty()) {
        const auto tile = todo.front();
        todo.pop_front();
        // Steps go to the four direct neighbours, so two solid tiles touching at a corner close
        // the way between them. Marking a tile when it is queued keeps it from being queued twice.
        for (const TileXY next : {TileXY{tile.x + 1, tile.y}, TileXY{tile.x - 1, tile.y}, TileXY{tile.x, tile.y + 1},
                 TileXY{tile.x, tile.y - 1}}) {
            if (grid.contains(next.x, next.y) && grid.at(next.x, next.y) == 0 && reached.at(next.x, next.y) == 0) {
                reached.at(next.x, next.y) = 1;
                todo.push_back(next);
            }
        }
    }
    for (int y = 0; y < grid.rows(); ++y) {
        for (int x = 0; x < grid.columns(); ++x) {
            if (reached.at(x, y) == 0) {
                grid.at(x, y) = 1;
            }
        }
    }
}

} // namespace

TileRect playgroundGate(const TileRect& playground)
{
    // Rounds down: columns 10 to 15 give a gate at 12 and 13.
    const int middle = (playground.left + playground.right) / 2;
    return {middle, playground.bottom, middle + 1, playground.bottom};
}

TileGrid<char> solidGround()
{
    TileGrid<char> grid(Columns, Rows, 0);
    for (const auto& building : plan().buildings) {
        grid.fill(building.rect, 1);
    }
    // The same water the picture paints: the pond's ellipse reaches to four
    // pixels from its rectangle's sides, the fountain's basin to four and eight.
    for (const auto& feature : plan().features) {
        const double halfWidth = feature.rect.width() * T / 2.0;
        const double halfHeight = feature.rect.height() * T / 2.0;
        switch (feature.kind) {
        case FeatureKind::Pond:
            fillEllipse(grid, feature.rect, halfWidth - 4, halfHeight - 4);
            break;
        case FeatureKind::Fountain:
            fillEllipse(grid, feature.rect, halfWidth - 4, halfHeight - 8);
            break;
        case FeatureKind::Playground:
            fence(grid, feature.rect);
            break;
        default:
            break;
        }
    }
    for (const auto& planting : plantings()) {
        grid.set(planting.tile.x, planting.tile.y, 1);
    }
    // Has to stay last, because an obstacle added later could cut off new pockets.
    fillPockets(grid);
    return grid;
}

std::vector<TileRect> solidAreas()
{
    std::vector<TileRect> result;
    for (const auto& [solid, rect] : coverWithRects(solidGround())) {
        if (solid != 0) {
            result.push_back(rect);
        }
    }
    return result;
}

} // namespace dz::content::city
