/*
 * Paints the pictures of the enterable areas and writes the map file that goes with each one.
 * makeAreas() holds the descriptions and painters() the drawing functions, tied together by the
 * scene name, so an entry in one needs its match in the other. Indoor scenes go through Room,
 * which paints straight onto its canvas in call order. Outdoor scenes go through Outdoors, which
 * paints the ground at once but holds back standing things until finish() sorts them by depth.
 * Door tiles are given in makeAreas() and painted separately by hand, so both places have to be
 * moved together. addAreas() registers a picture and a text for each area.
 */
#include "Areas.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Families.hpp"
#include "PixelArt.hpp"
#include "PixelFont.hpp"
#include "Random.hpp"
#include "SceneKit.hpp"
#include "SheetBuilder.hpp"
#include "TilePainter.hpp"
#include "Vehicles.hpp"

namespace dz::content::areas {

namespace {

// Side of a tile in pixels. Most kit methods take tile coordinates and multiply by this; raw
// canvas calls take pixels.
constexpr int T = 16;
// Rooms are 40 x 22.5 tiles: exactly the window's shape, shown at whatever
// size fills it. Outdoor areas are larger and scroll.
constexpr int RoomColumns = 40;
// Whole rows only: 22 * 16 = 352, so the picture's last 8 pixels belong to no tile row. The front
// wall is painted in exactly that strip.
constexpr int RoomRows = 22;
constexpr int RoomHeight = 360;

Ink dark(Ink ink)
{
    return Palette::darker(ink);
}

Ink light(Ink ink)
{
    return Palette::lighter(ink);
}

// Builds a door two tiles wide and two high with its top left tile at x, y. That is the same
// square wayOut() paints, so an outdoor sign and its door should be given the same numbers. what
// is just the wording of the prompt; scene decides where the door leads.
Door exitTo(const std::string& scene, const std::string& name, int x, int y, const std::string& what = "the city")
{
    return {name, "Press SPACE to go back to " + what + ".", scene, {x, y, x + 1, y + 1}};
}

// Comes to tiles 19, 20 to 20, 21, the square where Room::exitMat() paints the mat. Both derive it
// from RoomColumns and RoomRows, so a change to one formula has to be made in the other.
Door roomExit()
{
    return exitTo("Zarvello", "Exit", RoomColumns / 2 - 1, RoomRows - 2);
}

// --- room kit -------------------------------------------------------------------

class Room {
public:
    // Builds an empty room: floor everywhere, then walls over it, then the exit. There is no depth
    // sorting here, so whatever a scene draws later covers what it drew earlier. The back wall
    // takes the top three tile rows, pixels 0 to 47, and furniture that stands on the floor starts
    // at row 3 or below.
    Room(Tile floor, Ink wall, std::uint64_t seed)
        : c(RoomColumns * T, RoomHeight)
        , tiles(seed)
        , wallInk(wall)
    {
        tiles.fillArea(c, 0, 0, c.width(), c.height(), floor);
        // The back wall with a trim on top and a skirting board.
        c.rect(0, 0, c.width(), 3 * T, wall);
        c.rect(0, 0, c.width(), 6, dark(dark(wall)));
        c.hline(0, c.width() - 1, 6, light(wall));
        c.rect(0, 3 * T - 4, c.width(), 4, dark(wall));
        c.hline(0, c.width() - 1, 3 * T, Ink::Outline);
        // Side walls and the front wall seen as dark edges.
        c.rect(0, 0, 6, c.height(), dark(dark(wall)));
        c.rect(c.width() - 6, 0, 6, c.height(), dark(dark(wall)));
        c.rect(0, c.height() - 8, c.width(), 8, dark(dark(wall)));
        // Has to come after the front wall, because the doorway is painted over that wall's dark
        // strip and would vanish under it otherwise.
        exitMat();
    }

    // Direct access for details the kit has no method for. These strokes mix with the kit calls in
    // plain call order.
    Canvas& canvas() { return c; }
    // Hands the picture over by moving it out, so this is the last call on a room; nothing should
    // be drawn through it afterwards.
    Canvas take() { return std::move(c); }

    void exitMat()
    {
        const int x = (RoomColumns / 2 - 1) * T;
        const int y = (RoomRows - 2) * T;
        // Starts 4 pixels left of the door's two tiles and is 40 wide, so the opening is a little
        // broader than the mat in front of it.
        c.rect(x - 4, c.height() - 8, 2 * T + 8, 8, Ink::Slate); // the doorway
        c.rect(x + 2, y + 6, 2 * T - 4, T + 4, Ink::Brown);
        c.frame(x + 1, y + 5, 2 * T - 2, T + 6, Ink::Umber);
        PixelFont::drawCentred(c, "EXIT", x + T, y + 12, Ink::Sand);
    }

    // Position and size are in tiles. The border colour fills the whole area first and the inner
    // colour leaves 3 pixels of it showing; the dots along the upper and lower edge are a fringe
    // every 6 pixels. Lay rugs before the furniture that stands on them.
    void rug(int x, int y, int w, int h, Ink ink, Ink border)
    {
        c.rect(x * T, y * T, w * T, h * T, border);
        c.rect(x * T + 3, y * T + 3, w * T - 6, h * T - 6, ink);
        for (int i = x * T + 6; i < (x + w) * T - 6; i += 6) {
            c.set(i, y * T + 6, border);
            c.set(i, (y + h) * T - 7, border);
        }
    }

    void wallWindow(int x, int width = 3)
    {
        // The pane is 14 pixels high and starts at 10, which keeps it below the 6 pixel trim and
        // well above the skirting board at 44.
        kit::window(c, x * T, 10, width * T - 4, 2 * T - 18, Ink::Sky, Ink::White);
        c.hline(x * T + 2, x * T + width * T - 8, 14, Ink::Ice);
    }

    void picture(int x, Ink a, Ink b)
    {
        c.rect(x * T, 12, 2 * T - 4, T, Ink::Gold);
        c.rect(x * T + 2, 14, 2 * T - 8, T - 4, a);
        c.disc(x * T + 12, 20, 4, b);
        c.frame(x * T - 1, 11, 2 * T - 2, T + 2, Ink::Outline);
    }

    void table(int x, int y, int w, int h, Ink top = Ink::Tan)
    {
        // The table is inset 2 pixels from its tiles on each side, and its lowest 4 pixels become
        // the front edge. A 4 by 2 table is thus 60 x 28: 24 rows of top and 4 of front. With h =
        // 1 there are still 8 rows of top left.
        const int px = x * T + 2;
        const int py = y * T + 2;
        const int pw = w * T - 4;
        const int ph = h * T - 4;
        // Drawn first and shifted by 3, so that the table and its outline leave just a thin strip
        // of it visible to the right and below.
        c.rect(px + 3, py + 3, pw, ph, Ink::Outline); // shadow
        c.rect(px, py, pw, ph - 4, top);
        c.rect(px, py + ph - 4, pw, 4, dark(top));
        c.hline(px, px + pw - 1, py, light(top));
        c.frame(px - 1, py - 1, pw + 2, ph + 2, Ink::Outline);
    }

