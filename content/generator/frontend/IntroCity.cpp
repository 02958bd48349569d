/*
 * Paints four of the intro pictures, each by a function that takes no arguments and returns a
 * finished canvas. Painting runs from back to front, sky first, then distant buildings, ground,
 * the main houses and finally people and vehicles, so the order of the calls decides what hides
 * what. The smaller helpers draw one prop each, either straight onto the scene or as a small
 * canvas to be stamped on it. Randomness comes from generators with fixed seeds, so a scene comes
 * out the same each time.
 */
#include "frontend/IntroScenes.hpp"

#include <cmath>
#include <numbers>

#include "kit/PixelArt.hpp"
#include "kit/PixelFont.hpp"
#include "kit/Random.hpp"
#include "kit/SceneKit.hpp"
#include "kit/TilePainter.hpp"

namespace dz::content {

using namespace kit;

namespace {

// A far skyline of towers with lit windows, base at `base`, with gaps the
// evening sky shows through.
void skyline(Canvas& canvas, int base, int gapFrom, int gapTo, std::uint64_t seed)
{
    // Its own generator, so changes to the skyline leave the rest of the scene's random choices
    // alone.
    Random random(seed);
    int x = random.range(-10, 0);
    while (x < Width) {
        const int width = random.range(12, 26);
        // A tower that would reach into the gap is dropped and building resumes at the far side.
        // With the gap at 196 to 232, a tower at 180 that is 20 wide would end at 200, so x jumps
        // to 232. The second half of the test is false from there on, which lets the loop move
        // forward.
        if (x + width > gapFrom && x < gapTo) {
            x = gapTo;
            continue;
        }
        const int top = random.range(22, 52);
        canvas.rect(x, top, width, base - top, Ink::Indigo);
        canvas.vline(x + width - 1, top, base, Ink::Night);
        canvas.hline(x, x + width - 1, top, Ink::Plum);
        if (random.chance(0.35)) {
            canvas.vline(x + width / 2, top - random.range(4, 9), top, Ink::Indigo); // an antenna
            canvas.set(x + width / 2, top - 10, Ink::Red);
        }
        for (int wy = top + 3; wy < base - 2; wy += 4) {
            for (int wx = x + 2; wx < x + width - 2; wx += 3) {
                // About one window in five is lit, and the colour is drawn from the generator for
                // lit ones alone. Changing the grid or the odds therefore reshapes all towers
                // further right.
                if (random.chance(0.2)) {
                    canvas.set(wx, wy, random.chance(0.7) ? Ink::Gold : Ink::Lemon);
                }
            }
        }
        x += width + random.range(1, 9);
    }
}

// Sizes are in canvas pixels. The name is a bare pointer, so the text must outlive the struct, as
// string literals do.
struct Shop {
    int width;
    int height;
    Ink wall;
    Ink awningA;
    Ink awningB;
    const char* name;
};

// Draws one house with its left edge at `x` and its foot at `base`. The ground floor takes the
// lowest 24 rows whatever the height, so a taller shop gains wall above. The generator belongs to
// the caller and advances with each window, so the number of windows in one shop affects which are
// lit in the next.
void shopFront(Canvas& canvas, int x, int base, const Shop& shop, Random& random)
{
    block(canvas, {x, base, shop.width, shop.height, 3, shop.wall, Ink::Slate});
    // Upper floor windows, some lit for the evening.
    const int columns = (shop.width - 6) / 10;
    // Windows are 6 wide and 10 apart, so the row is 4 pixels shorter than columns x 10. A shop 66
    // wide has 6 columns taking 56 pixels, which leaves 5 on either side.
    const int offset = x + (shop.width - (columns * 10 - 4)) / 2;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < columns; ++column) {
            const bool lit = random.chance(0.5);
            window(canvas, offset + column * 10, base - shop.height + 8 + row * 13, 6, 8,
                lit ? Ink::Lemon : Ink::Indigo, Ink::Cream);
        }
    }
    // Ground floor: sign, awning, a big lit shop window and a door.
    const int groundTop = base - 24;
    sign(canvas, x + shop.width / 2, groundTop - 9, shop.name, Ink::Night, Ink::Lemon, 2);
    awning(canvas, x + 3, groundTop + 1, shop.width - 6, shop.awningA, shop.awningB);
    // The shop window gives way to the door on its right. In a shop 66 wide the glass covers
    // pixels 4 to 49 and the door 53 to 60, and with both frames added one column of wall remains
    // between them.
    canvas.rect(x + 4, groundTop + 8, shop.width - 20, base - groundTop - 9, Ink::Gold);
    canvas.frame(x + 3, groundTop + 7, shop.width - 18, base - groundTop - 7, Ink::Outline);
    canvas.hline(x + 4, x + shop.width - 17, groundTop + 8, Ink::Lemon);
    // Shelves or diners as dark shapes in the window.
    for (int i = x + 6; i < x + shop.width - 18; i += 5) {
        canvas.rect(i, base - 8, 3, 5, Ink::Clay);
    }
    canvas.rect(x + shop.width - 13, groundTop + 9, 8, base - groundTop - 9, Ink::Umber);
    canvas.frame(x + shop.width - 14, groundTop + 8, 10, base - groundTop - 8, Ink::Outline);
    canvas.set(x + shop.width - 7, base - 8, Ink::Gold);
}

} // namespace

