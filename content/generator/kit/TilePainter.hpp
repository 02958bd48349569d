#pragma once

#include <cstdint>
#include <vector>

#include "kit/Canvas.hpp"

namespace dz::content {

// Ground tiles of 16 x 16 pixels, the unit of every map. Each kind is painted
// with small per-tile variation drawn from the tile's own coordinates and the
// painter's seed, so a tile looks the same whatever order a map is painted in.
enum class Tile {
    Grass,
    DryGrass,
    Asphalt,
    Sidewalk,
    Sand,
    Dirt,
    Water,
    Boards,
    FloorTiles,
    Cobbles,
    Bricks, // red paving, Chinatown's squares
};

class TilePainter {
public:
    static constexpr int Size = 16;

    explicit TilePainter(std::uint64_t seed) : seed(seed) {}

    // Paints the tile at tile coordinates (column, row) of `canvas`.
    void paint(Canvas& canvas, int column, int row, Tile tile) const;
    // Paints whole tiles over a pixel area; partial tiles at its edges are
    // clipped to it, with the tile grid anchored to the canvas origin.
    void fillArea(Canvas& canvas, int x, int y, int width, int height, Tile tile) const;

    // Paints tiles inside a polygon only (lakes, lawns, shores).
    void fillPolygon(Canvas& canvas, const std::vector<Point>& corners, Tile tile) const;

private:
    void paintAt(Canvas& canvas, int x, int y, int column, int row, Tile tile) const;

    std::uint64_t seed;
};

} // namespace dz::content