    void chair(int x, int y, Ink ink = Ink::Brown)
    {
        // A chair seen from above and in front: back rest, seat, legs.
        Canvas chair = pixelArt({
            ".KKKKKKKKKK.",
            "KbbbbbbbbbbK",
            "KbttttttttbK",
            "KKKKKKKKKKKK",
            "KttttttttttK",
            "KssssssssssK",
            "KttttttttttK",
            "KbbbbbbbbbbK",
            "KKKKKKKKKKKK",
            ".Kb......bK.",
            ".Kb......bK.",
            ".KK......KK.",
        });
        // The art is drawn in brown, and another ink recolours the seat alone: rows 4 to 7,
        // columns 1 to 10, with row 5 lighter. The outline round the seat, the back rest and the
        // legs keep the colours of the art.
        if (ink != Ink::Brown) {
            for (int py = 4; py < 8; ++py) {
                for (int px = 1; px < 11; ++px) {
                    chair.set(px, py, py == 5 ? Palette::lighter(ink) : ink);
                }
            }
        }
        c.stamp(chair, x * T + 2, y * T + 2, 1, 1);
    }

    void plant(int x, int y)
    {
        // The bush's seed comes from its tile, so a plant keeps its shape from run to run while
        // two places differ: 2, 17 gives 79 and 37, 17 gives 1164. The pot is painted afterwards
        // to hide the foot of the bush.
        kit::place(c, kit::bush(14, static_cast<std::uint64_t>(x * 31 + y)), x * T + 8, y * T + 8);
        c.rect(x * T + 3, y * T + 8, 10, 7, Ink::Clay);
        c.frame(x * T + 2, y * T + 7, 12, 9, Ink::Outline);
        c.hline(x * T + 3, x * T + 12, y * T + 8, Ink::Peach);
    }

    void counter(int x, int y, int w, Ink top, Ink front)
    {
        // A counter is 26 pixels high whatever its width: 6 of worktop and 20 of front, so it
        // reaches 10 pixels into the tile row below the one it is placed on.
        c.rect(x * T, y * T, w * T, 6, top);
        c.hline(x * T, (x + w) * T - 1, y * T, light(top));
        c.rect(x * T, y * T + 6, w * T, T + 4, front);
        c.hline(x * T, (x + w) * T - 1, y * T + 6, dark(top));
        c.frame(x * T - 1, y * T - 1, w * T + 2, T + 12, Ink::Outline);
        // Begins one row under the outline: with y = 5 the front ends at 105, the outline is at
        // 106 and the shade covers 107 to 109.
        c.shade(x * T, (y + 1) * T + 11, w * T + 3, 3);
    }

    void shelf(int x, int y, int w, std::uint64_t seed)
    {
        // A generator of its own, so the books on a shelf depend on the shelf's seed and not on
        // what else the room contains.
        Random random(seed);
        c.rect(x * T, y * T, w * T, 2 * T, Ink::Brown);
        c.frame(x * T - 1, y * T - 1, w * T + 2, 2 * T + 2, Ink::Outline);
        for (int row = 0; row < 3; ++row) {
            // Three boards 10 pixels apart fit the 32 pixels of height: for a shelf at y they lie
            // at 10, 20 and 30 pixels from its top.
            const int sy = y * T + 2 + row * 10;
            c.hline(x * T, (x + w) * T - 1, sy + 8, Ink::Umber);
            for (int i = x * T + 2; i < (x + w) * T - 3; i += 3) {
                static constexpr Ink Spines[] = {Ink::Red, Ink::Ocean, Ink::Gold, Ink::Forest, Ink::Cream, Ink::Plum};
                // The random offset of 1 to 3 makes the row of books uneven. The upper bound 5 is
                // the last index of Spines and has to follow if inks are added or removed.
                c.rect(i, sy + random.range(1, 3), 2, 6, Spines[random.range(0, 5)]);
            }
        }
    }

    void bed(int x, int y, Ink blanket)
    {
        // Takes two by three tiles, less 2 pixels on each side, which gives 28 x 44. The pillow
        // lies at the top, and the blanket runs from row 14 to row 41, leaving 2 pixels of the bed
        // frame below it.
        const int px = x * T + 2;
        const int py = y * T + 2;
        c.rect(px + 3, py + 3, 2 * T - 4, 3 * T - 4, Ink::Outline);
        c.rect(px, py, 2 * T - 4, 3 * T - 4, Ink::Brown);
        c.rect(px + 2, py + 2, 2 * T - 8, 10, Ink::White);
        c.rect(px + 2, py + 14, 2 * T - 8, 3 * T - 20, blanket);
        c.hline(px + 2, px + 2 * T - 7, py + 14, light(blanket));
        c.frame(px - 1, py - 1, 2 * T - 2, 3 * T - 2, Ink::Outline);
    }

    void person(int x, int y, Ink shirt, Ink hair)
    {
        kit::Outfit outfit;
        outfit.shirt = shirt;
        outfit.hair = hair;
        outfit.trousers = Ink::Slate;
        kit::place(c, kit::person(outfit, kit::Pose::Stand), x * T + 8, y * T + 14);
    }