Canvas paintStreetAtDusk()
{
    Canvas canvas(Width, Height);
    // Shared by the five shops in turn, so their order in the table is part of the picture.
    Random random(0x5EED0001);
    sky(canvas, 76, {Ink::Night, Ink::Indigo, Ink::Plum, Ink::Rose, Ink::Peach, Ink::Orange, Ink::Gold}, 5);
    sun(canvas, 214, 58, 14, Ink::Lemon, Ink::Gold);
    cloud(canvas, 24, 14, 54, 11, Ink::Plum, Ink::Indigo);
    cloud(canvas, 130, 30, 44, 12, Ink::Rose, Ink::Plum);
    cloud(canvas, 262, 22, 48, 13, Ink::Peach, Ink::Rose);
    // The gap from 196 to 232 lies round the sun at 214, which the towers would otherwise cover.
    skyline(canvas, 96, 196, 232, 7);

    // Shops along the far side of the street.
    const int base = 118;
    const Shop shops[] = {
        {66, 56, Ink::Maroon, Ink::Red, Ink::Cream, "DINER"},
        {58, 64, Ink::Teal, Ink::Teal, Ink::Cream, "BOOKS"},
        {70, 52, Ink::Brown, Ink::Orange, Ink::Cream, "PIZZA"},
        {60, 60, Ink::Plum, Ink::Rose, Ink::Cream, "HOTEL"},
        {70, 54, Ink::Clay, Ink::Forest, Ink::Cream, "CAFE"},
    };
    // Starts a little off the left edge so the first house is cut by the picture. With one pixel
    // between them, the shops begin at -2, 65, 124, 195 and 256.
    int x = -2;
    for (const auto& shop : shops) {
        shopFront(canvas, x, base, shop, random);
        x += shop.width + 1;
    }

    // Sidewalk, kerb, road, far kerb.
    const TilePainter tiles(0xC17E);
    tiles.fillArea(canvas, 0, base, Width, 18, Tile::Sidewalk);
    canvas.hline(0, Width - 1, base + 18, Ink::Silver);
    canvas.hline(0, Width - 1, base + 19, Ink::Stone);
    tiles.fillArea(canvas, 0, base + 20, Width, 40, Tile::Asphalt);
    for (int dash = 4; dash < Width; dash += 24) {
        // The asphalt covers rows base + 20 to base + 59, so these two rows are its exact middle.
        canvas.rect(dash, base + 39, 12, 2, Ink::Lemon);
    }
    for (int stripe = 0; stripe < 6; ++stripe) {
        // Painted over the lane dashes. The stripes keep two rows clear of either kerb and run
        // from x 40 to 72.
        canvas.rect(40 + stripe * 6, base + 22, 3, 36, Ink::Silver);
    }
    canvas.hline(0, Width - 1, base + 60, Ink::Stone);
    canvas.hline(0, Width - 1, base + 61, Ink::Silver);
    tiles.fillArea(canvas, 0, base + 62, Width, Height - base - 62, Tile::Sidewalk);

    // Dusk settles on the street; the lights come on after.
    canvas.shade(0, base, Width, 18);
    canvas.shade(0, base + 62, Width, Height - base - 62);
    const int lamps[] = {64, 129, 196, 262};
    for (const int lampX : lamps) {
        place(canvas, streetLamp(true), lampX, base + 15);
    }

    // A fire hydrant and a litter bin on the kerb.
    canvas.stamp(pixelArt({
                     ".KKK.",
                     "KRRRK",
                     "KRyRK",
                     "KRRmKK",
                     "KRRRRK",
                     "KRRmKK",
                     "KRRmK.",
                     "KKKKK.",
                 }),
        100, base + 7);
    canvas.stamp(pixelArt({
                     "KKKKKKK",
                     "KaaaaaK",
                     "KHHHHHK",
                     ".KHaHK.",
                     ".KHaHK.",
                     ".KHaHK.",
                     ".KHaHK.",
                     ".KKKKK.",
                 }),
        226, base + 4);

    const Canvas taxi = car(Ink::Gold, true);
    canvas.stamp(taxi, 170, base + 38);
    // Mirrored, so that it drives against the taxi in the far half of the road.
    const Canvas van = car(Ink::Sky, true).flippedX();
    canvas.stamp(van, 78, base + 24);

    place(canvas, dabbo(Pose::Walk), 150, base + 16);
    Outfit walker{Ink::Rose, Ink::Night, Ink::Outline, Ink::Clay, Ink::Clear};
    place(canvas, person(walker, Pose::Stand).flippedX(), 240, base + 12);
    return canvas;
}

