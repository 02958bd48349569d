#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/Canvas.hpp"
#include "kit/Random.hpp"
#include "kit/TileGrid.hpp"
#include "kit/TilePainter.hpp"

namespace dz::content::areas {

// Pieces the ten area pictures are furnished from. Pictures are painted at
// one canvas pixel per map pixel (16 per tile) and shown twice as large.
// Every piece is a small sprite, outlined and stamped with its shadow to the
// lower right, so the rooms look like the city's streets.
constexpr int T = TilePainter::Size;

// Rooms are 40 x 22.5 tiles: exactly the window's shape, shown at whatever
// size fills it. Outdoor areas are larger and scroll.
constexpr int RoomColumns = 40;
constexpr int RoomRows = 22;
constexpr int RoomHeight = 360;
// Every room's way out: a mat at the bottom in the middle.
constexpr int ExitColumn = RoomColumns / 2 - 1;
constexpr int ExitRow = RoomRows - 2;

Ink dark(Ink ink);
Ink light(Ink ink);

// Outlines `sprite` and stamps it with its top-left corner at (x, y), its
// shadow `drop` pixels to the lower right.
void put(Canvas& canvas, const Canvas& sprite, int x, int y, int drop = 2);

namespace piece {

// Furniture seen from the front and a little above, sizes in pixels.
Canvas table(int width, int height, Ink top);
Canvas roundTable(int radius, Ink cloth, Ink rim);
Canvas chair(Ink seat);
Canvas bed(Ink blanket, Ink pillow = Ink::White);
Canvas sofa(int width, Ink cover);
Canvas armchair(Ink cover);
Canvas bookshelf(int width, int height, std::uint64_t seed);
Canvas pottedPlant(int size, std::uint64_t seed);
Canvas desk(int width, bool computer);
Canvas locker(Ink door);
Canvas crate(int size);
Canvas lamp(Ink shade);
Canvas cabinet(int width, int height, Ink body);
Canvas waterCooler();
Canvas bench(int width, Ink wood);

} // namespace piece

// An area's picture and the tiles of it the player cannot walk into
// (walls, counters, furniture, water, the feet of trees and huts).
struct Picture {
    Canvas canvas;
    std::vector<TileRect> blocked;
};

// The tiles whose middles lie inside the pixel rectangle (x, y, w, h), or
// nothing when the rectangle holds no tile's middle.
std::optional<TileRect> tilesUnder(int x, int y, int w, int h);

// A room seen from above: floor tiles, a back wall three tiles tall, dark
// side and front walls, and the exit mat in the middle of the front wall.
class Room {
public:
    Room(Tile floor, Ink wall, std::uint64_t seed);

    Canvas& canvas() { return c; }
    Picture take() { return {std::move(c), std::move(blocked)}; }
    Random& rng() { return random; }

    // Things on the back wall (x in tiles, y in pixels from the top).
    void wallWindow(int x, int width = 3, Ink glass = Ink::Sky);
    void picture(int x, Ink a, Ink b, int width = 2);
    void wallClock(int x);
    void wallSign(int x, const std::string& text, Ink board, Ink letters, int y = 14);
    void poster(int x, int y, int width, int height, Ink paper, Ink print);

    // Floor covers and furniture, in tiles.
    void rug(int x, int y, int w, int h, Ink ink, Ink border);
    void counter(int x, int y, int w, Ink top, Ink front);
    void sign(int x, int y, const std::string& text, Ink board, Ink letters);

    // Anything standing on the floor, placed by its top-left pixel; the
    // lower half of it (where it stands) blocks the way.
    void place(const Canvas& sprite, int x, int y);
    // Something drawn on its own that the player cannot walk through.
    void block(const TileRect& tiles) { blocked.push_back(tiles); }

private:
    void exitMat();

    Canvas c;
    std::vector<TileRect> blocked;
    TilePainter tiles;
    Random random;
};

// A landscape larger than the window. Things that stand up (trees, huts,
// cabins) are queued with the row of their foot and painted from the back to
// the front, so nearer things cover farther ones.
class Outdoors {
public:
    Outdoors(int columns, int rows, Tile ground, std::uint64_t seed);

    Canvas& canvas() { return c; }
    TilePainter& painter() { return tiles; }
    Random& rng() { return random; }
    void add(int foot, std::function<void(Canvas&)> draw) { standing.push_back({foot, std::move(draw)}); }
    // A sprite standing with its feet at (footX, footY), in pixels.
    void stand(const Canvas& sprite, int footX, int footY);
    // Scatters a few darker and lighter tufts over an area of tiles.
    void tufts(int x, int y, int w, int h, Ink a, Ink b, int count);
    // A sign post with an arrow, where a door of the area is.
    void wayOut(int x, int y, const std::string& text);
    // A soft shore: water tiles in a polygon ringed with a band of `rim`.
    void pond(const std::vector<Point>& corners, Ink rim);

    Picture finish();
    // Tiles the player cannot walk into beyond what stand() and pond() block.
    void block(const TileRect& tiles) { blocked.push_back(tiles); }

private:
    void blockWater(const std::vector<Point>& corners);

    Canvas c;
    std::vector<TileRect> blocked;
    TilePainter tiles;
    Random random;
    std::vector<std::pair<int, std::function<void(Canvas&)>>> standing;
};

} // namespace dz::content::areas