    void sign(int x, int y, const std::string& text, Ink board, Ink letters)
    {
        // The units are mixed: x counts tiles but y is already in pixels, so that a board can sit
        // on the front of a counter, as in 5 * T + 10 for the reception.
        kit::sign(c, x * T, y, text, board, letters, 2);
    }

private:
    Canvas c;
    TilePainter tiles;
    Ink wallInk;
};

// --- the rooms ---------------------------------------------------------------------

Canvas euclidHouse()
{
    Room room(Tile::Boards, Ink::Peach, 0xE0C1);
    auto& c = room.canvas();
    room.wallWindow(4);
    room.wallWindow(30);
    room.picture(14, Ink::Sky, Ink::Lemon);
    room.picture(22, Ink::Grass, Ink::Red);
    // Laid before the sofa and the low table, which both stand inside its columns 12 to 25 and
    // would be covered by it otherwise.
    room.rug(12, 8, 14, 7, Ink::Rose, Ink::Maroon);
    // Bedroom corner, living room, kitchen.
    room.bed(2, 4, Ink::Ocean);
    room.shelf(6, 3, 3, 11);
    room.counter(30, 4, 8, Ink::Silver, Ink::Cream);
    c.rect(31 * T, 4 * T + 1, 10, 4, Ink::Ash); // a sink
    c.disc(35 * T, 4 * T + 3, 3, Ink::Stone); // a hob
    // The sofa faces the television.
    c.rect(15 * T, 4 * T, 8 * T, T, Ink::Outline);
    c.rect(15 * T + 1, 4 * T + 1, 8 * T - 2, T - 4, Ink::Slate);
    c.rect(17 * T, 4 * T + 3, 4 * T, T - 8, Ink::Sky);
    c.set(17 * T + 4, 4 * T + 5, Ink::White);
    c.rect(14 * T, 12 * T, 10 * T, 2 * T, Ink::Outline);
    c.rect(14 * T + 1, 12 * T + 1, 10 * T - 2, 2 * T - 6, Ink::Teal);
    c.rect(14 * T + 1, 12 * T + 2 * T - 6, 10 * T - 2, 4, Ink::Pine);
    room.table(17, 9, 4, 2, Ink::Tan);
    room.table(31, 9, 4, 3, Ink::Sand);
    // The table fills columns 31 to 34, so these are the tiles directly left and right of it.
    for (const int x : {30, 35}) {
        room.chair(x, 10);
    }
    room.plant(2, 17);
    room.plant(37, 17);
    // A cat bed by the window, cat not included (it is somewhere judging you).
    c.ellipse(7 * T, 16 * T, 14, 8, Ink::Outline);
    c.ellipse(7 * T, 16 * T, 13, 7, Ink::Red);
    c.ellipse(7 * T, 16 * T, 9, 4, Ink::Cream);
    return room.take();
}

Canvas hospital()
{
    Room room(Tile::FloorTiles, Ink::Ice, 0x4051);
    auto& c = room.canvas();
    room.wallWindow(3);
    room.wallWindow(33);
    // A red cross on the wall over the reception.
    c.rect(19 * T, 8, 2 * T, 2 * T - 8, Ink::White);
    // Both bars are centred on the white panel, which spans rows 8 to 31. The upright runs from 12
    // to 27, and the cross bar below works out as 8 + 12 - 4 = 16 to 23, so the middle of each is
    // at 20.
    c.rect(19 * T + 12, 12, 8, 2 * T - 16, Ink::Red);
    c.rect(19 * T + 4, 8 + (2 * T - 8) / 2 - 4, 2 * T - 8, 8, Ink::Red);
    room.counter(15, 5, 10, Ink::White, Ink::Teal);
    room.sign(20, 5 * T + 10, "RECEPTION", Ink::Teal, Ink::White);
    // Beds with curtains on the left, waiting chairs on the right.
    for (int i = 0; i < 3; ++i) {
        // Beds are two tiles wide and four apart, at columns 2, 6 and 10, which leaves two free
        // columns between neighbours for the curtain.
        const int x = 2 + i * 4;
        room.bed(x, 10, i == 1 ? Ink::Sky : Ink::Ice);
        c.rect(x * T - 4, 9 * T, 2, 4 * T, Ink::Ash);
        // Hides the upper three tiles of the grey pole just drawn, so the pole shows only in the
        // last tile below the cloth. The darker line after it is a fold; vline takes a start and
        // an end row, not a length.
        c.rect(x * T - 6, 9 * T, 6, 3 * T, Ink::Lime);
        c.vline(x * T - 4, 9 * T, 12 * T, Ink::Grass);
    }
    for (int i = 0; i < 5; ++i) {
        room.chair(27 + i * 2, 11, Ink::Sky);
        room.chair(27 + i * 2, 14, Ink::Sky);
    }
    room.plant(25, 4);
    room.plant(37, 17);
    room.plant(2, 17);
    return room.take();
}

Canvas courthouse()
{
    Room room(Tile::Boards, Ink::Cream, 0xC0C1);
    auto& c = room.canvas();
    // The judge's bench, raised, with flags either side.
    c.rect(13 * T, 3 * T + 2, 14 * T, 3 * T, Ink::Outline);
    c.rect(13 * T + 2, 3 * T + 4, 14 * T - 4, 10, Ink::Tan);
    c.rect(13 * T + 2, 3 * T + 14, 14 * T - 4, 2 * T - 14, Ink::Brown);
    // Carved panels 16 wide with gaps of 8. Starting at 224, the step of 24 gives eight of them,
    // the last ending at 407, inside the bench. The word is written after them so that it stays
    // readable.
    for (int x = 14 * T; x < 26 * T; x += 24) {
        c.rect(x, 4 * T + 2, 16, 2 * T - 14, Ink::Umber);
    }
    PixelFont::drawCentred(c, "ORDER", 20 * T, 4 * T + 6, Ink::Gold);
    for (const int x : {10, 29}) {
        c.vline(x * T, 6, 6 * T, Ink::Gold);
        c.rect(x * T + 1, 8, 20, 14, Ink::Ocean);
        c.rect(x * T + 1, 14, 20, 3, Ink::White);
        c.set(x * T + 4, 10, Ink::White);
    }
    // Scales of justice on the wall.
    c.vline(20 * T, 6, 26, Ink::Gold);
    c.hline(20 * T - 14, 20 * T + 14, 12, Ink::Gold);
    // The pans hang at different heights, 20 and 18, so the scales are slightly tipped.
    c.ellipse(20 * T - 14, 20, 5, 2, Ink::Gold);
    c.ellipse(20 * T + 14, 18, 5, 2, Ink::Gold);
    // A red carpet to the bench, benches either side.
    c.rect(18 * T, 7 * T, 4 * T, 14 * T, Ink::Maroon);
    c.rect(18 * T + 3, 7 * T, 4 * T - 6, 14 * T, Ink::Red);
    for (int row = 0; row < 4; ++row) {
        // Rows 9, 12, 15 and 18. The benches end at column 15 and start again at 24, which keeps
        // the carpet in columns 18 to 21 clear.
        const int y = 9 + row * 3;
        room.table(4, y, 12, 1, Ink::Brown);
        room.table(24, y, 12, 1, Ink::Brown);
    }
    room.table(5, 5, 4, 2, Ink::Tan); // the clerk's desk
    room.table(31, 5, 4, 2, Ink::Tan);
    room.plant(2, 17);
    room.plant(37, 17);
    return room.take();
}

Canvas policeStation()
{
    Room room(Tile::FloorTiles, Ink::Sky, 0x9011);
    auto& c = room.canvas();
    room.wallWindow(2);
    // The front desk, a notice board, desks with computers, and the cells.
    room.counter(13, 6, 12, Ink::Ash, Ink::Ocean);
    room.sign(19, 6 * T + 10, "FRONT DESK", Ink::Ocean, Ink::White);
    c.rect(10 * T, 8, 7 * T, 2 * T - 8, Ink::Tan);
    c.frame(10 * T - 1, 7, 7 * T + 2, 2 * T - 6, Ink::Outline);
    PixelFont::draw(c, "WANTED", 10 * T + 4, 10, Ink::Maroon);
    for (int i = 0; i < 5; ++i) {
        // Five posters 14 wide at steps of 21: the last one covers pixels 88 to 101 of a board
        // that is 112 wide. The head is a disc placed 7 pixels in, at the middle of its poster.
        c.rect(10 * T + 4 + i * 21, 19, 14, 10, Ink::Cream);
        c.disc(10 * T + 11 + i * 21, 23, 2, Ink::Brown);
    }
    for (int i = 0; i < 3; ++i) {
        const int x = 3 + i * 6;
        room.table(x, 12, 4, 2, Ink::Silver);
        // A screen is 10 x 6 inside a 12 x 8 case, which leaves a rim of one pixel all round.
        c.rect(x * T + 14, 12 * T + 3, 12, 8, Ink::Night);
        c.rect(x * T + 15, 12 * T + 4, 10, 6, Ink::Teal);
        room.chair(x + 1, 14);
    }
    // Cells with bars.
    c.rect(29 * T, 3 * T, 10 * T, 10 * T, Ink::Ash);
    // The bars go over the grey floor every 5 pixels. The heavier line at column 34 comes last and
    // splits the block into two cells, each five tiles wide.
    for (int x = 29 * T; x < 39 * T; x += 5) {
        c.vline(x, 3 * T, 13 * T, Ink::Slate);
    }
    c.hline(29 * T, 39 * T, 8 * T, Ink::Slate);
    c.rect(29 * T, 13 * T, 10 * T, 2, Ink::Outline);
    c.vline(34 * T, 3 * T, 13 * T, Ink::Outline);
    // The coffee machine, the officers' true boss.
    c.rect(26 * T, 3 * T + 4, T, 2 * T, Ink::Slate);
    c.rect(26 * T + 3, 3 * T + 10, 10, 6, Ink::Night);
    c.set(26 * T + 8, 3 * T + 12, Ink::Red);
    room.plant(2, 17);
    room.plant(37, 17);
    return room.take();
}

Canvas fireStation()
{
    Room room(Tile::Sidewalk, Ink::Red, 0xF1E5);
    auto& c = room.canvas();
    // The engine, parked nose down, and the big doors behind it.
    for (const int x : {4, 26}) {
        // Starts at 4 and is 40 high, so the door ends where the skirting board begins. The slats
        // below follow every 4 pixels within it.
        c.rect(x * T, 4, 10 * T, 3 * T - 8, Ink::Silver);
        for (int y = 8; y < 3 * T - 4; y += 4) {
            c.hline(x * T, x * T + 10 * T - 1, y, Ink::Ash);
        }
    }
    // Painted on a canvas of its own with 2 free pixels at each side, so that outlined() works
    // from the engine's shape and not from the room around it.
    Canvas engine(64, 150);
    engine.rect(2, 0, 60, 150, Ink::Red);
    engine.rect(2, 0, 60, 26, Ink::Maroon);
    engine.rect(8, 4, 48, 14, Ink::Sky);
    engine.rect(6, 36, 52, 100, Ink::Red);
    engine.rect(28, 30, 8, 110, Ink::Silver); // the ladder
    for (int y = 34; y < 140; y += 6) {
        // The rungs stick out 2 pixels on both sides of the ladder, which covers columns 28 to 35.
        engine.hline(26, 37, y, Ink::Ash);
    }
    engine.rect(4, 140, 56, 8, Ink::Silver);
    engine.rect(6, 26, 12, 4, Ink::Lemon);
    engine.rect(46, 26, 12, 4, Ink::Lemon);
    c.stamp(engine.outlined(), 5 * T, 4 * T, 4, 4);
    // Lockers with helmets, the pole, a dalmatian's bowl.
    for (int i = 0; i < 6; ++i) {
        const int x = 24 + i * 2;
        // Six lockers two tiles wide, columns 24 to 35. Each is 2 pixels narrower than its space,
        // and its helmet sits on top, gold on even ones and red on odd ones.
        c.rect(x * T, 4 * T, 2 * T - 2, 3 * T, Ink::Ash);
        c.frame(x * T - 1, 4 * T - 1, 2 * T, 3 * T + 2, Ink::Outline);
        c.hline(x * T + 2, x * T + 2 * T - 5, 4 * T + 8, Ink::Stone);
        c.ellipse(x * T + 15, 3 * T + 10, 7, 4, i % 2 == 0 ? Ink::Gold : Ink::Red);
    }
    c.disc(20 * T, 9 * T, 10, Ink::Stone);
    c.disc(20 * T, 9 * T, 7, Ink::Outline);
    // Drawn after the hole in the floor, so the pole is seen to end in the middle of it. The white
    // second column is its shine.
    c.vline(20 * T, 3 * T, 9 * T, Ink::Silver);
    c.vline(20 * T + 1, 3 * T, 9 * T, Ink::White);
    c.ellipse(30 * T, 15 * T, 8, 4, Ink::Red);
    c.ellipse(30 * T, 15 * T, 5, 2, Ink::Sand);
    PixelFont::draw(c, "SPOT", 30 * T - 8, 15 * T + 6, Ink::Outline);
    room.plant(37, 17);
    return room.take();
}

Canvas chineseRestaurant()
{
    Room room(Tile::Boards, Ink::Maroon, 0xD1AA);
    auto& c = room.canvas();
    room.rug(3, 7, 34, 11, Ink::Red, Ink::Gold);
    // A golden dragon painted along the back wall.
    for (int x = 6 * T; x < 34 * T; ++x) {
        // The body is drawn one column at a time along a sine wave. The cast drops the fraction,
        // so y stays within 15 to 25 and the six pixel body remains on the wall. One wave is about
        // 113 pixels long, which makes nearly four over the 448 pixels.
        const int y = 20 + static_cast<int>(6.0 * std::sin(x / 18.0));
        c.rect(x, y, 1, 6, Ink::Gold);
        // Each column whose x divides by nine gets a pixel above the body, as spines along the
        // back.
        if (x % 9 == 0) {
            c.set(x, y - 1, Ink::Lemon);
        }
    }
    c.disc(34 * T + 4, 22, 7, Ink::Gold);
    c.set(34 * T + 7, 20, Ink::Red);
    // Round tables with chairs, lanterns hanging over them.
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 4; ++column) {
            const int x = 6 + column * 8;
            const int y = 9 + row * 5;
            room.chair(x - 1, y);
            room.chair(x + 2, y);
            // The centre is the middle of the two tiles x and x + 1. With radius 14 the table
            // stays inside them, clear of the chairs at x - 1 and x + 2.
            c.disc(x * T + 16, y * T + 8, 14, Ink::Outline);
            c.disc(x * T + 16, y * T + 8, 13, Ink::White);
            c.disc(x * T + 16, y * T + 8, 6, Ink::Cream);
            c.set(x * T + 14, y * T + 6, Ink::Red);
        }
    }
    room.counter(27, 4, 11, Ink::Gold, Ink::Maroon);
    // The aquarium by the door.
    c.rect(3 * T, 4 * T, 6 * T, 2 * T, Ink::Outline);
    c.rect(3 * T + 2, 4 * T + 2, 6 * T - 4, 2 * T - 4, Ink::Sky);
    c.rect(3 * T + 2, 4 * T + 2, 6 * T - 4, 4, Ink::Ice);
    c.rect(4 * T, 5 * T, 5, 3, Ink::Orange);
    c.rect(6 * T, 5 * T + 6, 5, 3, Ink::Gold);
    for (int x = 4 * T; x < 36 * T; x += 5 * T) {
        // Seven lanterns, from pixel 64 to 544 at steps of five tiles. A string of five pixels
        // hangs from the foot of the wall and the lantern follows directly under it.
        c.vline(x, 3 * T, 3 * T + 4, Ink::Outline);
        c.rect(x - 3, 3 * T + 5, 7, 9, Ink::Red);
        c.hline(x - 3, x + 3, 3 * T + 5, Ink::Gold);
        c.hline(x - 3, x + 3, 3 * T + 13, Ink::Gold);
    }
    room.plant(2, 17);
    room.plant(37, 17);
    return room.take();
}