namespace {

// Drawn with the cab at the right, one character to a pixel; the hospital scene stamps it
// unmirrored.
Canvas ambulance()
{
    return pixelArt({
        ".....................KBK..........",
        "KKKKKKKKKKKKKKKKKKKKKKKKKKK.......",
        "KWWWWWWWWWWWWWWWWWWWWWWWWWK.......",
        "KWWWWWWWWWWWWWWWWWWWWWWWWWKKKKK...",
        "KWWWWWWWRRWWWWWWWWWWWWWWWWKIIIIK..",
        "KWWWWWWRRRRWWWWWWWWWWWWWWWKIIIIIK.",
        "KWWWWWWWRRWWWWWWWWWWWWWWWWKkIIIIIK",
        "KWWWWWWWWWWWWWWWWWWWWWWWWWKWWWWWWK",
        "KRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRyK",
        "KWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWK",
        "KvvvvKKKKvvvvvvvvvvvvvvvvvKKKKvvvK",
        "KvvvKSSSSKvvvvvvvvvvvvvvvKSSSSKvvK",
        ".KKKSaaaSKKKKKKKKKKKKKKKKSaaaSKKK.",
        "...KSaHaSK..............KSaHaSK...",
        "....KSSSK................KSSSK....",
        ".....KKK..................KKK.....",
    });
}

// Draws a white plate with an outline and two crossing bars centred on `cx`, `cy`. With arm 7 and
// thickness 5 the bars are 15 long and the outline is 19 across. The thickness should be odd: 5
// reaches two pixels to either side of the middle, while 4 would reach two to one side and one to
// the other.
void redCross(Canvas& canvas, int cx, int cy, int arm, int thickness)
{
    canvas.rect(cx - arm - 1, cy - arm - 1, 2 * arm + 3, 2 * arm + 3, Ink::White);
    canvas.frame(cx - arm - 2, cy - arm - 2, 2 * arm + 5, 2 * arm + 5, Ink::Outline);
    canvas.rect(cx - thickness / 2, cy - arm, thickness, 2 * arm + 1, Ink::Red);
    canvas.rect(cx - arm, cy - thickness / 2, 2 * arm + 1, thickness, Ink::Red);
}

} // namespace

