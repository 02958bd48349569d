/*
 * Paints four intro pictures back to front, so each call covers what lies under it: sky, distant
 * shapes, tiled ground, then sprites. Helpers in the unnamed namespaces mostly build small sprite
 * canvases that the painters stamp or place; butte() draws straight onto the scene instead. The
 * pictures share no state: each painter makes its own canvas, tile painter and, where details are
 * scattered, seeded Random. Many positions are tied to one another as plain numbers, such as the
 * cabin window and the light painted over it, so moving one element often means moving its
 * partner.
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

// A passenger jet from the side, nose to the right, `length` long.
Canvas jet(int length)
{
    // Every measure below derives from length, so one routine serves both the distant jet and the
    // airliner. At length 168 the height is 42, the centre line row 23 and the hull radius 7.
    const int height = length / 4;
    Canvas plane(length, height + 8);
    const int body = height / 2 + 2; // fuselage centre line
    // The minimum keeps a tiny jet solid: length 36 would give a radius of 1, so it is raised to
    // 3.
    const int radius = std::max(length / 22, 3);
    // Fuselage: a long capsule with a rounded nose and a tapered tail.
    plane.rect(radius * 2, body - radius, length - radius * 4, radius * 2 + 1, Ink::White);
    // The nose ellipse ends exactly in the last column: at length 168 its centre is 153 and its
    // half-length 14, which reaches 167.
    plane.ellipse(length - radius * 2 - 1, body, radius * 2, radius, Ink::White);
    plane.polygon({{radius * 2, body - radius}, {2, body - radius - 2}, {radius * 2, body + radius}}, Ink::White);
    // Belly in shade, a stripe along the windows, the cockpit glass.
    plane.hline(radius, length - radius * 2, body + radius, Ink::Silver);
    plane.hline(radius * 2, length - radius * 3, body + radius - 1, Ink::Silver);
    plane.hline(radius * 2, length - radius * 2, body + 1, Ink::Ocean);
    // One window every third pixel, starting clear of the tail and stopping short of the cockpit
    // glass: columns 21 to 138 at length 168.
    for (int x = radius * 3; x < length - radius * 4; x += 3) {
        plane.set(x, body - 1, Ink::Ocean);
    }
    plane.rect(length - radius * 2, body - radius / 2 - 1, radius, 2, Ink::Night);
    // Tail fin with the airline's sun, and the tail plane.
    plane.polygon({{radius * 2 + 4, body - radius}, {2, 1}, {radius + 2, 1}, {radius * 4 + 4, body - radius}},
        Ink::Red);
    plane.disc(radius + 4, body - radius - 4, 2, Ink::Gold);
    plane.polygon({{2, body - 2}, {radius * 3, body - 2}, {radius * 3, body}, {4, body}}, Ink::Silver);
    // The near wing, swept back and seen a little from above, and the engine
    // slung under it.
    const int root = length / 2 + length / 10;
    // The tip lies a quarter of the length behind the root and is narrower than it. The canvas is
    // 8 rows taller than height so the tip fits: at length 168 it reaches row 47 of 50.
    plane.polygon({{root - length / 7, body + 1}, {root, body + 1}, {root - length / 4, body + height / 2 + 3},
                      {root - length / 4 - length / 14, body + height / 2 + 3}},
        Ink::Silver);
    plane.line(root, body + 1, root - length / 4, body + height / 2 + 3, Ink::Ash);
    const int engineX = root - length / 9;
    const int engineY = body + radius + 2;
    // Both engine measures have floors for the same reason as the hull radius: at length 36 they
    // would come out as 2 and 1, and become 3 and 2.
    const int engineLength = std::max(length / 14, 3);
    const int engineRadius = std::max(radius / 2, 2);
    plane.ellipse(engineX, engineY, engineLength, engineRadius, Ink::Ash);
    plane.hline(engineX - engineLength, engineX + engineLength, engineY + engineRadius, Ink::Stone);
    plane.hline(engineX - engineLength + 1, engineX + engineLength - 1, engineY - engineRadius, Ink::White);
    plane.vline(engineX + engineLength, engineY - engineRadius + 1, engineY + engineRadius - 1, Ink::Slate);
    return plane.outlined();
}

// Takes a finished jet() sprite and must be given the same length, because the wheel positions are
// worked out again from it rather than measured from the sprite.
Canvas gear(Canvas plane, int length)
{
    // Wheels under the nose and the wings, drawn below the outline.
    Canvas withGear(plane.width(), plane.height() + 5);
    // Repeats the centre line sum from jet() with 3 in place of 2, so row 24 against 23 at length
    // 168, since the sprite passed in already has its outline. Change both sums together.
    const int body = (length / 4) / 2 + 3;
    const int radius = std::max(length / 22, 3);
    // At length 168 the wheels stand at columns 80 and 140, with struts from row 31 and wheel
    // centres on row 37.
    for (const int x : {length / 2 - 4, length - radius * 4}) {
        withGear.vline(x, body + radius, body + radius + 5, Ink::Stone);
        withGear.disc(x, body + radius + 6, 2, Ink::Outline);
        withGear.set(x, body + radius + 6, Ink::Stone);
    }
    // The plane goes on last so that the engine and hull hide the tops of the struts; drawn first,
    // it would have the struts running across it.
    withGear.blit(plane, 0, 0);
    return withGear;
}

} // namespace

Canvas paintAirport()
{
    Canvas canvas(Width, Height);
    sky(canvas, 92, {Ink::Ocean, Ink::Sky, Ink::Sky, Ink::Ice}, 6);
    cloud(canvas, 40, 26, 58, 41);
    cloud(canvas, 190, 12, 44, 42);
    cloud(canvas, 268, 36, 40, 43);
    // A jet climbing away in the distance.
    {
        Canvas small = jet(36);
        // The 12 extra rows are room for the slant applied below.
        Canvas tilted(small.width(), small.height() + 12);
        for (int x = 0; x < small.width(); ++x) {
            for (int y = 0; y < small.height(); ++y) {
                // Shears the sprite instead of rotating it: each column moves down by 12 - x / 3,
                // so the tail drops 12 rows and every three columns towards the nose gain one row.
                // The plane climbs to the right with no resampling.
                tilted.set(x, y + 12 - x / 3, small.at(x, y));
            }
        }
        canvas.blit(tilted, 122, 22);
        // A dashed vapour trail: two white pixels, then a gap of two, running back from the tail.
        // It falls from row 38 to row 52 over 44 columns, close to the one-in-three slope of the
        // sheared jet.
        for (int i = 0; i < 24; i += 2) {
            canvas.set(122 - i * 2, 38 + i * 2 / 3, Ink::White);
            canvas.set(121 - i * 2, 38 + i * 2 / 3, Ink::White);
        }
    }
    const TilePainter tiles(0xA1A1);
    tiles.fillArea(canvas, 0, 92, Width, 12, Tile::Grass);

    // Terminal with its glass front, and the control tower.
    const int base = 104;
    block(canvas, {70, base, 250, 30, 6, Ink::Silver, Ink::Ash});
    // Panes are 7 wide on a pitch of 8, so one column of wall shows between them as a glazing bar.
    // The two Ice pixels make a slanting glint in each pane.
    for (int x = 74; x < 318; x += 8) {
        canvas.rect(x, base - 24, 7, 20, Ink::Sky);
        canvas.hline(x, x + 6, base - 24, Ink::Ocean);
        canvas.set(x + 1, base - 22, Ink::Ice);
        canvas.set(x + 2, base - 21, Ink::Ice);
    }
    sign(canvas, 196, base - 46, "ZARVELLO AIRPORT", Ink::Ocean, Ink::White, 3);
    canvas.vline(170, base - 36, base - 31, Ink::Outline);
    canvas.vline(222, base - 36, base - 31, Ink::Outline);
    {
        const int x = 26;
        canvas.rect(x, 36, 14, base - 36, Ink::Silver);
        canvas.vline(x + 11, 36, base - 1, Ink::Ash);
        canvas.vline(x + 12, 36, base - 1, Ink::Ash);
        canvas.frame(x - 1, 35, 16, base - 35, Ink::Outline);
        for (int y = 44; y < base - 6; y += 10) {
            canvas.rect(x + 5, y, 3, 4, Ink::Ocean);
        }
        // The cab is painted after the shaft and is wider, 30 pixels against 14, so it overhangs
        // by 8 on either side and hides the top of the shaft's frame.
        canvas.rect(x - 8, 22, 30, 14, Ink::Teal);
        canvas.hline(x - 8, x + 21, 22, Ink::Sky);
        for (int px = x - 6; px < x + 20; px += 5) {
            canvas.vline(px, 24, 33, Ink::Slate);
        }
        canvas.frame(x - 9, 21, 32, 16, Ink::Outline);
        canvas.rect(x - 10, 16, 34, 5, Ink::Slate);
        canvas.frame(x - 11, 15, 36, 7, Ink::Outline);
        canvas.vline(x + 7, 4, 14, Ink::Outline);
        canvas.set(x + 7, 3, Ink::Red);
        canvas.hline(x + 4, x + 10, 8, Ink::Outline);
    }
    // The apron and runway.
    tiles.fillArea(canvas, 0, base, Width, Height - base, Tile::Asphalt);
    // Covers the first row of asphalt with a pale kerb, which separates the apron from the
    // terminal wall.
    canvas.hline(0, Width - 1, base, Ink::Stone);
    for (int x = 0; x < Width; x += 20) {
        canvas.rect(x, 150, 12, 2, Ink::White);
    }
    canvas.hline(0, Width - 1, 138, Ink::Gold);
    canvas.hline(0, Width - 1, 170, Ink::White);
    for (int i = 0; i < 5; ++i) {
        canvas.rect(282 + (i % 2) * 0, 154 + i * 3, 30, 2, Ink::White);
    }
    PixelFont::draw(canvas, "27", 293, 172, Ink::White);

    // The big jet on the taxiway.
    const Canvas airliner = gear(jet(168), 168);
    // Stamped after the ground markings so that the jet hides the gold taxi line and the runway
    // dashes behind it.
    canvas.stamp(airliner, 66, 102, 3, 3);
    // Windsock, luggage cart, cones, and the travellers.
    canvas.vline(300, 80, base + 4, Ink::Stone);
    canvas.frame(299, 79, 3, base - 74, Ink::Outline);
    // The pole is drawn again because the bottom edge of the 30-row frame, which starts at row 79,
    // falls on row 108, the pole's last pixel.
    canvas.vline(300, 80, base + 4, Ink::Stone);
    canvas.stamp(pixelArt({
                     "KKKKKKKKKK...",
                     "KOOWWOOWWOKK.",
                     "KOOWWOOWWOOOK",
                     "KKKKKKKKKKKK.",
                 }),
        301, 80);
    canvas.stamp(pixelArt({
                     "KKKKKKKKKKKKKKKK",
                     "KRRRKBBBBKYYYYYK",
                     "KRRRKBBBBKYYYYYK",
                     "KKKKKKKKKKKKKKKK",
                     "KaaaaaaaaaaaaaaKK",
                     "KKKKKKKKKKKKKKKK.",
                     ".KSK.......KSK...",
                     "..K.........K....",
                 }),
        20, 150);
    for (const int x : {250, 264}) {
        canvas.stamp(pixelArt({
                         "..K..",
                         ".KOK.",
                         ".KWK.",
                         "KOOOK",
                         "KKKKK",
                     }),
            x, 160);
    }
    Outfit pilot{Ink::White, Ink::Night, Ink::Brown, Ink::Skin, Ink::Night};
    place(canvas, person(pilot, Pose::Walk), 240, 148);
    place(canvas, dabbo(Pose::Walk), 52, 170);
    return canvas;
}

namespace {

// A flat-topped butte with banded cliffs, shaded on its right.
void butte(Canvas& canvas, int x, int base, int width, int height, Ink rock, Ink band, Ink shade)
{
    // The x and width given are those of the cliff at its foot; the top is 6 pixels narrower on
    // each side, and the scree reaches 10 beyond it.
    const int top = base - height;
    // A scree slope at the foot, then the cliff standing on it.
    const int skirt = base - height / 3;
    for (int y = skirt; y <= base; ++y) {
        // The scree widens from 0 at the skirt to 12 at the base. With base 100 and height 36 the
        // skirt is row 88, so row 94 spreads by 6. The minimum divisor of 1 prevents a division by
        // zero when height is below 3.
        const int spread = (y - skirt) * 12 / std::max(base - skirt, 1);
        for (int px = x + 2 - spread; px <= x + width - 2 + spread; ++px) {
            canvas.set(px, y, Canvas::ditherPick(px, y, 5) ? rock : shade);
        }
    }
    canvas.line(x + 2, skirt, x - 10, base, Ink::Outline);
    canvas.line(x + width - 2, skirt, x + width + 10, base, Ink::Outline);
    canvas.polygon({{x + 6, top}, {x + width - 6, top}, {x + width, base}, {x, base}}, rock);
    // Strata every fifth row, starting 4 below the top: rows 68, 73 and on to 98 for a butte of
    // height 36 on base 100. Passing one ink as both rock and band gives a plain cliff, as the far
    // buttes do.
    for (int y = top + 4; y < base; y += 5) {
        for (int px = x; px <= x + width; ++px) {
            // Testing for the rock ink makes each band follow the sloping sides instead of running
            // out over the sky.
            if (canvas.at(px, y) == rock) {
                canvas.set(px, y, band);
            }
        }
    }
    // Has to come after the bands, since it turns both rock and band into shade over the right
    // third. For x 244 and width 90 that starts at column 304.
    for (int y = top; y <= base; ++y) {
        for (int px = x + width * 2 / 3; px <= x + width; ++px) {
            const Ink ink = canvas.at(px, y);
            if (ink == rock || ink == band) {
                canvas.set(px, y, shade);
            }
        }
    }
    // The lit rim and the outlines come last, or the shading pass would darken the right end of
    // the rim wherever its ink matched rock or band.
    canvas.hline(x + 6, x + width - 6, top, Palette::lighter(rock));
    canvas.line(x + 6, top, x, base, Ink::Outline);
    canvas.line(x + width - 6, top, x + width, base, Ink::Outline);
    canvas.hline(x + 6, x + width - 6, top - 1, Ink::Outline);
}

// The seed only varies where the arms join and how far they rise; the trunk is the same for a
// given height. The draws are taken in a fixed order, so adding one in between reshapes the cacti.
Canvas saguaro(int height, std::uint64_t seed)
{
    Random random(seed);
    Canvas cactus(24, height);
    const int cx = 12;
    // One upright stem: a rectangle capped by a disc of half its width, with the dark edge on the
    // right, the light on the left and a dark nick every fourth row down the middle.
    auto limb = [&cactus](int x, int top, int bottom, int width) {
        cactus.rect(x - width / 2, top + width / 2, width, bottom - top - width / 2, Ink::Grass);
        cactus.disc(x, top + width / 2, width / 2, Ink::Grass);
        cactus.vline(x + width / 2 - 1, top + 1, bottom, Ink::Forest);
        cactus.vline(x - width / 2 + 1, top + 2, bottom, Ink::Lime);
        for (int y = top + 3; y < bottom; y += 4) {
            cactus.set(x, y, Ink::Forest);
        }
    };
    limb(cx, 0, height - 1, 6);
    // The row where the elbow leaves the trunk. At height 52 it lies between 17 and 26, always in
    // the middle part of the plant.
    const int leftArm = random.range(height / 3, height / 2);
    cactus.rect(cx - 8, leftArm, 6, 4, Ink::Grass);
    cactus.hline(cx - 8, cx - 3, leftArm + 3, Ink::Forest);
    // The upright ends on the elbow's bottom row, leftArm + 3, so the two pieces join in a square
    // corner with no gap.
    limb(cx - 7, leftArm - random.range(6, 10), leftArm + 3, 4);
    const int rightArm = random.range(height / 4, height / 2);
    cactus.rect(cx + 2, rightArm, 7, 4, Ink::Grass);
    cactus.hline(cx + 3, cx + 8, rightArm + 3, Ink::Forest);
    limb(cx + 8, rightArm - random.range(8, 12), rightArm + 3, 4);
    // The flowers go on after the trunk, which would otherwise paint over them.
    cactus.set(cx - 1, 1, Ink::Rose);
    cactus.set(cx + 1, 0, Ink::Rose);
    return cactus.outlined();
}

// The art carries its own K outline, so unlike the cactus this sprite is returned without an
// outlining pass.
Canvas pickup(Ink body)
{
    const std::vector<std::string> art{
        "...............KKKKKKKKK........",
        "..............KwwwwwwwwwK.......",
        ".............KQIIIIKIIIIkK......",
        "KKKKKKKKKKKKKKQIIIIKIIIIkkK.....",
        "KwwwwwwwwwwwwKQQQQQQQQQQQQKKKKK.",
        "KQQQQQQQQQQQQKQQQQQQQQQQQQQQQQyK",
        "KQQQQQQQQQQQQKQQQQQQQQQQQQQQQQyK",
        "KqqqqKKKKqqqqKqqqqqqqqqqKKKKqqqK",
        "KqqqKSSSSKqqqqqqqqqqqqqKSSSSKqqK",
        ".KKKSaaaSKKKKKKKKKKKKKKSaaaSKKK.",
        "...KSaHaSK............KSaHaSK...",
        "....KSSSK..............KSSSK....",
        ".....KKK................KKK.....",
    };
    Canvas truck(32, static_cast<int>(art.size()));
    for (int y = 0; y < truck.height(); ++y) {
        // Runs to each row's own length, so a row shorter than the 32-pixel canvas simply leaves
        // its right end untouched.
        for (int x = 0; x < static_cast<int>(art[static_cast<std::size_t>(y)].size()); ++x) {
            const char c = art[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            // Q, q and w are caught before the shared lookup and become the body ink, its darker
            // and its lighter tone. One drawing can thus be recoloured, but those three letters
            // cannot carry any other ink in it.
            truck.set(x, y,
                c == 'Q'   ? body
                    : c == 'q' ? Palette::darker(body)
                    : c == 'w' ? Palette::lighter(body)
                               : inkOfArtCharacter(c));
        }
    }
    return truck;
}

} // namespace

Canvas paintDesertRoad()
{
    Canvas canvas(Width, Height);
    // The fixed seed repeats the same scatter of scrub. Each draw moves the sequence on, so an
    // extra one shifts everything scattered after it.
    Random random(0x5EED0004);
    sky(canvas, 100, {Ink::Sky, Ink::Sky, Ink::Ice, Ink::Cream}, 6);
    // Sun and sky kept clear of the top right, where the intro menu sets its title.
    sun(canvas, 150, 26, 12, Ink::White, Ink::Lemon);
    cloud(canvas, 36, 20, 40, 51);
    // Far buttes in the haze, near ones in full colour.
    butte(canvas, 150, 100, 60, 22, Ink::Peach, Ink::Peach, Ink::Rose);
    butte(canvas, 214, 100, 38, 14, Ink::Peach, Ink::Peach, Ink::Rose);
    // The near buttes run off the left and right edges, from x -10 and up to x 334, so this relies
    // on the canvas dropping pixels outside its bounds. Drawn after the far pair, the right one
    // overlaps it.
    butte(canvas, -10, 100, 110, 44, Ink::Orange, Ink::Clay, Ink::Clay);
    butte(canvas, 244, 100, 90, 36, Ink::Orange, Ink::Clay, Ink::Clay);
    const TilePainter tiles(0xDE5E);
    // Laid after the buttes, so the sand hides their lowest row and gives them all one level
    // horizon.
    tiles.fillArea(canvas, 0, 100, Width, Height - 100, Tile::Sand);
    canvas.hline(0, Width - 1, 100, Ink::Tan);
    // The highway: shoulders, edge lines and the double yellow.
    tiles.fillArea(canvas, 0, 132, Width, 32, Tile::Asphalt);
    // The tarmac fills rows 132 to 163. The tan shoulders sit just outside it on 131 and 164, and
    // the white lines two rows inside each edge.
    canvas.hline(0, Width - 1, 131, Ink::Tan);
    canvas.hline(0, Width - 1, 134, Ink::White);
    canvas.hline(0, Width - 1, 161, Ink::White);
    canvas.hline(0, Width - 1, 147, Ink::Gold);
    canvas.hline(0, Width - 1, 149, Ink::Gold);
    canvas.hline(0, Width - 1, 164, Ink::Tan);
    // Scrub and stones.
    for (int i = 0; i < 26; ++i) {
        const int x = random.range(0, Width - 1);
        // The art is at most 3 rows tall, so a bush placed at 128 ends on row 130, just above the
        // shoulder.
        const int y = random.range(104, 128);
        if (random.chance(0.5)) {
            canvas.stamp(pixelArt({".LL.", "LLLL", ".bb."}), x, y);
        } else {
            canvas.stamp(pixelArt({".Ht", "HHt"}), x, y);
        }
    }
    for (int i = 0; i < 8; ++i) {
        canvas.stamp(pixelArt({".LL.", "LLLL", ".bb."}), random.range(0, Width - 1), random.range(167, 176));
    }
    // Cacti, a road sign and the roadside fruit stand.
    place(canvas, saguaro(44, 1), 34, 128);
    place(canvas, saguaro(30, 2), 120, 118);
    place(canvas, saguaro(52, 3), 292, 130);
    place(canvas, saguaro(24, 4), 196, 112);
    {
        canvas.vline(246, 104, 130, Ink::Stone);
        canvas.vline(247, 104, 130, Ink::Outline);
        // The board is painted over the upper part of the post, which starts at row 104, so the
        // post seems to stand behind it.
        canvas.rect(226, 100, 44, 16, Ink::Forest);
        canvas.frame(225, 99, 46, 18, Ink::Outline);
        canvas.frame(227, 101, 42, 14, Ink::White);
        PixelFont::draw(canvas, "ZARVELLO", 232, 103, Ink::White);
        PixelFont::draw(canvas, "120 MI", 236, 109, Ink::White);
    }
    {
        const int x = 142;
        const int base = 130;
        canvas.rect(x, base - 12, 36, 12, Ink::Brown);
        canvas.hline(x, x + 35, base - 12, Ink::Tan);
        for (int px = x + 3; px < x + 34; px += 4) {
            // The colours alternate because the step is 4: column 145 leaves 1 when divided by 8
            // and is Rose, 149 leaves 5 and is Red. This depends on x; with the stand at 143 every
            // fruit would be Red.
            canvas.disc(px, base - 14, 1, px % 8 == 1 ? Ink::Rose : Ink::Red);
        }
        canvas.frame(x - 1, base - 13, 38, 14, Ink::Outline);
        canvas.vline(x + 1, base - 30, base - 13, Ink::Brown);
        canvas.vline(x + 34, base - 30, base - 13, Ink::Brown);
        awning(canvas, x - 2, base - 32, 40, Ink::Orange, Ink::Cream);
        sign(canvas, x + 18, base - 10, "FRUIT $1", Ink::Cream, Ink::Maroon, 1);
        Outfit trader{Ink::Teal, Ink::Brown, Ink::Outline, Ink::Clay, Ink::Tan};
        place(canvas, person(trader, Pose::Stand), x + 44, base);
    }
    // A tumbleweed rolling across, and the hero's pickup on the highway.
    canvas.stamp(pixelArt({
                     "..KKKK..",
                     ".KtbtbK.",
                     "KbtKtbtK",
                     "KtbtbKbK",
                     ".KbtbtK.",
                     "..KKKK..",
                 }),
        96, 150);
    // Placed after the road markings: 13 rows from 136 put its wheels on row 148, over the double
    // line.
    canvas.stamp(pickup(Ink::Red), 194, 136);
    place(canvas, dabbo(Pose::Walk), 70, 134);
    return canvas;
}

namespace {

// Proportions follow width: at 64 the tree is 48 tall, and its trunk forks from the middle of the
// bottom row to columns 22 and 44 on row 16.
Canvas acacia(int width, std::uint64_t seed)
{
    Random random(seed);
    const int height = width * 3 / 4;
    Canvas tree(width, height);
    const int cx = width / 2;
    // Forked trunk.
    tree.line(cx, height - 1, cx - width / 6, height / 3, Ink::Brown);
    tree.line(cx + 1, height - 1, cx - width / 6 + 1, height / 3, Ink::Brown);
    tree.line(cx, height - 1, cx + width / 5, height / 3, Ink::Umber);
    tree.line(cx + 1, height - 1, cx + width / 5 + 1, height / 3, Ink::Umber);
    tree.line(cx, height * 2 / 3, cx + 2, height / 4, Ink::Brown);
    // A flat, layered canopy.
    for (int layer = 0; layer < 3; ++layer) {
        const int y = height / 4 - layer * 3;
        // Higher layers are shorter. At width 64 the half-widths are 30, 22 and 14 on rows 12, 9
        // and 6, each moved sideways by up to 3 pixels for an uneven crown.
        const int half = width / 2 - 2 - layer * width / 8;
        tree.ellipse(cx + random.range(-3, 3), y, half, 3, layer == 0 ? Ink::Forest : Ink::Olive);
    }
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height / 2; ++y) {
            // Lights only Olive pixels with nothing above them, so the upper layers get a rim one
            // pixel thick and the Forest layer stays dark. This must run before outlined(), which
            // would fill the empty pixels it looks for.
            if (tree.at(x, y) == Ink::Olive && tree.at(x, y - 1) == Ink::Clear) {
                tree.set(x, y, Ink::Lime);
            }
        }
    }
    return tree.outlined();
}

// Faces right and has its outline in the art, so it is stamped as it is.
Canvas giraffe()
{
    return pixelArt({
        "...........K.K....",
        "..........KbKbK...",
        "..........KYYYYK..",
        ".........KYYYKYYK.",
        ".........KYYYYYYYK",
        "........KYYYYYYYtK",
        "........KYbYKKKKK.",
        ".......KYYYK......",
        ".......KbYYK......",
        ".......KYYbK......",
        "......KYbYYK......",
        "......KYYYK.......",
        "......KbYbK.......",
        ".....KYYYYK.......",
        ".....KYbYYK.......",
        ".....KYYYbK.......",
        "....KYbYYYK.......",
        "....KYYYbK........",
        "..KKYbYYYK........",
        ".KYYYYYbYYKK......",
        "KYbbYYbbYYYYK.....",
        "KYbbYYbbYYbbK.....",
        "KYYYYbYYYYbbK.....",
        "KYbYYbbYYYYYK.....",
        ".KYYYYYYYbYK......",
        ".KYYKKKKKYYK......",
        ".KYK.....KYK......",
        ".KYK.....KYK......",
        ".KYK.....KYK......",
        ".KYK.....KYK......",
        ".KYK.....KYK......",
        ".KbK.....KbK......",
        ".KKK.....KKK......",
    });
}

// Also faces right; the scene mirrors a second copy with flippedX() to make the two elephants face
// each other.
Canvas elephant()
{
    return pixelArt({
        "..........KKKKKKKKK.......",
        "......KKKKaaaaaaaaaKK.....",
        "....KKaaaaaaaaaaaaaHHK....",
        "...KaaaaaaaaaaaaaaKKKaK...",
        "..KaaaaaaaaaaaaaaKHaaKaK..",
        ".KaaaaaaaaaaaaaaaKHHaaKaK.",
        ".KaaaaaaaaaaaaaaaKHHaaKKaK",
        "KaaaaaaaaaaaaaaaaaKHHKaaaK",
        "KaaaaaaaaaaaaaaaaaaKKaWaK.",
        "KHaaaaaaaaaaaaaaaaaaaaWKaK",
        "KHHaaaaaaaaaaaaaaaaaaKKKaK",
        "KHHHaaaaaaaaaaaaaaaaaK.KaK",
        ".KHHHHHaaaaaaaaHHHaaaK.KaK",
        ".KHHaHHKKKKKKKKHHaaHHK..KK",
        ".KHHaHK.......KHHaaHK.....",
        ".KHHaHK.......KHHaaHK.....",
        ".KHHaHK.......KHHaaHK.....",
        ".KKKKKK.......KKKKKKK.....",
    });
}

} // namespace

Canvas paintSavanna()
{
    Canvas canvas(Width, Height);
    Random random(0x5EED0005);
    sky(canvas, 104, {Ink::Sky, Ink::Ice, Ink::Cream, Ink::Lemon, Ink::Peach}, 6);
    // The disc reaches down to row 108, below the horizon at 104. The plain is painted later and
    // cuts it off, which makes the sun look half set.
    sun(canvas, 84, 86, 22, Ink::Lemon, Ink::Gold);
    // The great mountain in the haze, snow on its shoulders.
    canvas.polygon({{150, 104}, {206, 52}, {226, 48}, {250, 56}, {318, 104}}, Ink::Rose);
    // The snow's upper edge reuses the summit points of the mountain polygon, so the two shapes
    // must be changed together.
    canvas.polygon({{200, 58}, {206, 52}, {226, 48}, {250, 56}, {242, 62}, {232, 58}, {222, 64}, {212, 58}},
        Ink::Cream);
    for (int y = 48; y < 104; ++y) {
        for (int x = 226; x < 320; ++x) {
            // The shadow starts at the peak and its edge slants right by one column for every two
            // rows: from column 227 on row 48 to column 253 on row 100. Only Rose is replaced,
            // which leaves the snow bright.
            if (canvas.at(x, y) == Ink::Rose && (x - 226) > (y - 48) / 2) {
                canvas.set(x, y, Ink::Plum);
            }
        }
    }
    // Birds.
    for (int i = 0; i < 5; ++i) {
        const int x = 130 + i * 13 + random.range(-3, 3);
        const int y = 24 + random.range(-6, 8);
        canvas.set(x - 1, y - 1, Ink::Outline);
        canvas.set(x, y, Ink::Outline);
        canvas.set(x + 1, y - 1, Ink::Outline);
        canvas.set(x - 2, y - 1, Ink::Outline);
        canvas.set(x + 2, y - 1, Ink::Outline);
    }
    const TilePainter tiles(0x5A7A);
    tiles.fillArea(canvas, 0, 104, Width, Height - 104, Tile::DryGrass);
    canvas.hline(0, Width - 1, 104, Ink::Olive);
    // A dusty track across the plain.
    for (int x = 0; x < Width; ++x) {
        // The sine moves the track up and down by 5 rows, between 145 and 155. Dividing by 40.0
        // gives a wave of about 251 pixels, a little over one bend across the picture.
        const int y = 150 + static_cast<int>(std::lround(5.0 * std::sin(x / 40.0)));
        canvas.rect(x, y, 1, 8, Ink::Sand);
        // The wheel rut switches between rows y + 3 and y + 4 every 7 columns, which breaks up
        // what would be a smooth line.
        canvas.set(x, y + 3 + (x / 7) % 2, Ink::Tan);
        canvas.set(x, y - 1, Ink::Tan);
    }
    // Acacias from far to near, the animals, tall grass in front.
    place(canvas, acacia(40, 1), 24, 112);
    place(canvas, acacia(30, 2), 138, 108);
    place(canvas, acacia(64, 3), 268, 138);
    canvas.stamp(giraffe(), 168, 80, 3, 1);
    canvas.stamp(elephant(), 58, 110, 3, 1);
    canvas.stamp(elephant().flippedX(), 208, 120, 3, 1);
    for (int i = 0; i < 40; ++i) {
        const int x = random.range(0, Width - 1);
        const int y = random.range(160, Height - 1);
        // Each blade is 4 rows high with a pale tip above it. Blades are drawn before the guide
        // and the hero, so they never cross the two figures.
        canvas.vline(x, y - 3, y, Ink::Olive);
        canvas.set(x, y - 4, Ink::Lemon);
    }
    Outfit guide{Ink::Sand, Ink::Olive, Ink::Outline, Ink::Clay, Ink::Tan};
    place(canvas, person(guide, Pose::Stand), 112, 156);
    place(canvas, dabbo(Pose::Walk), 128, 160);
    return canvas;
}

namespace {

// The lit flag changes only the ink of the window panes.
Canvas cabin(bool lit)
{
    Canvas hut(52, 40);
    // Roof from above (3/4), log walls, a door and a window.
    hut.polygon({{4, 16}, {12, 0}, {40, 0}, {48, 16}}, Ink::Maroon);
    for (int y = 3; y < 16; y += 3) {
        hut.hline(0, 51, y, Ink::Clear);
    }
    hut.polygon({{4, 16}, {12, 0}, {40, 0}, {48, 16}}, Ink::Maroon);
    for (int y = 3; y < 16; y += 3) {
        for (int x = 0; x < 52; ++x) {
            // The seams scan the full width but recolour only Maroon, so they stop at the roof's
            // slanted edges.
            if (hut.at(x, y) == Ink::Maroon) {
                hut.set(x, y, Ink::Umber);
            }
        }
    }
    hut.hline(12, 39, 0, Ink::Red);
    hut.rect(6, 16, 40, 24, Ink::Brown);
    for (int y = 18; y < 40; y += 4) {
        hut.hline(6, 45, y, Ink::Umber);
        hut.hline(6, 45, y + 1, Ink::Tan);
    }
    hut.rect(30, 22, 10, 18, Ink::Umber);
    hut.set(38, 31, Ink::Gold);
    // The camp scene repaints this window at fixed canvas positions once the ground is darkened.
    // Moving or resizing the window or its bars here means adjusting those numbers as well.
    hut.rect(11, 22, 12, 9, lit ? Ink::Lemon : Ink::Night);
    hut.vline(17, 22, 30, Ink::Brown);
    hut.hline(11, 22, 26, Ink::Brown);
    return hut.outlined();
}

} // namespace

Canvas paintCampInTheWoods()
{
    Canvas canvas(Width, Height);
    Random random(0x5EED0008);
    sky(canvas, 96, {Ink::Night, Ink::Night, Ink::Indigo, Ink::Plum}, 6);
    // Stars may land anywhere down to row 70; the moon and the treetops are painted later and
    // cover those that fall behind them.
    for (int i = 0; i < 70; ++i) {
        canvas.set(random.range(0, Width - 1), random.range(0, 70), random.chance(0.8) ? Ink::White : Ink::Lemon);
    }
    // The moon sits low, clear of the intro menu's title in the top right.
    canvas.disc(250, 41, 14, Ink::Cream);
    canvas.disc(245, 37, 3, Ink::Sand);
    canvas.disc(256, 46, 2, Ink::Sand);
    canvas.disc(254, 34, 1, Ink::Sand);
    // Far treeline, the lake, the near meadow.
    for (int x = -8; x < Width; x += 9) {
        const int h = random.range(24, 40);
        // Each tree is 16 wide at the foot but they stand 9 apart, so neighbours overlap into an
        // unbroken wood. The tips vary between rows 52 and 68.
        canvas.polygon({{x + 6, 92 - h}, {x + 14, 92}, {x - 2, 92}}, Ink::Pine);
    }
    canvas.rect(0, 92, Width, 5, Ink::Pine);
    ridge(canvas, 100, 94, 3, 60, Ink::Pine, 81);
    // Everything on the ground is painted on its own layer, which the night
    // then darkens as a whole.
    Canvas land(Width, Height);
    const TilePainter tiles(0xCA3E);
    tiles.fillArea(land, 0, 96, Width, Height - 96, Tile::Grass);
    tiles.fillPolygon(land, {{176, 96}, {319, 96}, {319, 130}, {236, 127}, {204, 114}}, Tile::Water);
    land.line(176, 96, 204, 114, Ink::Sand);
    land.line(204, 114, 236, 127, Ink::Sand);
    land.line(236, 127, 319, 130, Ink::Sand);
    // The second bank repeats the three shore lines one pixel right and down. Both sets follow
    // corners of the water polygon and have to move with it.
    land.line(177, 97, 205, 115, Ink::Tan);
    land.line(205, 115, 237, 128, Ink::Tan);
    land.line(237, 128, 319, 131, Ink::Tan);
    // A dirt path winding down to the front.
    for (int y = 0; y < 60; ++y) {
        // The path drifts right by one column every two rows and sways 4 to each side. It begins
        // at column 96 on row 120 and reaches column 129 on row 179.
        const int x = 96 + y / 2 + static_cast<int>(std::lround(4.0 * std::sin(y / 8.0)));
        land.rect(x, 120 + y, 16, 1, Ink::Tan);
        // One speck per row, kept between 1 and 14 so that both edges of the 16-pixel path stay
        // unbroken.
        land.set(x + random.range(1, 14), 120 + y, Ink::Brown);
    }
    // Moonlight on the water, and the dock with a canoe.
    for (int y = 100; y < 128; y += 3) {
        const int w = random.range(4, 10);
        // The glints are centred on column 250, directly below the moon's centre, and must follow
        // it if it moves.
        land.hline(250 - w / 2, 250 + w / 2, y, Ink::Cream);
    }
    land.rect(210, 112, 40, 5, Ink::Tan);
    for (int x = 212; x < 250; x += 4) {
        land.vline(x, 112, 116, Ink::Brown);
    }
    land.frame(209, 111, 42, 7, Ink::Outline);
    land.stamp(pixelArt({
                     "K..............K",
                     "KRKKKKKKKKKKKKRK",
                     ".KRRRRRRRRRRRRK.",
                     "..KmmmmmmmmmmK..",
                     "...KKKKKKKKKK...",
                 }),
        262, 118);

    // Cabins, the camp sign, pines.
    place(land, cabin(true), 40, 120);
    place(land, cabin(false), 150, 112);
    for (const int x : {8, 88, 118, 196}) {
        // Height, foot and seed all come from x, so the trees differ without using the scene's
        // random sequence. For x 8 the height is 40 + 2 * 6 = 52 and the foot is on row 121; for x
        // 196 they are 46 and 119.
        place(land, pineTree(40 + (x % 3) * 6, static_cast<std::uint64_t>(x)), x, 118 + (x % 5));
    }
    {
        const int x = 60;
        const int y = 136;
        land.rect(x, y, 3, 26, Ink::Brown);
        land.rect(x + 56, y, 3, 26, Ink::Brown);
        land.frame(x - 1, y - 1, 5, 28, Ink::Outline);
        land.frame(x + 55, y - 1, 5, 28, Ink::Outline);
        land.rect(x - 4, y - 2, 67, 13, Ink::Tan);
        land.hline(x - 4, x + 62, y + 4, Ink::Brown);
        land.frame(x - 5, y - 3, 69, 15, Ink::Outline);
        // Column 89 is the middle of the board, which spans 56 to 122. The text follows the plank
        // seam so that the letters stay whole.
        PixelFont::drawCentred(land, "CAMP EVERGREEN", x + 29, y + 1, Ink::Umber);
        // The plain 69 x 15 canvas supplies the outline of the framed board, so its size and
        // position have to match the frame above.
        land.castShadow(Canvas(69, 15, Ink::Tan), x - 5, y - 3, 2, 1);
    }
    // The dead campfire: a ring of stones, charred logs, one thin wisp of smoke.
    {
        const int cx = 218;
        const int cy = 156;
        for (int i = 0; i < 10; ++i) {
            const double a = i * 2.0 * std::numbers::pi / 10.0;
            // Ten stones, 36 degrees apart, on an ellipse 12 wide and 5 high from its centre,
            // which makes the ring look flat on the ground. The first lands at (230, 156), the
            // next at (228, 159).
            const int sx = cx + static_cast<int>(std::lround(12.0 * std::cos(a)));
            const int sy = cy + static_cast<int>(std::lround(5.0 * std::sin(a)));
            land.stamp(pixelArt({"KKK", "KaK", "KKK"}), sx - 1, sy - 1);
        }
        land.line(cx - 6, cy + 1, cx + 5, cy - 1, Ink::Outline);
        land.line(cx - 5, cy - 2, cx + 6, cy + 2, Ink::Umber);
        for (int y = 0; y < 18; ++y) {
            const int sx = cx + static_cast<int>(std::lround(2.0 * std::sin(y / 3.0)));
            // Skips every fourth row, so the wisp breaks into short puffs as it rises from row 152
            // to row 135, swaying 2 pixels each way.
            if (y % 4 != 3) {
                land.set(sx, cy - 4 - y, Ink::Ash);
            }
        }
    }
    // Night falls over the ground; then the lights: the lit window, fireflies,
    // an owl's eyes, the hero's torch.
    land.shade(0, 0, Width, Height);
    // Only now does the ground meet the sky. The moon and stars were never on the land layer, so
    // they keep full brightness, while everything painted on canvas from here on escapes the
    // darkening.
    canvas.blit(land, 0, 0);
    // Covers the dimmed window of the left cabin with fresh light. The two lines after it put back
    // the bars, 6 columns and 4 rows in, as cabin() has them.
    canvas.rect(25, 101, 12, 9, Ink::Lemon);
    canvas.vline(31, 101, 109, Ink::Umber);
    canvas.hline(25, 36, 105, Ink::Umber);
    glow(canvas, 31, 122, 12, 4);
    for (int i = 0; i < 14; ++i) {
        const int x = random.range(0, Width - 1);
        const int y = random.range(96, 170);
        canvas.set(x, y, Ink::Lemon);
        canvas.set(x + 1, y, Ink::Gold);
    }
    canvas.stamp(pixelArt({
                     ".KK.KK.",
                     "KbKKKbK",
                     "KyKbKyK",
                     "KbbbbbK",
                     ".KbtbK.",
                     ".KbtbK.",
                     "..KKK..",
                 }),
        112, 86, 0, 0);
    // Something in the woods is watching. Probably a raccoon.
    canvas.set(292, 88, Ink::Lemon);
    canvas.set(295, 88, Ink::Lemon);
    // The pool of torchlight is laid down before the hero so that it falls on the ground around
    // him and not over him.
    glow(canvas, 196, 160, 18, 7);
    place(canvas, dabbo(Pose::Stand), 176, 160);
    // The torch goes on top of the finished figure: a 3 x 2 handle with a single bright pixel at
    // its right end, pointing towards the pool of light.
    canvas.rect(181, 150, 3, 2, Ink::Slate);
    canvas.set(184, 150, Ink::Lemon);
    return canvas;
}

} // namespace dz::content