// --- outdoors ------------------------------------------------------------------

class Outdoors {
public:
    // The picture of an open area in two layers. The ground goes straight onto the canvas;
    // anything tall is queued with add() and drawn by finish(). The size is in tiles, so 64 x 40
    // becomes 1024 x 640 pixels, and it should equal the columns and rows given in makeAreas(),
    // since the map's zones cover that many tiles.
    Outdoors(int columns, int rows, Tile ground, std::uint64_t seed)
        : c(columns * T, rows * T)
        , tiles(seed)
        , random(seed)
    {
        tiles.fillArea(c, 0, 0, c.width(), c.height(), ground);
    }

    Canvas& canvas() { return c; }
    TilePainter& painter() { return tiles; }
    // Separate from the tile painter, although both start from the same seed. Scatter loops draw
    // from this one, so adding or dropping a call shifts every later choice in the same area.
    Random& rng() { return random; }
    // foot is the pixel row where the thing touches the ground. It decides the drawing order and
    // nothing else; draw must place itself. The function runs later, in finish(), so it should
    // hold copies of loop variables rather than references.
    void add(int foot, std::function<void(Canvas&)> draw) { standing.push_back({foot, std::move(draw)}); }

    Canvas finish()
    {
        // Sorting by foot row draws far things first and lets near ones cover them. The stable
        // sort keeps things on the same row in the order they were added, so the picture does not
        // depend on how the library breaks ties.
        std::stable_sort(
            standing.begin(), standing.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [foot, draw] : standing) {
            draw(c);
        }
        // The canvas is moved out, so finish() is called once, as the last step of a scene.
        return std::move(c);
    }

private:
    Canvas c;
    TilePainter tiles;
    Random random;
    std::vector<std::pair<int, std::function<void(Canvas&)>>> standing;
};