Canvas paintHospital()
{
    Canvas canvas(Width, Height);
    Random random(0x5EED0002);
    sky(canvas, 96, {Ink::Sky, Ink::Ice}, 6);
    cloud(canvas, 12, 10, 60, 21);
    cloud(canvas, 238, 18, 52, 22);
    cloud(canvas, 150, 4, 34, 23);
    // Far city in the haze.
    for (int x = -6; x < Width; x += random.range(16, 26)) {
        // These shapes reach down to row 99, and the grass painted next starts at 96, so no sky
        // shows between them. Widths of 12 to 20 against steps of 16 to 26 make some overlap and
        // leave others apart.
        const int top = random.range(52, 80);
        canvas.rect(x, top, random.range(12, 20), 100 - top, Ink::Ice);
    }
    const TilePainter tiles(0x4057);
    tiles.fillArea(canvas, 0, 96, Width, Height - 96, Tile::Grass);

    // Wings and the central tower with the helipad on its roof.
    const int base = 132;
    block(canvas, {28, base - 4, 92, 52, 8, Ink::Silver, Ink::Ash});
    block(canvas, {200, base - 4, 92, 52, 8, Ink::Silver, Ink::Ash});
    windowRows(canvas, 36, base - 50, 7, 3, 7, 8, 5, 6, Ink::Sky, Ink::White);
    windowRows(canvas, 208, base - 50, 7, 3, 7, 8, 5, 6, Ink::Sky, Ink::White);
    // The tower stands four rows nearer than the wings and is painted after them, so it covers 8
    // pixels of each wing's inner end, 112 to 119 on the left and 200 to 207 on the right.
    block(canvas, {112, base, 96, 84, 16, Ink::White, Ink::Ash});
    canvas.ellipse(160, base - 92, 18, 6, Ink::Stone);
    canvas.ellipse(160, base - 92, 16, 5, Ink::Slate);
    PixelFont::draw(canvas, "H", 159, base - 94, Ink::Lemon);
    canvas.set(158, base - 94, Ink::Lemon);
    // Adds a column directly left of where the letter starts, which makes its left stroke heavier.
    canvas.vline(158, base - 94, base - 90, Ink::Lemon);
    windowRows(canvas, 118, base - 76, 3, 2, 7, 8, 5, 6, Ink::Sky, Ink::Silver);
    windowRows(canvas, 171, base - 76, 3, 2, 7, 8, 5, 6, Ink::Sky, Ink::Silver);
    redCross(canvas, 160, base - 68, 7, 5);
    sign(canvas, 160, base - 46, "HOSPITAL", Ink::White, Ink::Red, 3);
    // Entrance: a canopy over sliding glass doors.
    canvas.rect(138, base - 24, 44, 24, Ink::Ice);
    canvas.frame(137, base - 25, 46, 26, Ink::Outline);
    canvas.vline(160, base - 24, base - 1, Ink::Ash);
    canvas.rect(139, base - 22, 3, 10, Ink::White);
    // Comes after the doors because it hangs in front of their top. It is 56 wide against their 44
    // and so overhangs them by 6 pixels on both sides.
    awning(canvas, 132, base - 30, 56, Ink::Red, Ink::White);
    sign(canvas, 240, base - 22, "EMERGENCY", Ink::Red, Ink::White, 2);

    // Driveway and the street in front.
    tiles.fillArea(canvas, 126, base, 68, Height - base, Tile::Asphalt);
    canvas.hline(126, 193, base, Ink::Stone);
    // Painted after the driveway, so the pavement crosses it unbroken and the asphalt shows again
    // from row 180.
    tiles.fillArea(canvas, 0, 166, Width, 14, Tile::Sidewalk);
    canvas.hline(0, Width - 1, 165, Ink::Stone);
    for (const int x : {10, 62, 302}) {
        // The tree's own position serves as its number, which gives each a different one without
        // touching the scene's generator.
        place(canvas, roundTree(24, static_cast<std::uint64_t>(x)), x, 150);
    }
    for (const int x : {36, 96, 212, 276}) {
        place(canvas, bush(16, static_cast<std::uint64_t>(x) + 5), x, base + 6);
    }
    canvas.stamp(ambulance(), 176, base + 10);
    Outfit nurse{Ink::White, Ink::White, Ink::Gold, Ink::Skin, Ink::White};
    place(canvas, person(nurse, Pose::Stand), 132, base + 8);
    place(canvas, dabbo(Pose::Walk), 104, base + 26);
    return canvas;
}

namespace {

// The shaft fills rows `top` to `bottom` - 1 and is 7 wide; capital and foot add three rows each
// beyond that, and the outline reaches from x - 3 to x + 9. A caller must leave that room: for a
// column standing on row 128, `bottom` is 125.
void column(Canvas& canvas, int x, int top, int bottom)
{
    canvas.rect(x, top, 7, bottom - top, Ink::White);
    canvas.vline(x + 5, top, bottom - 1, Ink::Silver);
    canvas.vline(x + 6, top, bottom - 1, Ink::Ash);
    canvas.vline(x + 2, top + 3, bottom - 3, Ink::Silver);
    // Capital and base.
    canvas.rect(x - 2, top - 3, 11, 3, Ink::Silver);
    canvas.hline(x - 2, x + 8, top - 3, Ink::White);
    canvas.rect(x - 2, bottom, 11, 3, Ink::Silver);
    // The outlines come last because they run over the edges of the parts just filled.
    canvas.frame(x - 3, top - 4, 13, 5, Ink::Outline);
    canvas.frame(x - 3, bottom - 1, 13, 5, Ink::Outline);
    canvas.vline(x - 1, top, bottom - 1, Ink::Outline);
    canvas.vline(x + 7, top, bottom - 1, Ink::Outline);
}

Canvas flag()
{
    return pixelArt({
        "KKKKKKKKKKKK",
        "KTTTTTTTTTTK",
        "KWWWWYYWWWWK",
        "KWWWYYYYWWWK",
        "KWWWWYYWWWWK",
        "KTTTTTTTTTTK",
        "KKKKKKKKKKKK",
    });
}

} // namespace

