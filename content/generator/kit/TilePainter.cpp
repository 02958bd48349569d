/*
 * Paints ground textures from 16 x 16 tiles, each drawn by a small function for its kind. The
 * random numbers of a tile are seeded from the painter's seed, the kind and the tile's column and
 * row, so a tile looks the same whichever method paints it and in whatever order. Single tiles,
 * rectangles and polygons all end in the same tile painting, which keeps their textures aligned on
 * one grid.
 */
#include "kit/TilePainter.hpp"

#include <algorithm>

#include "kit/Random.hpp"

namespace dz::content {

namespace {

using Painter = void (*)(Canvas&, Random&);

void grass(Canvas& tile, Random& random)
{
    tile.fill(Ink::Grass);
    for (int i = 0; i < 10; ++i) {
        const int x = random.range(0, 15);
        // Rows start at 1 because the tip of the blade is set one row higher.
        const int y = random.range(1, 15);
        // A blade: a light tip over a dark root.
        tile.set(x, y - 1, Ink::Lime);
        tile.set(x, y, Ink::Forest);
    }
    if (random.chance(0.25)) {
        const int x = random.range(2, 13);
        const int y = random.range(2, 13);
        tile.set(x, y, random.chance(0.5) ? Ink::Lemon : Ink::White);
    }
}

void dryGrass(Canvas& tile, Random& random)
{
    tile.fill(Ink::Gold);
    for (int i = 0; i < 12; ++i) {
        const int x = random.range(0, 15);
        const int y = random.range(1, 15);
        tile.set(x, y - 1, Ink::Lemon);
        tile.set(x, y, random.chance(0.5) ? Ink::Olive : Ink::Tan);
    }
}

void asphalt(Canvas& tile, Random& random)
{
    tile.fill(Ink::Slate);
    for (int i = 0; i < 7; ++i) {
        tile.set(random.range(0, 15), random.range(0, 15), Ink::Stone);
    }
    if (random.chance(0.15)) {
        // The crack is four pixels long, so starting at 12 at the latest it ends at column 15.
        const int x = random.range(0, 12);
        const int y = random.range(0, 15);
        tile.hline(x, x + 3, y, Ink::Outline);
    }
}

void sidewalk(Canvas& tile, Random& random)
{
    tile.fill(Ink::Ash);
    // Two slabs per tile each way, seams dark on top and left, lit below.
    for (const int edge : {0, 8}) {
        tile.hline(0, 15, edge, Ink::Stone);
        tile.vline(edge, 0, 15, Ink::Stone);
        tile.hline(1, 15, edge + 1, Ink::Silver);
    }
    if (random.chance(0.3)) {
        tile.set(random.range(2, 14), random.range(2, 14), Ink::Stone);
    }
}

void sand(Canvas& tile, Random& random)
{
    tile.fill(Ink::Sand);
    for (int i = 0; i < 9; ++i) {
        tile.set(random.range(0, 15), random.range(0, 15), random.chance(0.7) ? Ink::Tan : Ink::Cream);
    }
}

void dirt(Canvas& tile, Random& random)
{
    tile.fill(Ink::Tan);
    for (int i = 0; i < 10; ++i) {
        tile.set(random.range(0, 15), random.range(0, 15), random.chance(0.6) ? Ink::Brown : Ink::Sand);
    }
}

void water(Canvas& tile, Random& random)
{
    tile.fill(Ink::Ocean);
    for (int i = 0; i < 3; ++i) {
        const int x = random.range(0, 11);
        const int y = random.range(1, 14);
        tile.hline(x, x + 3, y, Ink::Sky);
        tile.hline(x + 1, x + 2, y - 1, Ink::Ice);
    }
}

void boards(Canvas& tile, Random& random)
{
    tile.fill(Ink::Tan);
    // Each plank takes four rows, three of wood and one of seam: the plank at y = 4 has its joint
    // in rows 4 to 6 and its seam in row 7.
    for (const int y : {0, 4, 8, 12}) {
        tile.hline(0, 15, y + 3, Ink::Brown);
        const int joint = random.range(2, 13);
        tile.vline(joint, y, y + 2, Ink::Brown);
        tile.set(random.range(0, 15), y + 1, Ink::Sand);
    }
}

void floorTiles(Canvas& tile, Random&)
{
    tile.fill(Ink::Silver);
    // Two white quarters on the diagonal make a checkerboard that carries on across neighbouring
    // tiles. The darker lines come last so that they stay visible over the white.
    tile.rect(0, 0, 8, 8, Ink::White);
    tile.rect(8, 8, 8, 8, Ink::White);
    tile.hline(0, 15, 15, Ink::Ash);
    tile.vline(15, 0, 15, Ink::Ash);
}

void cobbles(Canvas& tile, Random& random)
{
    tile.fill(Ink::Stone);
    for (int y = 0; y < 16; y += 4) {
        const int shift = (y / 4) % 2 == 0 ? 0 : 3;
        // Odd rows are shifted by 3, half the spacing of 6. They start left of the tile, at -3, 3,
        // 9 and 15, so that part of a stone fills the left edge.
        for (int x = -shift; x < 16; x += 6) {
            const Ink stone = random.chance(0.3) ? Ink::Silver : Ink::Ash;
            tile.rect(x + 1, y + 1, 4, 2, stone);
            tile.hline(x + 1, x + 4, y + 3, Ink::Stone);
        }
    }
}

void bricks(Canvas& tile, Random& random)
{
    // Pavers in a herringbone-like running bond, a few weathered darker.
    tile.fill(Ink::Clay);
    for (int y = 0; y < 16; y += 4) {
        tile.hline(0, 15, y + 3, Ink::Maroon);
        // Joints stand at columns 0 and 8 in even courses and at 4 and 12 in odd ones, a pattern
        // that repeats from tile to tile.
        const int shift = (y / 4) % 2 == 0 ? 0 : 4;
        for (int x = shift; x < 16; x += 8) {
            tile.vline(x, y, y + 2, Ink::Maroon);
        }
        for (int x = 0; x < 16; ++x) {
            if (random.chance(0.04)) {
                tile.set(x, y + 1, Ink::Peach);
            }
        }
    }
    tile.set(random.range(0, 15), random.range(0, 15), Ink::Maroon);
}

Painter painterFor(Tile kind)
{
    switch (kind) {
    case Tile::Grass:
        return grass;
    case Tile::DryGrass:
        return dryGrass;
    case Tile::Asphalt:
        return asphalt;
    case Tile::Sidewalk:
        return sidewalk;
    case Tile::Sand:
        return sand;
    case Tile::Dirt:
        return dirt;
    case Tile::Water:
        return water;
    case Tile::Boards:
        return boards;
    case Tile::FloorTiles:
        return floorTiles;
    case Tile::Cobbles:
        return cobbles;
    case Tile::Bricks:
        return bricks;
    }
    // Reached only for a value outside the listed kinds; a new kind needs its own case or it is
    // painted as grass.
    return grass;
}

} // namespace

void TilePainter::paintAt(Canvas& canvas, int x, int y, int column, int row, Tile kind) const
{
    // Painting on a separate tile lets the painters count from 0 to 15 and keeps them off
    // neighbouring tiles.
    Canvas tile(Size, Size);
    // The kind is part of the seed, so two kinds at the same place do not share a pattern. Column
    // and row are passed apart from x and y because fillArea paints tiles at shifted positions.
    Random random(hashCoordinates(seed + static_cast<std::uint64_t>(kind), column, row));
    painterFor(kind)(tile, random);
    canvas.blit(tile, x, y);
}

void TilePainter::paint(Canvas& canvas, int column, int row, Tile kind) const
{
    paintAt(canvas, column * Size, row * Size, column, row, kind);
}

void TilePainter::fillArea(Canvas& canvas, int x, int y, int width, int height, Tile kind) const
{
    if (width <= 0 || height <= 0) {
        return;
    }
    // Paint into a scratch canvas clipped to the area, then copy it over.
    Canvas area(width, height);
    // Rounds down for negative positions too, where plain division rounds towards zero: x = -5
    // gives -(20 / 16) = -1, while -5 / 16 would give 0 and leave the first five pixels unpainted.
    const int firstColumn = x >= 0 ? x / Size : -((-x + Size - 1) / Size);
    const int firstRow = y >= 0 ? y / Size : -((-y + Size - 1) / Size);
    for (int row = firstRow; row * Size < y + height; ++row) {
        for (int column = firstColumn; column * Size < x + width; ++column) {
            // Tiles keep their place on the canvas grid whatever the area's corner, so adjoining
            // areas match. With x = 10 and width 20, columns 0 and 1 are painted at -10 and 6.
            paintAt(area, column * Size - x, row * Size - y, column, row, kind);
        }
    }
    canvas.blit(area, x, y);
}

void TilePainter::fillPolygon(Canvas& canvas, const std::vector<Point>& corners, Tile kind) const
{
    Canvas mask(canvas.width(), canvas.height());
    // The ink only marks the inside; any other than Clear would do, since the loop below tests for
    // nothing else.
    mask.polygon(corners, Ink::Outline);
    Canvas texture(canvas.width(), canvas.height());
    // The texture covers the whole canvas from its origin, so it lines up with tiles laid by paint
    // and fillArea. The cost therefore depends on the canvas size, not on the polygon.
    fillArea(texture, 0, 0, canvas.width(), canvas.height(), kind);
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (mask.at(x, y) != Ink::Clear) {
                canvas.set(x, y, texture.at(x, y));
            }
        }
    }
}

} // namespace dz::content