// A sign post with an arrow: where a door of an outdoor area is.
void wayOut(Outdoors& o, int x, int y, const std::string& text)
{
    // The two tile square on the ground marks where to stand and must match the door in
    // makeAreas(). It is ground, so it is painted at once and standing things may cover it.
    o.canvas().rect(x * T, y * T, 2 * T, 2 * T, Ink::Tan);
    o.canvas().frame(x * T, y * T, 2 * T, 2 * T, Ink::Brown);
    // The post is queued because it is tall: it reaches up from row y * T + 3 and has to be sorted
    // among the trees. The text is copied into the function, which outlives this call.
    o.add(y * T + 4, [x, y, text](Canvas& c) {
        const int cx = x * T + T;
        c.rect(cx - 1, y * T - 26, 3, 30, Ink::Brown);
        // Leaves 4 pixels of margin on either side of the text, so the board fits a name of any
        // length. It is not clamped to the picture's edge.
        const int w = PixelFont::width(text) + 8;
        c.rect(cx - w / 2, y * T - 30, w, 11, Ink::Cream);
        c.frame(cx - w / 2 - 1, y * T - 31, w + 2, 13, Ink::Outline);
        PixelFont::drawCentred(c, text, cx, y * T - 27, Ink::Umber);
    });
}

Canvas camp()
{
    Outdoors o(64, 40, Tile::Grass, 0xCA4B);
    auto& c = o.canvas();
    // Dusk in the woods: everything one shade darker, a lake to the east,
    // trodden paths, cabins in a ring round the campfire.
    c.shade(0, 0, c.width(), c.height());
    // Painted after the whole picture was shaded, so the trodden earth keeps its full colour and
    // stands out from the darkened grass. This strip joins the clearing below to the bottom edge.
    o.painter().fillArea(c, 28 * T, 34 * T, 4 * T, 6 * T, Tile::Dirt);
    o.painter().fillArea(c, 14 * T, 12 * T, 34 * T, 22 * T, Tile::Dirt);
    for (int i = 0; i < 500; ++i) {
        c.set(o.rng().range(14 * T, 48 * T), o.rng().range(12 * T, 34 * T),
            o.rng().chance(0.5) ? Ink::Olive : Ink::Forest);
    }
    o.painter().fillPolygon(
        c, {{50 * T, 8 * T}, {62 * T, 6 * T}, {63 * T, 20 * T}, {54 * T, 24 * T}, {49 * T, 16 * T}}, Tile::Water);
    // Darkens the lake's bounding box, not just the water, so the corners of grass inside it are
    // shaded twice. The jetty is painted afterwards and stays bright.
    c.shade(49 * T, 6 * T, 15 * T, 18 * T);
    // A jetty.
    c.rect(46 * T, 14 * T, 6 * T, T, Ink::Brown);
    for (int x = 46 * T; x < 52 * T; x += 4) {
        c.vline(x, 14 * T, 15 * T - 1, Ink::Umber);
    }
    // The dead campfire.
    const int fx = 31 * T;
    const int fy = 22 * T;
    for (int a = 0; a < 12; ++a) {
        // Twelve stones at steps of 30 degrees on an ellipse 14 by 9, flatter than it is wide
        // because the ground is seen at a slant. The casts drop fractions: a = 0 gives an offset
        // of 14, 0 and a = 2 gives 7, 7.
        const double angle = a * 3.14159 / 6.0;
        c.disc(fx + static_cast<int>(14 * std::cos(angle)), fy + static_cast<int>(9 * std::sin(angle)), 3, Ink::Ash);
    }
    c.ellipse(fx, fy, 10, 6, Ink::Slate);
    c.line(fx - 7, fy - 3, fx + 7, fy + 3, Ink::Umber);
    c.line(fx - 7, fy + 3, fx + 7, fy - 3, Ink::Umber);
    for (const auto& [dx, dy] : {std::pair{-3, 0}, std::pair{3, 0}, std::pair{0, -2}, std::pair{0, 2}}) {
        // The offsets count tens of pixels: -3, 0 puts the middle of a log 30 pixels to the left
        // of the fire and 0, 2 puts one 20 pixels below it.
        c.rect(fx + dx * 10 - 10, fy + dy * 10 - 3, 20, 6, Ink::Brown);
        c.frame(fx + dx * 10 - 11, fy + dy * 10 - 4, 22, 8, Ink::Outline);
    }
    // Cabins.
    for (const auto& [x, y] :
        {std::pair{16, 13}, std::pair{24, 13}, std::pair{36, 13}, std::pair{16, 26}, std::pair{40, 26}}) {
        // The foot is the lower edge of the cabin, five tiles under its top: three of roof and two
        // of wall. Pines behind it are drawn before and pines in front after. x = x makes copies,
        // which also works where structured bindings cannot be captured by their plain names.
        o.add((y + 5) * T, [x = x, y = y](Canvas& cv) {
            cv.rect(x * T, y * T, 6 * T, 3 * T, Ink::Forest);
            for (int r = y * T + 2; r < (y + 3) * T; r += 3) {
                cv.hline(x * T, (x + 6) * T - 1, r, Ink::Pine);
            }
            cv.rect(x * T, (y + 3) * T, 6 * T, 2 * T, Ink::Brown);
            for (int r = (y + 3) * T + 3; r < (y + 5) * T; r += 3) {
                cv.hline(x * T, (x + 6) * T - 1, r, Ink::Umber);
            }
            // Eight pixels below the roof and 24 high, so the door ends exactly at the bottom of
            // the wall.
            cv.rect(x * T + 40, (y + 3) * T + 8, 12, 24, Ink::Night);
            cv.rect(x * T + 10, (y + 3) * T + 8, 14, 10, Ink::Night);
            cv.line(x * T + 10, (y + 3) * T + 8, x * T + 23, (y + 3) * T + 17, Ink::Tan);
            cv.frame(x * T - 1, y * T - 1, 6 * T + 2, 5 * T + 2, Ink::Outline);
        });
    }
    // Pines all round.
    for (int y = 0; y < 40; y += 2) {
        for (int x = 0; x < 64; x += 2) {
            // These three zones keep trees off the places painted above, with a margin of about
            // two tiles round the clearing. If a path, the lake or a cabin moves, they need to
            // move too.
            const bool clearing = x >= 12 && x < 49 && y >= 10 && y < 35;
            const bool lake = x >= 48 && y >= 5 && y < 25;
            const bool trail = x >= 27 && x < 33 && y >= 34;
            // About one free spot in five stays empty. The chance is last in the test and is
            // rolled only for spots outside the zones, so resizing a zone also changes which later
            // trees are left out.
            if (clearing || lake || trail || o.rng().chance(0.2)) {
                continue;
            }
            // The hash gives each spot a fixed shape without using up random numbers. It moves the
            // tree by -4 to 4 pixels to break up the two tile raster and makes it 36 to 49 high.
            const auto hash = hashCoordinates(0x9111, x, y);
            const int footX = x * T + 8 + static_cast<int>(hash % 9) - 4;
            const int footY = y * T + 14;
            o.add(footY, [footX, footY, hash](Canvas& cv) {
                kit::place(cv, kit::pineTree(36 + static_cast<int>(hash % 14), hash), footX, footY);
            });
        }
    }
    wayOut(o, 29, 37, "TO ZARVELLO");
    return o.finish();
}