Canvas paintCourthouse()
{
    Canvas canvas(Width, Height);
    sky(canvas, 100, {Ink::Ocean, Ink::Sky, Ink::Ice}, 6);
    cloud(canvas, 20, 14, 56, 31);
    cloud(canvas, 250, 8, 50, 32);
    const TilePainter tiles(0xC0C0);
    tiles.fillArea(canvas, 0, 100, Width, Height - 100, Tile::Grass);

    const int base = 128;
    // The dome on its drum, behind the pediment.
    canvas.rect(142, 22, 36, 20, Ink::Silver);
    canvas.hline(142, 177, 22, Ink::White);
    canvas.frame(141, 21, 38, 22, Ink::Outline);
    for (int x = 146; x < 176; x += 5) {
        canvas.rect(x, 25, 2, 10, Ink::Stone);
    }
    {
        // The dome gets a canvas of its own so that the shading below tests dome pixels alone and
        // the outline follows nothing but its shape.
        Canvas dome(44, 18);
        dome.ellipse(21, 17, 19, 15, Ink::Teal);
        // The ellipse is centred on the bottom row, so the canvas cuts off its lower half.
        // Clearing that row as well gives a flat foot on row 16.
        dome.rect(0, 17, 44, 1, Ink::Clear);
        for (int y = 0; y < 18; ++y) {
            for (int x = 21; x < 44; ++x) {
                // Light falls from the left: columns up to 20 stay teal, 21 to 30 are a dithered
                // mix and those beyond 30 turn fully dark. The test for teal keeps the
                // surroundings empty.
                if (dome.at(x, y) == Ink::Teal && (x > 30 || Canvas::ditherPick(x, y, 8))) {
                    dome.set(x, y, Ink::Pine);
                }
            }
        }
        dome.set(14, 6, Ink::Sky);
        dome.set(13, 7, Ink::Sky);
        dome.set(12, 8, Ink::Sky);
        canvas.blit(dome.outlined(), 138, 4);
        canvas.vline(160, 0, 3, Ink::Outline);
        canvas.disc(160, 1, 1, Ink::Gold);
    }
    // Wings with tall windows.
    block(canvas, {36, base, 250, 58, 6, Ink::Cream, Ink::Ash});
    windowRows(canvas, 46, base - 48, 5, 2, 6, 14, 8, 8, Ink::Ocean, Ink::White);
    windowRows(canvas, 230, base - 48, 4, 2, 6, 14, 8, 8, Ink::Ocean, Ink::White);
    // Portico: pediment with the scales, the name, six columns.
    canvas.polygon({{98, 56}, {160, 34}, {222, 56}}, Ink::Silver);
    // The smaller cream triangle leaves a silver rim showing as the cornice. Just the two slopes
    // are outlined below; the name board's frame on row 55 closes the bottom.
    canvas.polygon({{106, 54}, {160, 39}, {214, 54}}, Ink::Cream);
    canvas.line(98, 56, 160, 34, Ink::Outline);
    canvas.line(160, 34, 222, 56, Ink::Outline);
    // The scales of justice.
    canvas.vline(160, 41, 52, Ink::Gold);
    canvas.hline(150, 170, 43, Ink::Gold);
    canvas.hline(156, 164, 52, Ink::Gold);
    // Both pans hang 9 pixels from the post at 160, so the scales are level.
    for (const int pan : {151, 169}) {
        canvas.line(pan, 44, pan - 3, 48, Ink::Orange);
        canvas.line(pan, 44, pan + 3, 48, Ink::Orange);
        canvas.hline(pan - 4, pan + 4, 49, Ink::Gold);
        canvas.hline(pan - 3, pan + 3, 50, Ink::Orange);
    }
    canvas.rect(96, 56, 129, 10, Ink::Silver);
    canvas.frame(95, 55, 131, 12, Ink::Outline);
    // Centred by taking half the text's width from 160, the middle of the board. The board is 129
    // pixels wide, so a longer name needs a wider one.
    PixelFont::draw(canvas, "ZARVELLO COURTHOUSE", 160 - PixelFont::width("ZARVELLO COURTHOUSE") / 2, 58,
        Ink::Stone);
    canvas.rect(102, 67, 117, base - 67, Ink::Sand);
    canvas.rect(146, base - 26, 28, 26, Ink::Brown);
    canvas.frame(145, base - 27, 30, 27, Ink::Outline);
    canvas.vline(160, base - 26, base - 1, Ink::Umber);
    canvas.set(157, base - 13, Ink::Gold);
    canvas.set(163, base - 13, Ink::Gold);
    for (int i = 0; i < 6; ++i) {
        // Painted after the door so that the portico stands in front of it. The third and fourth
        // columns start at 145 and 166 and hide the door's sides, while the handles at 157 and 163
        // stay visible between them.
        column(canvas, 103 + i * 21, 70, base - 3);
    }
    // Steps down to the lawn.
    for (int step = 0; step < 4; ++step) {
        const int y = base + step * 3;
        // Each step is 4 pixels longer at both ends than the one above: the first spans 92 to 228,
        // the fourth 80 to 240. The outline under them and the start of the path are fixed to four
        // steps of three rows, so they must move if the count changes.
        canvas.rect(92 - step * 4, y, 137 + step * 8, 3, step % 2 == 0 ? Ink::Silver : Ink::White);
        canvas.hline(92 - step * 4, 228 + step * 4, y + 2, Ink::Ash);
        canvas.vline(91 - step * 4, y, y + 2, Ink::Outline);
        canvas.vline(229 + step * 4, y, y + 2, Ink::Outline);
    }
    canvas.hline(79, 240, base + 12, Ink::Outline);
    tiles.fillArea(canvas, 140, base + 13, 40, Height - base - 13, Tile::Cobbles);
    canvas.vline(139, base + 13, Height, Ink::Slate);
    canvas.vline(180, base + 13, Height, Ink::Slate);
    // Flag poles, trimmed trees, hedges.
    for (const int x : {22, 298}) {
        canvas.vline(x, 40, base + 8, Ink::Stone);
        canvas.vline(x + 1, 40, base + 8, Ink::Outline);
        canvas.disc(x, 39, 1, Ink::Gold);
        canvas.stamp(flag(), x + 2, 41);
    }
    for (const int x : {60, 112, 208, 262}) {
        place(canvas, bush(22, static_cast<std::uint64_t>(x), Ink::Forest), x, base + 16);
    }
    for (const int x : {40, 284}) {
        place(canvas, roundTree(26, static_cast<std::uint64_t>(x) * 3, Ink::Forest), x, 170);
    }
    Outfit lawyer{Ink::Slate, Ink::Slate, Ink::Outline, Ink::Clay, Ink::Clear};
    place(canvas, person(lawyer, Pose::Walk).flippedX(), 188, 160);
    place(canvas, dabbo(Pose::Stand), 150, 168);
    return canvas;
}

namespace {

// The cord meets the middle column, three pixels from the left. Callers rely on that: they stamp
// at x - 3 under a string's point or draw the cord at x + 3.
Canvas lantern()
{
    return pixelArt({
        "..KYK..",
        ".KRRRK.",
        "KRRyRRK",
        "KRyRRRK",
        "KRRRRmK",
        ".KmmmK.",
        "..KYK..",
        "...Y...",
    });
}

// A curved tiled roof with upturned gold eaves, `width` wide at its foot.
void pagodaRoof(Canvas& canvas, int x, int y, int width, int height)
{
    for (int row = 0; row < height; ++row) {
        // Integer steps of one and a half pixels per row give the slope. For a height of 12 the
        // top row is drawn in by 18 on both sides and the last row by 1.
        const int inset = (height - row) * 3 / 2;
        canvas.hline(x + inset, x + width - 1 - inset, y + row, row % 3 == 2 ? Ink::Pine : Ink::Forest);
    }
    for (int tile = x + 4; tile < x + width - 4; tile += 4) {
        for (int row = y + 2; row < y + height; ++row) {
            // Recolours plain roof pixels and nothing else, so the seams stop at the slanting edge
            // and leave the sky and walls beside it untouched.
            if (canvas.at(tile, row) == Ink::Forest) {
                canvas.set(tile, row, Ink::Pine);
            }
        }
    }
    canvas.hline(x, x + width - 1, y + height, Ink::Gold);
    canvas.hline(x, x + width - 1, y + height + 1, Ink::Orange);
    // The eave tips curl up.
    canvas.line(x - 4, y + height - 4, x, y + height, Ink::Gold);
    canvas.line(x + width + 3, y + height - 4, x + width - 1, y + height, Ink::Gold);
    // With the tips the roof is 10 pixels wider than `width` and may cover what stands beside it,
    // so neighbours are painted first.
    canvas.set(x - 5, y + height - 5, Ink::Gold);
    canvas.set(x + width + 4, y + height - 5, Ink::Gold);
    canvas.hline(x + height * 3 / 2, x + width - 1 - height * 3 / 2, y - 1, Ink::Gold);
}

void lattice(Canvas& canvas, int x, int y, int width, int height)
{
    canvas.rect(x, y, width, height, Ink::Lemon);
    // Bars every 3 pixels leave panes of 2 x 2. A width of 22 ends on a bar at 21, while 30 ends
    // with two lit columns against the frame.
    for (int i = x; i < x + width; i += 3) {
        canvas.vline(i, y, y + height - 1, Ink::Maroon);
    }
    for (int j = y; j < y + height; j += 3) {
        canvas.hline(x, x + width - 1, j, Ink::Maroon);
    }
    canvas.frame(x - 1, y - 1, width + 2, height + 2, Ink::Outline);
}

// A long golden dragon winding along the sign board, head to the right.
Canvas dragon()
{
    Canvas beast(56, 16);
    for (int x = 0; x < 44; ++x) {
        const double t = x / 44.0;
        // One and a half waves over the 44 columns, swinging 3 rows about row 8, so the body's
        // middle stays within rows 5 to 11 and leaves room for spines and legs on the 16 rows.
        const int y = 8 + static_cast<int>(std::lround(3.0 * std::sin(t * 2.0 * std::numbers::pi * 1.5)));
        // Halved by integer division when drawn: the first three columns are one pixel thick, and
        // from the fourth on the body is three.
        const int thickness = x < 6 ? 1 + x / 3 : 3;
        beast.vline(x, y - thickness / 2, y + thickness / 2, Ink::Gold);
        beast.set(x, y + thickness / 2, Ink::Orange);
        if (x % 4 == 2 && x > 6) {
            beast.set(x, y - thickness / 2 - 1, Ink::Red);
        }
    }
    // Set on from column 42, over the body's last two columns, so no seam shows at the neck.
    beast.blit(pixelArt({
                   "..RR.R....",
                   "..YYYYY...",
                   ".YYKYYYYY.",
                   "YYYYYYYRR.",
                   "YYYYOO....",
                   ".YYYYYYRR.",
                   "..OOO.....",
               }),
        42, 3);
    // Two little legs.
    beast.set(14, 11, Ink::Gold);
    beast.set(14, 12, Ink::Orange);
    beast.set(32, 12, Ink::Gold);
    beast.set(32, 13, Ink::Orange);
    // Outlined once everything is joined, which gives body, head and legs a single contour.
    return beast.outlined();
}

} // namespace