Canvas airport()
{
    Outdoors o(64, 36, Tile::FloorTiles, 0xA1A1);
    auto& c = o.canvas();
    // The terminal hall: glass along the top with planes outside, the
    // departures board, the ticket desk, seats, and the two gates.
    c.rect(0, 0, c.width(), 4 * T, Ink::Sky);
    c.rect(0, 3 * T, c.width(), T, Ink::Slate);
    for (int x = 0; x < c.width(); x += 48) {
        // Posts every three tiles, over glass and sill alike. The planes come after them and
        // therefore cross in front.
        c.vline(x, 0, 4 * T, Ink::Ash);
    }
    for (const int x : {80, 500, 860}) {
        c.rect(x, 20, 70, 10, Ink::White);
        c.polygon({{x + 30, 20}, {x + 44, 20}, {x + 54, 6}, {x + 48, 6}}, Ink::Silver);
        c.rect(x + 64, 12, 6, 10, Ink::Ocean);
    }
    c.hline(0, c.width() - 1, 4 * T, Ink::Outline);
    // The departures board.
    c.rect(24 * T, 5 * T, 16 * T, 4 * T, Ink::Night);
    c.frame(24 * T - 1, 5 * T - 1, 16 * T + 2, 4 * T + 2, Ink::Outline);
    // Destinations in the lines below are padded with spaces to ten characters, so that the gates
    // begin at the same character in each. A new line should keep that padding.
    PixelFont::draw(c, "DEPARTURES", 24 * T + 6, 5 * T + 4, Ink::Lemon);
    PixelFont::draw(c, "ARIZONA   GATE A  ON TIME", 24 * T + 6, 5 * T + 16, Ink::Gold);
    PixelFont::draw(c, "AFRICA    GATE B  ON TIME", 24 * T + 6, 5 * T + 26, Ink::Gold);
    PixelFont::draw(c, "ATLANTIS  GATE Z  DELAYED", 24 * T + 6, 5 * T + 36, Ink::Red);
    // Ticket desk.
    c.rect(24 * T, 12 * T, 16 * T, 6, Ink::Silver);
    c.rect(24 * T, 12 * T + 6, 16 * T, T + 4, Ink::Ocean);
    c.frame(24 * T - 1, 12 * T - 1, 16 * T + 2, T + 12, Ink::Outline);
    kit::sign(c, 32 * T, 12 * T + 10, "TICKETS", Ink::Ocean, Ink::White, 2);
    // Rows of seats.
    for (int row = 0; row < 3; ++row) {
        for (const int x0 : {6, 44}) {
            for (int i = 0; i < 7; ++i) {
                // Each seat is two tiles wide, so a block of seven covers columns 6 to 19 or 44 to
                // 57. The rows lie at 18, 22 and 26, which leaves the middle of the hall free to
                // walk through.
                const int x = (x0 + i * 2) * T;
                const int y = (18 + row * 4) * T;
                c.rect(x + 2, y + 2, 2 * T - 4, T, Ink::Outline);
                c.rect(x + 3, y + 3, 2 * T - 6, T - 4, Ink::Sky);
                c.rect(x + 3, y + 3, 2 * T - 6, 3, Ink::Ice);
            }
        }
    }
    // Gate A and Gate B in the glass wall, the exit at the bottom.
    for (const auto& [x, name] : {std::pair{8, "GATE A"}, std::pair{54, "GATE B"}}) {
        // The frame ends at pixel 80, exactly where tile row 5 begins. The gates' doors in
        // makeAreas() start on that row at the same columns, 8 and 54, so the player boards by
        // standing right below the glass.
        c.rect(x * T - 8, 2 * T, 2 * T + 16, 3 * T, Ink::Slate);
        c.rect(x * T - 4, 2 * T + 4, 2 * T + 8, 2 * T + 12, Ink::Ice);
        c.vline(x * T + T, 2 * T + 4, 5 * T - 1, Ink::Ash);
        kit::sign(c, x * T + T, 5 * T + 4, name, Ink::Lemon, Ink::Outline, 2);
    }
    // Reaches the lower edge of the picture: 35 * 16 - 4 = 556, plus 20 is 576. It is centred on
    // columns 31 and 32, where the exit door is.
    c.rect(31 * T - 8, 35 * T - 4, 2 * T + 16, T + 4, Ink::Slate);
    kit::sign(c, 32 * T, 33 * T - 10, "EXIT TO CITY", Ink::Grass, Ink::White, 2);
    for (const auto& [x, y] : {std::pair{3, 7}, std::pair{60, 7}, std::pair{3, 31}, std::pair{60, 31},
             std::pair{22, 14}, std::pair{41, 14}}) {
        // Tree and pot are one queued piece, so the pot is sure to cover the trunk and nothing can
        // be sorted between the two.
        o.add(y * T + 8, [x = x, y = y](Canvas& cv) {
            kit::place(cv, kit::roundTree(16, static_cast<std::uint64_t>(x * 7 + y), Ink::Grass), x * T + 8, y * T + 6);
            cv.rect(x * T + 2, y * T + 4, 12, 8, Ink::Clay);
            cv.frame(x * T + 1, y * T + 3, 14, 10, Ink::Outline);
        });
    }
    return o.finish();
}