Canvas paintGoldenDragon()
{
    Canvas canvas(Width, Height);
    sky(canvas, 90, {Ink::Indigo, Ink::Plum, Ink::Rose, Ink::Peach}, 6);
    cloud(canvas, 30, 18, 60, 61, Ink::Peach, Ink::Rose);
    cloud(canvas, 230, 30, 50, 62, Ink::Peach, Ink::Rose);
    const TilePainter tiles(0xD4A6);
    tiles.fillArea(canvas, 0, 90, Width, Height - 90, Tile::Cobbles);

    const int base = 140;
    // Neighbours: a tea house on the left, a grocer on the right.
    block(canvas, {-4, base - 6, 70, 70, 6, Ink::Cream, Ink::Slate});
    windowRows(canvas, 6, base - 66, 3, 2, 10, 12, 8, 10, Ink::Teal, Ink::Maroon);
    sign(canvas, 30, base - 30, "TEA", Ink::Red, Ink::Gold, 3);
    block(canvas, {256, base - 6, 68, 76, 6, Ink::Sand, Ink::Slate});
    windowRows(canvas, 264, base - 72, 3, 2, 10, 12, 6, 10, Ink::Teal, Ink::Red);
    sign(canvas, 290, base - 34, "NOODLES", Ink::Gold, Ink::Maroon, 2);
    awning(canvas, 260, base - 24, 58, Ink::Red, Ink::Gold);

    // The Golden Dragon: red walls, two green roofs, a round moon door.
    block(canvas, {74, base, 172, 92, 4, Ink::Red, Ink::Maroon});
    // The two roofs leave a band for the sign. With the base at 140 the upper one fills rows 35 to
    // 49 and the lower one starts at 87, and the framed board takes rows 50 to 84 between them.
    pagodaRoof(canvas, 66, base - 104, 188, 12);
    pagodaRoof(canvas, 70, base - 52, 180, 8);
    lattice(canvas, 86, base - 84, 22, 16);
    lattice(canvas, 212, base - 84, 22, 16);
    // The sign board.
    canvas.rect(112, base - 89, 96, 33, Ink::Maroon);
    canvas.frame(113, base - 88, 94, 31, Ink::Gold);
    canvas.frame(111, base - 90, 98, 35, Ink::Outline);
    PixelFont::drawCentred(canvas, "GOLDEN DRAGON", 160, base - 85, Ink::Gold);
    canvas.stamp(dragon(), 131, base - 77, 0, 0);
    // Moon door and lattice windows either side.
    canvas.disc(160, base - 20, 19, Ink::Gold);
    canvas.disc(160, base - 20, 17, Ink::Umber);
    canvas.rect(140, base, 41, 2, Ink::Clear);
    canvas.rect(150, base - 30, 21, 30, Ink::Brown);
    canvas.vline(160, base - 30, base - 1, Ink::Umber);
    canvas.frame(149, base - 31, 23, 31, Ink::Outline);
    canvas.set(157, base - 15, Ink::Gold);
    canvas.set(163, base - 15, Ink::Gold);
    // Lays the cobbles back on the strip of 41 x 2 pixels cleared above, so the street runs up to
    // the threshold.
    tiles.fillArea(canvas, 140, base, 41, 2, Tile::Cobbles);
    lattice(canvas, 92, base - 34, 30, 22);
    lattice(canvas, 198, base - 34, 30, 22);
    // Gold pillars at the corners.
    for (const int x : {76, 240}) {
        canvas.rect(x, base - 48, 4, 48, Ink::Gold);
        canvas.vline(x + 3, base - 48, base - 1, Ink::Orange);
        canvas.frame(x - 1, base - 49, 6, 50, Ink::Outline);
    }
    // Lantern strings across the street and under the eaves.
    for (int x = 0; x < Width; ++x) {
        const double t = (x % 80) / 80.0;
        // A parabola over each 80 columns, 0 at the ends and 10 at the middle, so a string hangs
        // from row 6 down to 16. Its four lanterns sit at columns 10, 30, 50 and 70, where the
        // string is at rows 10, 15, 15 and 10.
        const int y = 6 + static_cast<int>(10.0 * 4.0 * t * (1.0 - t));
        canvas.set(x, y, Ink::Outline);
        if (x % 20 == 10) {
            canvas.stamp(lantern(), x - 3, y + 1);
        }
    }
    for (const int x : {92, 124, 192, 224}) {
        canvas.vline(x + 3, base - 40, base - 38, Ink::Outline);
        canvas.stamp(lantern(), x, base - 38);
    }
    // Bamboo in pots by the door.
    for (const int x : {128, 186}) {
        canvas.rect(x, base - 8, 8, 8, Ink::Teal);
        canvas.frame(x - 1, base - 9, 10, 10, Ink::Outline);
        for (int stalk = 0; stalk < 3; ++stalk) {
            const int sx = x + 1 + stalk * 3;
            // The stalks stand 3 pixels apart and each is 4 shorter than the one before it. Leaves
            // turn right on the first and third and left on the second.
            canvas.vline(sx, base - 30 + stalk * 4, base - 9, Ink::Grass);
            for (int knot = base - 26 + stalk * 4; knot < base - 9; knot += 5) {
                canvas.set(sx, knot, Ink::Forest);
                canvas.set(sx + (stalk % 2 == 0 ? 1 : -1), knot - 1, Ink::Lime);
                canvas.set(sx + (stalk % 2 == 0 ? 2 : -2), knot - 2, Ink::Lime);
            }
        }
    }
    Outfit waiter{Ink::White, Ink::Outline, Ink::Outline, Ink::Skin, Ink::Clear};
    // The three figures are placed from the farthest to the nearest, so a nearer one would cover
    // those behind it.
    place(canvas, person(waiter, Pose::Stand), 136, base + 16);
    place(canvas, dabbo(Pose::Walk), 186, base + 22);
    Outfit diner{Ink::Gold, Ink::Indigo, Ink::Brown, Ink::Peach, Ink::Clear};
    place(canvas, person(diner, Pose::Walk).flippedX(), 262, base + 28);
    return canvas;
}

} // namespace dz::content