Canvas desert()
{
    Outdoors o(64, 40, Tile::Sand, 0xA512);
    auto& c = o.canvas();
    // Red mesas on the horizon, a two-lane highway, cacti, a trader's stall,
    // and the airport shuttle's stop.
    for (int x = 0; x < c.width(); ++x) {
        // Two waves of different length added together give a skyline that does not look regular.
        // At x = 0 the sum is 8, so the rock starts at 48 + 8 = 56. The column then gets an orange
        // rim of 4 pixels and a dark base.
        const int top = 3 * T + static_cast<int>(18 * std::sin(x / 70.0) + 10 * std::sin(x / 23.0 + 1.0));
        c.vline(x, top, 7 * T, Ink::Clay);
        c.vline(x, top, top + 3, Ink::Orange);
        c.vline(x, 7 * T - 10, 7 * T, Ink::Maroon);
    }
    c.rect(0, 0, c.width(), 3 * T - 20, Ink::Sky);
    for (int x = 0; x < c.width(); ++x) {
        const int top = 3 * T - 20;
        // Fills the haze between the blue sky and the rock. It has to repeat the formula used for
        // the mesas: at x = 0 it covers 28 to 55, one row short of the rock at 56. If the two
        // differed, there would be gaps or painted-over rock.
        c.vline(
            x, top, 3 * T + static_cast<int>(18 * std::sin(x / 70.0) + 10 * std::sin(x / 23.0 + 1.0)) - 1, Ink::Ice);
    }
    kit::sun(c, 50 * T, 20, 12, Ink::Lemon, Ink::Gold);
    // The road takes tile rows 18 to 21. The dashes below are 12 long and 12 apart, two rows thick
    // across its middle, and the white lines lie on its first and last pixel row.
    o.painter().fillArea(c, 0, 18 * T, c.width(), 4 * T, Tile::Asphalt);
    for (int x = 0; x < c.width(); x += 24) {
        c.rect(x, 20 * T - 1, 12, 2, Ink::Lemon);
    }
    c.hline(0, c.width() - 1, 18 * T, Ink::White);
    c.hline(0, c.width() - 1, 22 * T - 1, Ink::White);
    // Cacti and rocks.
    for (int i = 0; i < 40; ++i) {
        const int x = o.rng().range(1, 62);
        const int y = o.rng().range(8, 38);
        // Keeps clear of the road with a tile to spare, and of the ground round the shuttle stop
        // where the player arrives. A rejected spot is not tried again, so 40 is an upper limit
        // and not the number drawn.
        if ((y >= 17 && y <= 22) || (x >= 26 && x <= 38 && y >= 30)) {
            continue;
        }
        // Kind and height are rolled here and not inside the queued function, so the random
        // sequence follows this loop and not the later sorting.
        const bool cactus = o.rng().chance(0.6);
        const int h = o.rng().range(18, 34);
        o.add(y * T + 14, [x, y, h, cactus](Canvas& cv) {
            if (cactus) {
                Canvas plant(14, h);
                plant.rect(5, 0, 5, h, Ink::Grass);
                plant.vline(6, 1, h - 1, Ink::Lime);
                // The arms scale with the height. With h = 30 the left one covers rows 10 to 19
                // and the right one rows 7 to 13; the short bars after them join each arm to the
                // trunk at its lower end.
                plant.rect(0, h / 3, 3, h / 3, Ink::Grass);
                plant.rect(0, h / 3 + h / 3 - 2, 6, 3, Ink::Grass);
                plant.rect(11, h / 4, 3, h / 4, Ink::Grass);
                plant.rect(9, h / 4 + h / 4 - 2, 4, 3, Ink::Grass);
                plant.set(7, 0, Ink::Rose);
                kit::place(cv, plant.outlined(), x * T + 8, y * T + 14);
            } else {
                cv.ellipse(x * T + 8, y * T + 10, 9, 6, Ink::Outline);
                cv.ellipse(x * T + 8, y * T + 10, 8, 5, Ink::Tan);
                cv.ellipse(x * T + 6, y * T + 8, 4, 2, Ink::Sand);
            }
        });
    }
    // The roadside trader's stall.
    o.add(12 * T, [](Canvas& cv) {
        // Top left corner of a stall three tiles high, so its bottom is at row 12, the foot it was
        // queued with. Moving it means changing both.
        const int x = 10 * T;
        const int y = 9 * T;
        for (int i = 0; i < 6 * T; ++i) {
            // Stripes 8 pixels wide: i from 0 to 7 is red, 8 to 15 cream and so on, twelve over
            // the 96 pixels.
            cv.vline(x + i, y, y + 6, (i / 8) % 2 == 0 ? Ink::Red : Ink::Cream);
        }
        cv.rect(x + 2, y + 7, 3, 2 * T, Ink::Brown);
        cv.rect(x + 6 * T - 5, y + 7, 3, 2 * T, Ink::Brown);
        cv.rect(x, y + 2 * T, 6 * T, T, Ink::Tan);
        cv.frame(x - 1, y - 1, 6 * T + 2, 3 * T + 2, Ink::Outline);
        PixelFont::drawCentred(cv, "CACTUS FRUIT", x + 3 * T, y + 2 * T + 5, Ink::Maroon);
    });
    wayOut(o, 31, 34, "AIRPORT SHUTTLE");
    return o.finish();
}

Canvas africa()
{
    Outdoors o(64, 40, Tile::DryGrass, 0xAF41);
    auto& c = o.canvas();
    // The savanna: a watering hole, acacias, a track to the airstrip, a hut.
    c.rect(0, 0, c.width(), 3 * T, Ink::Peach);
    c.rect(0, 3 * T, c.width(), T, Ink::Gold);
    // Comes between sky and ridge on purpose, so that the hills painted next can cover the lower
    // part of the sun.
    kit::sun(c, 14 * T, 2 * T, 22, Ink::Lemon, Ink::Orange);
    kit::ridge(c, 4 * T, 4 * T - 4, 12, 220, Ink::Olive, 5);
    o.painter().fillPolygon(
        c, {{36 * T, 16 * T}, {48 * T, 14 * T}, {54 * T, 20 * T}, {46 * T, 26 * T}, {36 * T, 23 * T}}, Tile::Water);
    o.painter().fillArea(c, 28 * T, 26 * T, 6 * T, 14 * T, Tile::Dirt);
    o.painter().fillArea(c, 12 * T, 26 * T, 22 * T, 3 * T, Tile::Dirt);
    for (int i = 0; i < 18; ++i) {
        const int x = o.rng().range(2, 61);
        const int y = o.rng().range(6, 37);
        // Leaves out the watering hole and the track with a margin of a tile or so, including the
        // spot where the player arrives. Fewer than 18 trees may remain.
        if ((x >= 34 && x <= 55 && y >= 13 && y <= 27) || (x >= 26 && x <= 35 && y >= 25)) {
            continue;
        }
        // Taken from the counter, so each tree has its own seed: 3, 100, 197 and so on. The
        // function builds its own generator from it when it runs, which makes the leaves
        // independent of drawing order.
        const auto seed = static_cast<std::uint64_t>(i * 97 + 3);
        o.add(y * T + 14, [x, y, seed](Canvas& cv) {
            // An acacia: a flat umbrella crown on a thin trunk.
            Canvas tree(56, 44);
            // Trunk and branches go first, and the crown is painted over their upper ends.
            tree.line(28, 43, 26, 16, Ink::Brown);
            tree.line(29, 43, 27, 16, Ink::Umber);
            tree.line(27, 24, 16, 14, Ink::Brown);
            tree.line(27, 22, 40, 13, Ink::Brown);
            tree.ellipse(28, 10, 26, 7, Ink::Forest);
            tree.ellipse(26, 8, 22, 5, Ink::Grass);
            Random r(seed);
            for (int k = 0; k < 20; ++k) {
                tree.set(r.range(6, 50), r.range(4, 14), Ink::Olive);
            }
            kit::place(cv, tree.outlined(), x * T + 8, y * T + 14);
        });
    }
    // A round hut with a thatched roof, and the safari jeep.
    o.add(12 * T, [](Canvas& cv) {
        const int x = 8 * T;
        const int y = 9 * T;
        cv.ellipse(x + 40, y + 30, 38, 14, Ink::Outline);
        cv.ellipse(x + 40, y + 30, 37, 13, Ink::Clay);
        cv.rect(x + 30, y + 28, 20, 16, Ink::Umber);
        cv.polygon({{x - 2, y + 24}, {x + 40, y - 6}, {x + 82, y + 24}}, Ink::Gold);
        for (int i = 0; i < 80; i += 5) {
            // Sixteen lines fan out from the peak to the eaves as thatch. The two dark slopes are
            // drawn after them to give the roof a clean edge.
            cv.line(x + 40, y - 4, x + i, y + 23, Ink::Tan);
        }
        cv.line(x - 2, y + 24, x + 40, y - 6, Ink::Outline);
        cv.line(x + 40, y - 6, x + 82, y + 24, Ink::Outline);
    });
    Canvas jeep = carSprite(Ink::Olive);
    // Stamped on the ground layer, so a tree that overlaps the jeep is drawn over it even when it
    // stands further back.
    c.stamp(jeep, 20 * T, 30 * T, 3, 3);
    wayOut(o, 30, 36, "TO THE AIRSTRIP");
    return o.finish();
}

// --- descriptions ---------------------------------------------------------------

std::vector<Area> makeAreas()
{
    // Tile 19, 18: directly above the exit, whose door begins at row 20. An arrival tile has to
    // lie outside the area's doors, or the player would appear standing in one.
    const TileXY roomStart{RoomColumns / 2 - 1, RoomRows - 4};
    // One entry per area: scene, title, description, size in tiles, whether it fills the window,
    // arrival tile, facing and doors. The scene name is the key for painters(), the file name
    // under maps/ and the target other doors use, so renaming one means changing all of these. The
    // size has to agree with what the painter draws.
    std::vector<Area> list {
        {"EuclidHouse", "Euclid House", "Home sweet flat. The cat is out; the rent is not.", RoomColumns, RoomRows,
            true, roomStart, "up", {roomExit()}},
        {"Hospital", "Zarvello General", "Zarvello General Hospital. Please take a number and a deep breath.",
            RoomColumns, RoomRows, true, roomStart, "up", {roomExit()}},
        {"CourthouseInterior", "Courthouse", "All rise! Or sit. The judge is not fussy before lunch.", RoomColumns,
            RoomRows, true, roomStart, "up", {roomExit()}},
        {"PoliceStationInterior", "Police Station", "Zarvello Police. We serve, we protect, we drink the coffee.",
            RoomColumns, RoomRows, true, roomStart, "up", {roomExit()}},
        {"FireStationInterior", "Fire Station", "Fire Station No. 1. Smells of rubber boots and heroism.", RoomColumns,
            RoomRows, true, roomStart, "up", {roomExit()}},
        {"ChineseRestaurantInterior", "Golden Dragon", "The Golden Dragon. Every table is the lucky table.",
            RoomColumns, RoomRows, true, roomStart, "up", {roomExit()}},
        {"DeathCampInterior", "Camp Evergreen", "Camp Evergreen. The crickets have been in charge since 1987.", 64, 40,
            false, {30, 34}, "up", {exitTo("Zarvello", "Trail to Zarvello", 29, 37)}},
        {"ZarvelloAirport", "Zarvello Airport", "Zarvello Airport. Please keep your luggage and your dignity with you.",
            64, 36, false, {31, 31}, "up",
            {exitTo("Zarvello", "Exit to the City", 31, 34),
                {"Gate A", "Gate A: flight to Arizona. Press SPACE to board.", "ArizonaDesert", {8, 5, 9, 6}},
                {"Gate B", "Gate B: flight to Africa. Press SPACE to board.", "Africa", {54, 5, 55, 6}}}},
        {"ArizonaDesert", "Arizona Desert", "The Arizona desert: cacti, sunshine and one very long road.", 64, 40,
            false, {31, 31}, "up", {exitTo("ZarvelloAirport", "Airport Shuttle", 31, 34, "the airport")}},
        {"Africa", "Africa", "The savanna. The giraffes are taller than you were told.", 64, 40, false, {30, 33}, "up",
            {exitTo("ZarvelloAirport", "Airstrip", 30, 36, "the airport")}},
    };
    return list;
}

std::map<std::string, std::function<Canvas()>> painters()
{
    // The functions are stored and not called, so building this table paints nothing.
    return {
        {"EuclidHouse", euclidHouse},
        {"Hospital", hospital},
        {"CourthouseInterior", courthouse},
        {"PoliceStationInterior", policeStation},
        {"FireStationInterior", fireStation},
        {"ChineseRestaurantInterior", chineseRestaurant},
        {"DeathCampInterior", camp},
        {"ZarvelloAirport", airport},
        {"ArizonaDesert", desert},
        {"Africa", africa},
    };
}

} // namespace

const std::vector<Area>& all()
{
    // Built on the first call and kept until the program ends. addAreas() relies on that, because
    // its functions hold references to these elements.
    static const std::vector<Area> areas = makeAreas();
    return areas;
}

Canvas paint(const Area& area)
{
    // at() throws std::out_of_range for a scene without a painter, so a missing entry stops the
    // build of that picture instead of giving an empty one.
    return painters().at(area.scene)();
}

// Writes an area's map as JSON. Tiles are first labelled in a grid, -1 for the area itself and
// otherwise the index of the door, then the labels are turned back into rectangles and grouped by
// zone. The ordered JSON type keeps the keys in the order written here.
std::string mapFile(const Area& area)
{
    using Json = nlohmann::ordered_json;
    // The whole area carries its name; the doors are cut out of it, so the
    // zones never overlap.
    TileGrid<int> grid(area.columns, area.rows, -1);
    // Doors are written over the area's own label in list order.
    for (std::size_t i = 0; i < area.doors.size(); ++i) {
        grid.fill(area.doors[i].rect, static_cast<int>(i));
    }
    // One list more than there are doors, since labels are shifted by one: -1 goes to list 0, door
    // 0 to list 1. The airport with its three doors gets four lists.
    std::vector<std::vector<TileRect>> rects(area.doors.size() + 1);
    for (const auto& [id, rect] : coverWithRects(grid)) {
        rects[static_cast<std::size_t>(id + 1)].push_back(rect);
    }
    const auto rectText = [](const TileRect& r) {
        // Left, top, right, bottom in tiles: the exit of a room would read 19,20,20,21.
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
            + std::to_string(r.bottom);
    };
    Json zones = Json::array();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // Made an array explicitly, because a default JSON value is null and a zone without
        // rectangles would then be written as null instead of an empty list.
        Json list = Json::array();
        for (const auto& rect : rects[i]) {
            list.push_back(rectText(rect));
        }
        if (i == 0) {
            // List 0 is the area's own zone. It has no transition, as standing there leads
            // nowhere.
            zones.push_back({{"name", area.title}, {"description", area.description}, {"rects", list}});
        } else {
            const auto& door = area.doors[i - 1];
            zones.push_back({{"name", door.name}, {"description", door.description},
                {"transition", {{"enabled", true}, {"scene", door.scene}}}, {"rects", list}});
        }
    }
    Json background{{"tiles", {{"x", T}, {"y", T}}}, {"position", {{"x", 0}, {"y", 0}}}};
    if (area.fillWindow) {
        // Rooms have the shape of the window, so the picture is fitted to it and the camera stands
        // still. Larger areas are shown at twice their size, a tile being 32 pixels, with a camera
        // that follows and limits for the zoom.
        background["scale"] = "auto";
        background["camera"] = "fixed";
    } else {
        background["scale"] = {{"x", 2}, {"y", 2}};
        background["camera"] = "follow";
        background["zoom"] = {{"min", 0.5}, {"max", 1.0}};
    }
    // The player is drawn a quarter larger in rooms than outdoors.
    const double playerScale = area.fillWindow ? 1.25 : 1.0;
    Json map{
        {"background", background},
        {"player",
            {{"start", {{"x", area.start.x}, {"y", area.start.y}}}, {"scale", {{"x", playerScale}, {"y", playerScale}}},
                {"origin", {{"x", 0}, {"y", 0}}}, {"stepsize", 16}, {"state", area.facing}}},
        {"onInit", "onInit"},
        {"onEnter", "onEnter"},
        {"onExit", "onExit"},
        {"onTileUpdate", "onTileUpdate"},
        {"zones", zones},
    };
    return jsonText(map);
}

} // namespace dz::content::areas

namespace dz::content {

void addAreas(AssetCatalog& catalog)
{
    for (const auto& area : areas::all()) {
        // Both functions keep a reference to the area and not a copy. That holds however late the
        // catalog calls them, because all() returns a list that lasts as long as the program.
        // Picture and map share the scene name and differ in their extension.
        catalog.addPicture("areas", "maps/" + area.scene + ".png", [&area] { return areas::paint(area).toImage(1); });
        catalog.addText("areas", "maps/" + area.scene + ".json", [&area] { return areas::mapFile(area); });
    }
}

} // namespace dz::content
