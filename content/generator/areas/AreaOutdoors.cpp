// The four larger areas the camera follows the player through: Camp
// Evergreen, the airport hall, the Arizona desert and the African savanna.
// Positions are in tiles (times T for pixels) and match Areas.cpp.

#include <cmath>

#include "areas/AreaKit.hpp"
#include "areas/Areas.hpp"
#include "kit/PixelArt.hpp"
#include "kit/PixelFont.hpp"
#include "kit/SceneKit.hpp"
#include "kit/Vehicles.hpp"

namespace dz::content::areas {

namespace {

// A log cabin seen from the front and above: the roof, the log wall with
// its door and window, a porch step.
Canvas cabin(int width, Ink roof, bool boarded)
{
    // Five tiles tall whatever the width: three of roof, then two of wall. camp() relies on this
    // when it puts a cabin's foot five tiles below its top. The caller's put() adds the outline.
    Canvas cv(width, 5 * T);
    cv.rect(0, 0, width, 3 * T, roof);
    for (int r = 2; r < 3 * T; r += 3) {
        cv.hline(0, width - 1, r, dark(roof));
    }
    cv.hline(0, width - 1, 0, light(roof));
    cv.rect(0, 3 * T, width, 2 * T, Ink::Brown);
    for (int r = 3 * T + 3; r < 5 * T; r += 3) {
        cv.hline(0, width - 1, r, Ink::Umber);
    }
    const int door = width / 2 + 6;
    cv.rect(door, 3 * T + 6, 12, 2 * T - 6, Ink::Night);
    cv.vline(door + 11, 3 * T + 6, 5 * T - 1, Ink::Umber);
    cv.rect(10, 3 * T + 8, 14, 10, Ink::Night);
    if (boarded) {
        // Two planks crossing from corner to corner of the 14 x 10 window. An open window gets a
        // glint instead.
        cv.line(10, 3 * T + 8, 23, 3 * T + 17, Ink::Tan);
        cv.line(10, 3 * T + 17, 23, 3 * T + 8, Ink::Tan);
    } else {
        cv.set(12, 3 * T + 10, Ink::Ice);
    }
    // A cobweb in the corner, for atmosphere.
    cv.line(width - 1, 3 * T, width - 8, 3 * T + 7, Ink::Silver);
    cv.line(width - 8, 3 * T, width - 1, 3 * T + 7, Ink::Silver);
    cv.hline(width - 6, width - 2, 3 * T + 3, Ink::Silver);
    return cv;
}

Canvas signBoard(const std::string& text, Ink board, Ink letters)
{
    // Four pixels of margin on each side of the text. The board is 11 rows tall and the posts add
    // 13, so a sign is always 24 rows tall.
    const int w = PixelFont::width(text) + 8;
    Canvas s(w, 24);
    s.rect(0, 0, w, 11, board);
    s.hline(0, w - 1, 0, light(board));
    PixelFont::draw(s, text, 4, 3, letters);
    s.rect(3, 11, 2, 13, Ink::Brown);
    s.rect(w - 5, 11, 2, 13, Ink::Brown);
    return s;
}

// Comes back already outlined, because it is meant for stand(), which passes a sprite on as it is;
// put() would add an outline itself.
Canvas acacia(std::uint64_t seed)
{
    Canvas tree(56, 44);
    tree.line(28, 43, 26, 16, Ink::Brown);
    tree.line(29, 43, 27, 16, Ink::Umber);
    tree.line(27, 24, 16, 14, Ink::Brown);
    tree.line(27, 22, 40, 13, Ink::Brown);
    tree.ellipse(28, 10, 26, 7, Ink::Forest);
    tree.ellipse(26, 8, 22, 5, Ink::Grass);
    Random r(seed);
    // Speckles of leaf, every third one lime and the others olive. The box they are drawn from is
    // wider than the crown's ends, so a few land just outside and roughen its edge.
    for (int k = 0; k < 24; ++k) {
        tree.set(r.range(6, 50), r.range(4, 14), k % 3 == 0 ? Ink::Lime : Ink::Olive);
    }
    tree.ellipse(28, 15, 20, 2, Ink::Forest);
    return tree.outlined();
}

Canvas saguaro(int height)
{
    Canvas plant(16, height);
    plant.rect(5, 0, 6, height, Ink::Grass);
    plant.vline(6, 1, height - 1, Ink::Lime);
    plant.vline(10, 1, height - 1, Ink::Forest);
    // The left arm spans the middle third of the height and the right arm starts higher, at a
    // quarter, each joined to the trunk by a short bar at its lower end. At height 40 the left arm
    // covers rows 13 to 25 and the right arm rows 10 to 19.
    plant.rect(0, height / 3, 3, height / 3, Ink::Grass);
    plant.rect(0, height / 3 + height / 3 - 2, 6, 3, Ink::Grass);
    plant.rect(13, height / 4, 3, height / 4, Ink::Grass);
    plant.rect(10, height / 4 + height / 4 - 2, 4, 3, Ink::Grass);
    plant.set(7, 0, Ink::Rose);
    for (int y = 3; y < height - 2; y += 4) {
        plant.set(8, y, Ink::Forest);
    }
    return plant.outlined();
}

Canvas pricklyPear()
{
    Canvas p(18, 14);
    p.ellipse(5, 9, 4, 4, Ink::Grass);
    p.ellipse(12, 8, 5, 5, Ink::Grass);
    p.ellipse(9, 4, 3, 3, Ink::Lime);
    p.set(12, 3, Ink::Rose);
    p.set(15, 5, Ink::Rose);
    p.set(4, 5, Ink::Rose);
    return p.outlined();
}

Canvas rock(int w, int h, Ink ink)
{
    Canvas r(w, h);
    r.ellipse(w / 2, h / 2, w / 2, h / 2, ink);
    // The lighter patch is shifted up and left, away from the side where the shadow falls.
    r.ellipse(w / 2 - 1, h / 2 - 1, w / 3, h / 4, light(ink));
    r.hline(w / 4, w - w / 4, h - 1, dark(ink));
    return r.outlined();
}

Canvas hut()
{
    Canvas h(84, 52);
    // The wall is an ellipse with a straight band across it, so its foot looks round. The roof
    // comes after wall and door and covers their upper rows.
    h.ellipse(42, 36, 38, 14, Ink::Clay);
    h.rect(4, 26, 77, 10, Ink::Clay);
    h.rect(32, 30, 20, 18, Ink::Umber);
    h.polygon({{0, 28}, {42, 0}, {84, 28}}, Ink::Gold);
    // Thatch: lines fanning out from the tip of the roof to a point every five pixels along the
    // eaves.
    for (int i = 2; i < 82; i += 5) {
        h.line(42, 2, i, 27, Ink::Tan);
    }
    h.hline(0, 83, 28, Ink::Brown);
    return h;
}

Canvas tent(Ink canvas)
{
    Canvas t(48, 32);
    t.polygon({{0, 31}, {24, 0}, {47, 31}}, canvas);
    // The right flank is darker, as if the light came from the left. The opening is painted over
    // both flanks and the ridge line last, down its middle.
    t.polygon({{24, 0}, {47, 31}, {30, 31}}, dark(canvas));
    t.polygon({{18, 31}, {24, 14}, {30, 31}}, Ink::Umber);
    t.line(24, 0, 24, 31, light(canvas));
    return t;
}

Canvas smallPlane()
{
    Canvas p(64, 40);
    // Seen from above with its nose up. The body goes over the wings, which makes them one piece
    // with a gap only in shading.
    p.rect(4, 16, 56, 8, Ink::White); // wings
    p.hline(4, 59, 16, Ink::Silver);
    p.rect(26, 0, 12, 40, Ink::White); // body
    p.vline(37, 0, 39, Ink::Silver);
    p.rect(28, 4, 8, 6, Ink::Sky);
    p.rect(20, 34, 24, 4, Ink::White); // tail
    p.rect(30, 18, 4, 3, Ink::Red);
    p.hline(22, 41, 2, Ink::Stone); // propeller
    return p;
}

} // namespace

Picture camp()
{
    // Everything painted through `c` or painter() lies flat on the ground in call order. Whatever
    // goes through add() or stand() waits for finish(), so it covers all of the ground work even
    // when it was queued earlier.
    Outdoors o(64, 40, Tile::Grass, 0xCA4B);
    auto& c = o.canvas();
    // Late afternoon in the woods: the grass a shade darker, the clearing
    // overgrown, a lake to the east with its old jetty.
    c.shade(0, 0, c.width(), c.height());
    // The trail and then the clearing, laid after the shading above so that the dirt keeps its
    // full brightness. The trail covers columns 28 to 31 and runs from the clearing to the bottom
    // edge.
    o.painter().fillArea(c, 28 * T, 33 * T, 4 * T, 7 * T, Tile::Dirt);
    o.painter().fillArea(c, 14 * T, 12 * T, 34 * T, 22 * T, Tile::Dirt);
    // 900 tufts over 34 x 22 = 748 tiles, a little more than one per tile, so the dirt looks half
    // grown over.
    o.tufts(14, 12, 34, 22, Ink::Olive, Ink::Forest, 900);
    for (int i = 0; i < 14; ++i) {
        const int x = o.rng().range(15, 46);
        const int y = o.rng().range(13, 32);
        // The loop index goes into the seed, so each bush has a shape of its own.
        o.stand(kit::bush(o.rng().range(10, 16), static_cast<std::uint64_t>(i) + 40, Ink::Olive), x * T + 8,
            y * T + 12);
    }
    // This also blocks every tile whose middle is in the water, so what is painted over the lake
    // later does not become walkable.
    o.pond({{50 * T, 7 * T}, {62 * T, 6 * T}, {63 * T, 20 * T}, {56 * T, 24 * T}, {50 * T, 18 * T}}, Ink::Olive);
    // A second layer of shade over the lake and its shore, after the water, since the shading at
    // the start lies beneath it.
    c.shade(49 * T, 5 * T, 15 * T, 20 * T);
    // The jetty comes after the lake and its shade so that it lies on top of both. It covers
    // columns 46 to 50 of row 14; column 50 is already water and stays blocked, so the player can
    // walk out as far as column 49.
    c.rect(46 * T, 14 * T, 5 * T, T, Ink::Brown);
    for (int x = 46 * T; x < 51 * T; x += 4) {
        c.vline(x, 14 * T, 15 * T - 1, Ink::Umber);
    }
    c.frame(46 * T - 1, 14 * T - 1, 5 * T + 2, T + 2, Ink::Outline);
    c.rect(47 * T, 15 * T, 2, 4, Ink::Umber);
    c.rect(50 * T, 15 * T, 2, 4, Ink::Umber);
    // An upturned canoe on the bank.
    Canvas canoe(40, 10);
    canoe.ellipse(20, 5, 19, 4, Ink::Red);
    canoe.hline(2, 37, 4, Ink::Orange);
    canoe.hline(4, 35, 8, Ink::Maroon);
    // The outlined canoe is 42 pixels wide, so a strip of 21 pixels is tested, from 726 to 746. It
    // holds the middles of columns 45 and 46, and those two tiles of row 17 are blocked.
    o.stand(canoe.outlined(), 46 * T, 18 * T);
    // The dead campfire: stones, charred logs and log seats all round.
    const int fx = 31 * T;
    const int fy = 22 * T;
    c.ellipse(fx, fy, 12, 7, Ink::Slate);
    c.ellipse(fx, fy, 8, 4, Ink::Outline);
    for (int a = 0; a < 12; ++a) {
        // Twelve stones, 30 degrees apart, on an ellipse of 14 by 9 pixels to suit the view from
        // above. Stone 0 lies at (fx + 14, fy) and stone 1 at (fx + 12, fy + 4), the fractions
        // being cut off.
        const double angle = a * 3.14159 / 6.0;
        const int sx = fx + static_cast<int>(14 * std::cos(angle));
        const int sy = fy + static_cast<int>(9 * std::sin(angle));
        c.disc(sx, sy, 3, Ink::Ash);
        c.set(sx - 1, sy - 1, Ink::Silver);
    }
    c.line(fx - 7, fy - 3, fx + 7, fy + 3, Ink::Umber);
    c.line(fx - 7, fy + 3, fx + 7, fy - 3, Ink::Umber);
    c.set(fx, fy, Ink::Ash);
    // Directions in tens of pixels: seats 30 pixels to the left and right and 20 above and below.
    // Subtracting half the log's size, 10 and 3, centres each one on its spot.
    for (const auto& [dx, dy] : {std::pair{-3, 0}, std::pair{3, 0}, std::pair{0, -2}, std::pair{0, 2}}) {
        Canvas log(20, 6);
        log.rect(0, 0, 20, 6, Ink::Brown);
        log.hline(0, 19, 0, Ink::Tan);
        log.ellipse(1, 3, 1, 2, Ink::Sand);
        put(c, log, fx + dx * 10 - 10, fy + dy * 10 - 3);
    }
    // The cabins and the mess hall.
    const struct {
        int x;
        int y;
        int width;
        Ink roof;
        bool boarded;
    } cabins[] = {
        {16, 13, 6, Ink::Forest, false},
        {24, 13, 6, Ink::Olive, true},
        {36, 13, 6, Ink::Forest, false},
        {16, 26, 6, Ink::Pine, true},
        {39, 26, 8, Ink::Maroon, false},
    };
    for (const auto& cb : cabins) {
        // The foot is the cabin's bottom edge, five tiles below its top: row 18 for the cabins at
        // row 13. `cb` is copied into the function because it runs only after the loop is over.
        o.add((cb.y + 5) * T, [cb](Canvas& cv) { put(cv, cabin(cb.width * T, cb.roof, cb.boarded), cb.x * T, cb.y * T); });
    }
    o.add(26 * T, [](Canvas& cv) {
        // Its foot at row 26 sorts it before the mess hall, whose foot is at row 31. The hall's
        // roof is thus painted over the posts, and the board seems to rise from behind it.
        Canvas board = signBoard("MESS HALL", Ink::Cream, Ink::Maroon);
        put(cv, board, 41 * T + 6, 25 * T + 6);
    });
    // A flagpole with a tired flag, the camp sign by the trail, and a
    // warning at the lake.
    o.add(21 * T, [](Canvas& cv) {
        Canvas pole(22, 60);
        pole.rect(1, 0, 2, 60, Ink::Silver);
        pole.polygon({{3, 2}, {21, 5}, {18, 9}, {20, 13}, {3, 14}}, Ink::Lime);
        pole.line(3, 8, 16, 9, Ink::Grass);
        // The pole is 60 pixels tall, so starting 60 above row 21 makes it end at the foot it was
        // queued with.
        put(cv, pole, 33 * T, 21 * T - 60);
    });
    o.add(33 * T, [](Canvas& cv) { put(cv, signBoard("CAMP EVERGREEN EST 1962", Ink::Tan, Ink::Umber), 22 * T, 32 * T + 8); });
    o.add(25 * T, [](Canvas& cv) { put(cv, signBoard("NO SWIMMING", Ink::White, Ink::Red), 47 * T, 24 * T + 4); });
    // Pines all round, mushrooms and fireflies in the shade.
    for (int y = 0; y < 40; y += 2) {
        for (int x = 0; x < 64; x += 2) {
            // The three zones are wider than what they protect, so that crowns, which are broader
            // than a foot, do not hang far over the clearing, the lake or the trail.
            const bool clearing = x >= 12 && x < 49 && y >= 10 && y < 35;
            const bool lake = x >= 48 && y >= 4 && y < 26;
            const bool trail = x >= 26 && x < 34 && y >= 32;
            // The chance is drawn only for spots outside the zones, as the tests before it end the
            // condition. Changing a zone therefore also shifts every later draw, including the
            // fireflies and mushrooms below.
            if (clearing || lake || trail || o.rng().chance(0.2)) {
                continue;
            }
            // Size, shape and offset come from the tile's position and not from rng(), so a given
            // spot always grows the same tree. The foot moves by -4 to 4 pixels sideways, which
            // breaks up the two-tile grid, and the size runs from 36 to 49.
            const auto hash = hashCoordinates(0x9111, x, y);
            const int footX = x * T + 8 + static_cast<int>(hash % 9) - 4;
            const int footY = y * T + 14;
            o.stand(kit::pineTree(36 + static_cast<int>(hash % 14), hash), footX, footY);
        }
    }
    for (int i = 0; i < 60; ++i) {
        const int x = o.rng().range(1, 62) * T + o.rng().range(0, 15);
        const int y = o.rng().range(1, 38) * T + o.rng().range(0, 15);
        // Half of them are fireflies, two bright pixels side by side; the others are mushrooms, a
        // red cap three pixels wide between two cream ones. They lie on the ground layer, so the
        // trees painted in finish() can hide them.
        if (o.rng().chance(0.5)) {
            c.set(x, y, Ink::Lemon);
            c.set(x + 1, y, Ink::Gold);
        } else {
            c.set(x, y, Ink::Cream);
            c.rect(x - 1, y + 1, 3, 1, Ink::Red);
            c.set(x, y + 2, Ink::Cream);
        }
    }
    // The two-tile mat sits in the middle of the four-tile trail, where the trail zone above keeps
    // the pines away.
    o.wayOut(29, 37, "TO ZARVELLO");
    return o.finish();
}

Picture airport()
{
    Outdoors o(64, 36, Tile::FloorTiles, 0xA1A1);
    auto& c = o.canvas();
    // The glass wall along the top with the runway and planes outside.
    c.bands(0, 2 * T, {Ink::Sky, Ink::Ice}, 4);
    c.rect(0, 2 * T, c.width(), 2 * T, Ink::Stone);
    // Runway markings, 12 pixels long with gaps of 12, along the middle of the strip.
    for (int x = 0; x < c.width(); x += 24) {
        c.rect(x, 3 * T - 2, 12, 2, Ink::White);
    }
    for (const int x : {120, 430, 760, 930}) {
        Canvas plane(72, 22);
        plane.rect(0, 8, 72, 8, Ink::White);
        plane.hline(0, 71, 15, Ink::Silver);
        plane.polygon({{26, 8}, {44, 8}, {54, 0}, {46, 0}}, Ink::Silver);
        plane.polygon({{26, 16}, {44, 16}, {54, 22}, {46, 22}}, Ink::Ash);
        plane.rect(64, 2, 6, 8, Ink::Ocean);
        for (int wx = 10; wx < 60; wx += 5) {
            plane.set(wx, 11, Ink::Ocean);
        }
        // A drop of 1 instead of the usual 2 keeps the shadow small, as the planes are far away.
        put(c, plane, x, 2 * T + 2, 1);
    }
    // The struts of the window come after the planes and so pass in front of them.
    for (int x = 0; x < c.width(); x += 48) {
        c.rect(x, 0, 3, 4 * T, Ink::Ash);
        c.vline(x + 1, 0, 4 * T - 1, Ink::Silver);
    }
    c.rect(0, 4 * T - 3, c.width(), 3, Ink::Slate);
    c.hline(0, c.width() - 1, 4 * T, Ink::Outline);
    c.shade(0, 4 * T + 1, c.width(), 3);
    // Carpet in the gate lounges and in front of the desk.
    o.painter().fillArea(c, T, 4 * T + 4, 21 * T, 3 * T, Tile::Bricks);
    o.painter().fillArea(c, 42 * T, 4 * T + 4, 21 * T, 3 * T, Tile::Bricks);
    // The two gates: glass doors, the jet bridge beyond, a sign each.
    for (const auto& [x, name] : {std::pair{8, "GATE A  ARIZONA"}, std::pair{54, "GATE B  AFRICA"}}) {
        // The door is two tiles wide with a frame reaching 10 pixels beyond on each side. It is
        // painted over the glass wall, struts included.
        c.rect(x * T - 10, T, 2 * T + 20, 3 * T, Ink::Slate);
        c.rect(x * T - 6, T + 4, 2 * T + 12, 3 * T - 4, Ink::Ice);
        c.vline(x * T + T, T + 4, 4 * T - 1, Ink::Ash);
        c.rect(x * T + 2, 0, 2 * T - 4, T, Ink::Silver);
        c.frame(x * T - 11, T - 1, 2 * T + 22, 3 * T + 1, Ink::Outline);
        kit::sign(c, x * T + T, 4 * T + 8, name, Ink::Lemon, Ink::Outline, 2);
        // The mat lies in row 5, below the blocked rows of the wall, so the player can reach it.
        kit::doormat(c, x * T, 5 * T + 5, "BOARD");
    }
    // The glass wall holds the player; the gates are boarded from the carpet.
    o.block({0, 0, 63, 3});
    // The departures board.
    c.rect(24 * T, 4 * T + 8, 16 * T, 4 * T, Ink::Night);
    c.frame(24 * T - 1, 4 * T + 7, 16 * T + 2, 4 * T + 2, Ink::Outline);
    c.rect(31 * T, 8 * T + 8, 2 * T, 6, Ink::Stone);
    // The lines of text start 12 pixels below the top of the wall's foot and then follow ten
    // pixels apart from 24 on, all within the 64 rows of the board.
    PixelFont::draw(c, "DEPARTURES", 24 * T + 6, 4 * T + 12, Ink::Lemon);
    PixelFont::draw(c, "ARIZONA   GATE A  ON TIME", 24 * T + 6, 4 * T + 24, Ink::Gold);
    PixelFont::draw(c, "AFRICA    GATE B  ON TIME", 24 * T + 6, 4 * T + 34, Ink::Gold);
    PixelFont::draw(c, "ATLANTIS  GATE Z  DELAYED", 24 * T + 6, 4 * T + 44, Ink::Red);
    PixelFont::draw(c, "THE MOON  GATE Q  SOON", 24 * T + 6, 4 * T + 54, Ink::Ash);
    o.block({24, 6, 39, 8}); // where the board stands
    // The ticket desk with screens and a luggage belt.
    Canvas desk(20 * T, T + 12);
    // The desk is 28 rows tall from row 11 of the tiles, so it reaches into row 12; that is why
    // the block below runs from the belt's row 10 to row 12.
    desk.rect(0, 0, 20 * T, 6, Ink::Silver);
    desk.hline(0, 20 * T - 1, 0, Ink::White);
    desk.rect(0, 6, 20 * T, T + 6, Ink::Ocean);
    desk.hline(0, 20 * T - 1, 6, Ink::Indigo);
    // Five screens, four tiles apart, at 32, 96, 160, 224 and 288 pixels along the 320 of the
    // desk.
    for (int x = 2 * T; x < 20 * T; x += 4 * T) {
        desk.rect(x, 0, 12, 4, Ink::Slate);
        desk.rect(x + 1, 0, 10, 3, Ink::Sky);
    }
    put(c, desk, 22 * T, 11 * T);
    kit::sign(c, 32 * T, 11 * T + 12, "TICKETS", Ink::Ocean, Ink::White, 2);
    c.rect(22 * T, 10 * T, 20 * T, 6, Ink::Slate);
    for (int x = 22 * T; x < 42 * T; x += 6) {
        c.vline(x, 10 * T, 10 * T + 5, Ink::Stone);
    }
    Canvas suitcase(12, 9);
    suitcase.rect(0, 0, 12, 9, Ink::Red);
    suitcase.rect(4, 0, 4, 1, Ink::Outline);
    put(c, suitcase, 25 * T, 10 * T - 4, 1);
    // The same canvas can be painted over for the second suitcase, since the red one has already
    // been stamped. The new colour covers the handle as well.
    suitcase.rect(0, 0, 12, 9, Ink::Plum);
    put(c, suitcase, 37 * T, 10 * T - 4, 1);
    o.block({22, 10, 41, 12}); // the belt and the desk
    // Rows of seats in both waiting areas.
    for (int row = 0; row < 3; ++row) {
        // The first column of each waiting area. Seven seats of two tiles fill 14 columns, 6 to 19
        // and 44 to 57, in rows 18, 22 and 26, with three free rows to walk between them.
        for (const int x0 : {6, 44}) {
            for (int i = 0; i < 7; ++i) {
                const int x = (x0 + i * 2) * T;
                const int y = (18 + row * 4) * T;
                Canvas seat(2 * T - 4, T + 2);
                seat.rect(0, 0, 2 * T - 4, 5, Ink::Ocean);
                seat.rect(0, 5, 2 * T - 4, T - 5, Ink::Sky);
                seat.hline(0, 2 * T - 5, 5, Ink::Ice);
                seat.rect(2, T, 2, 2, Ink::Stone);
                seat.rect(2 * T - 8, T, 2, 2, Ink::Stone);
                put(c, seat, x + 2, y + 2, 1);
            }
            // One rectangle for the whole row of seats, x0 to x0 + 13, so there is no way through
            // between two of them.
            o.block({x0, 18 + row * 4, x0 + 13, 18 + row * 4});
        }
    }
    // A coffee kiosk, a luggage trolley, plants and the sliding exit doors.
    o.add(30 * T, [](Canvas& cv) {
        // Three tiles tall from row 27, so it ends at row 30, the foot it is queued with.
        Canvas kiosk(4 * T, 3 * T);
        kiosk.rect(0, 0, 4 * T, 10, Ink::Brown);
        for (int x = 0; x < 4 * T; x += 8) {
            kiosk.rect(x, 10, 4, 4, Ink::Cream);
            kiosk.rect(x + 4, 10, 4, 4, Ink::Brown);
        }
        kiosk.rect(0, 14, 4 * T, 3 * T - 14, Ink::Tan);
        kiosk.hline(0, 4 * T - 1, 14, Ink::Sand);
        PixelFont::draw(kiosk, "CAFE", 20, 2, Ink::Cream);
        kiosk.rect(10, 18, 5, 6, Ink::White);
        put(cv, kiosk, 25 * T, 27 * T);
    });
    // add() only queues the drawing and blocks nothing, so the kiosk needs this call. Row 27,
    // where the awning is, stays open.
    o.block({25, 28, 28, 29}); // the kiosk's counter
    o.add(29 * T, [](Canvas& cv) {
        Canvas trolley(22, 18);
        trolley.rect(0, 8, 22, 3, Ink::Stone);
        trolley.rect(2, 0, 10, 8, Ink::Maroon);
        trolley.rect(12, 2, 8, 6, Ink::Teal);
        trolley.disc(3, 14, 2, Ink::Outline);
        trolley.disc(18, 14, 2, Ink::Outline);
        put(cv, trolley, 37 * T, 28 * T);
    });
    for (const auto& [x, y] : {std::pair{2, 8}, std::pair{61, 8}, std::pair{2, 31}, std::pair{61, 31},
             std::pair{22, 15}, std::pair{41, 15}}) {
        // x * 7 + y gives each of the six plants a different seed, for example 22 for the one at
        // (2, 8) and 435 for the one at (61, 8). The foot, in the middle of the tile, blocks just
        // that tile.
        o.stand(piece::pottedPlant(16, static_cast<std::uint64_t>(x * 7 + y)).outlined(), x * T + 8, y * T + 14);
    }
    c.rect(30 * T - 8, 35 * T - 4, 4 * T + 16, T + 4, Ink::Slate);
    // The two panes meet at 32 * T, the middle of the hall, and the frame shows four pixels beyond
    // them on the left and right.
    c.rect(30 * T - 4, 35 * T - 2, 2 * T + 4, T + 2, Ink::Ice);
    c.rect(32 * T, 35 * T - 2, 2 * T + 4, T + 2, Ink::Ice);
    kit::sign(c, 32 * T, 33 * T - 10, "EXIT TO CITY", Ink::Grass, Ink::White, 2);
    // The mat covers columns 31 and 32, centred in front of the doors and one row above them.
    kit::doormat(c, 31 * T, 34 * T + 2, "EXIT");
    return o.finish();
}

Picture desert()
{
    Outdoors o(64, 40, Tile::Sand, 0xA512);
    auto& c = o.canvas();
    // Sky, red mesas on the horizon, the highway, and to the east the
    // canyon: layer after layer of red rock down to the river.
    const auto horizon = [](int x) { return 3 * T + static_cast<int>(18 * std::sin(x / 70.0) + 10 * std::sin(x / 23.0 + 1.0)); };
    // The sky reaches down to row 7, although the mesas cover its lower part, because their tops
    // rise and fall and leave no gap above them this way.
    c.bands(0, 7 * T, {Ink::Sky, Ink::Ice, Ink::Cream}, 6);
    for (int x = 0; x < c.width(); ++x) {
        // Two sine waves of different lengths make an uneven skyline. Together they move it by at
        // most 28 pixels around 48, so the tops stay between 20 and 76, well above the foot of the
        // rock at 112.
        const int top = horizon(x);
        c.vline(x, top, 7 * T, Ink::Clay);
        c.vline(x, top, top + 3, Ink::Orange);
        c.vline(x, top + 12, top + 14, Ink::Maroon);
        c.vline(x, 7 * T - 10, 7 * T, Ink::Maroon);
    }
    kit::sun(c, 50 * T, 20, 12, Ink::Lemon, Ink::Gold);
    kit::cloud(c, 8 * T, 10, 70, 3);
    kit::cloud(c, 30 * T, 18, 50, 4);
    // Tufts are spread over all of the sand first; the canyon and the highway are then painted
    // over those that fell in their way.
    o.tufts(0, 7, 64, 33, Ink::Tan, Ink::Olive, 500);
    // The canyon.
    const int left = 45 * T;
    // The maroon ground shows through wherever the layers below leave a gap.
    c.rect(left, 7 * T, c.width() - left, 10 * T, Ink::Maroon);
    static constexpr Ink Layers[] = {Ink::Orange, Ink::Clay, Ink::Tan, Ink::Clay, Ink::Maroon, Ink::Umber};
    for (int layer = 0; layer < 6; ++layer) {
        // Each layer starts 14 pixels further right and 12 rows lower than the last, which forms
        // the steps of the canyon wall. Layer 2, for instance, begins at x = 748 and row 136.
        const int inset = layer * 14;
        for (int x = left + inset; x < c.width(); ++x) {
            // Adding the layer's number shifts the wave, so the edges of neighbouring layers do
            // not run in parallel.
            const int wobble = static_cast<int>(3 * std::sin(x / 9.0 + layer));
            c.vline(x, 7 * T + layer * 12 + wobble, 7 * T + layer * 12 + 10 + wobble, Layers[layer]);
        }
    }
    // The river starts 80 pixels in, just past the deepest layer's 70, and winds up to five pixels
    // around row 240.
    for (int x = left + 80; x < c.width(); ++x) {
        const int y = 15 * T + static_cast<int>(5 * std::sin(x / 20.0));
        c.rect(x, y, 1, 4, Ink::Sky);
        c.set(x, y, Ink::Ice);
    }
    c.rect(left - 4, 7 * T, 4, 10 * T, Ink::Tan);
    // A wooden rail along the rim, and the viewpoint sign.
    for (int y = 7 * T; y < 17 * T; y += 12) {
        c.rect(left - 6, y, 3, 10, Ink::Brown);
    }
    c.vline(left - 5, 7 * T, 17 * T, Ink::Tan);
    o.add(8 * T, [left](Canvas& cv) { put(cv, signBoard("CANYON VIEW", Ink::Brown, Ink::Cream), left - 5 * T, 7 * T); });
    // The highway with its markings and a sign to Zarvello.
    o.painter().fillArea(c, 0, 18 * T, c.width(), 4 * T, Tile::Asphalt);
    for (int x = 0; x < c.width(); x += 24) {
        c.rect(x, 20 * T - 1, 12, 2, Ink::Lemon);
    }
    c.hline(0, c.width() - 1, 18 * T, Ink::White);
    c.hline(0, c.width() - 1, 22 * T - 1, Ink::White);
    o.add(17 * T, [](Canvas& cv) { put(cv, signBoard("ZARVELLO 1200 MI", Ink::Grass, Ink::White), 22 * T, 16 * T); });
    // Saguaros, prickly pears, rocks and tumbleweeds.
    for (int i = 0; i < 46; ++i) {
        const int x = o.rng().range(1, 62);
        const int y = o.rng().range(8, 38);
        const bool road = y >= 16 && y <= 22;
        const bool canyon = x >= 42 && y <= 17;
        const bool stall = x >= 7 && x <= 18 && y >= 7 && y <= 14;
        const bool stop = x >= 26 && x <= 38 && y >= 28;
        // A spot in a zone is given up, not drawn again, so fewer than 46 plants and rocks may
        // appear. The canyon's zone begins three columns before its rim, and the road's takes in
        // the verges on both sides.
        if (road || canyon || stall || stop) {
            continue;
        }
        // Of ten equal draws four give a saguaro and two each a prickly pear, a rock or a
        // tumbleweed.
        const int kind = o.rng().range(0, 9);
        const auto foot = y * T + 14;
        if (kind < 4) {
            o.stand(saguaro(o.rng().range(22, 40)), x * T + 8, foot);
        } else if (kind < 6) {
            o.stand(pricklyPear(), x * T + 8, foot);
        } else if (kind < 8) {
            o.stand(rock(o.rng().range(10, 18), o.rng().range(6, 10), Ink::Tan), x * T + 8, foot);
        } else {
            Canvas weed(14, 12);
            weed.ellipse(7, 6, 6, 5, Ink::Tan);
            for (int k = 0; k < 10; ++k) {
                // The remainders scatter the ends of the ten twigs without any random draw: (1,
                // 1), (6, 8), (11, 4) and so on. They stay within the 14 x 12 canvas, and all
                // tumbleweeds look alike.
                weed.line(7, 6, 1 + (k * 5) % 13, 1 + (k * 7) % 11, Ink::Brown);
            }
            o.stand(weed.outlined(), x * T + 8, foot);
        }
    }
    // Dusty's stall: an awning, crates of fruit, a cool box and the truck.
    o.add(12 * T, [](Canvas& cv) {
        // The stall is three tiles tall from row 9 and ends at its foot, row 12. The crates are
        // drawn in the same function so that they keep their place beside it in the painting
        // order.
        const int x = 9 * T;
        const int y = 9 * T;
        Canvas stall(6 * T, 3 * T);
        for (int i = 0; i < 6 * T; ++i) {
            // Stripes eight pixels wide, twelve across the awning.
            stall.vline(i, 0, 6, (i / 8) % 2 == 0 ? Ink::Red : Ink::Cream);
        }
        stall.rect(2, 7, 3, 2 * T, Ink::Brown);
        stall.rect(6 * T - 5, 7, 3, 2 * T, Ink::Brown);
        stall.rect(0, 2 * T, 6 * T, T, Ink::Tan);
        stall.hline(0, 6 * T - 1, 2 * T, Ink::Sand);
        PixelFont::drawCentred(stall, "CACTUS FRUIT", 3 * T, 2 * T + 5, Ink::Maroon);
        for (int i = 0; i < 5; ++i) {
            stall.disc(12 + i * 16, 2 * T - 3, 3, Ink::Rose);
            stall.set(11 + i * 16, 2 * T - 5, Ink::Peach);
        }
        put(cv, stall, x, y);
        put(cv, piece::crate(12), x + 6 * T + 4, y + 2 * T);
        // The smaller crate starts two rows lower than the larger, so both end on the same line.
        put(cv, piece::crate(10), x - 14, y + 2 * T + 2);
    });
    o.add(11 * T, [](Canvas& cv) {
        Canvas truck = carSprite(Ink::Ocean);
        put(cv, truck.outlined(), 2 * T, 9 * T + 4, 2);
    });
    // The shuttle stop by the way back.
    o.add(33 * T, [](Canvas& cv) {
        Canvas shelter(3 * T, 2 * T);
        shelter.rect(0, 0, 3 * T, 5, Ink::Ocean);
        shelter.rect(1, 5, 2, 2 * T - 5, Ink::Stone);
        shelter.rect(3 * T - 3, 5, 2, 2 * T - 5, Ink::Stone);
        shelter.rect(4, 2 * T - 9, 3 * T - 8, 4, Ink::Brown);
        put(cv, shelter, 34 * T, 31 * T + 4);
    });
    // This spot lies inside the `stop` zone above, so no cactus or rock has its foot on the mat.
    o.wayOut(31, 34, "AIRPORT SHUTTLE");
    return o.finish();
}

Picture africa()
{
    Outdoors o(64, 40, Tile::DryGrass, 0xAF41);
    auto& c = o.canvas();
    // A warm sky, a far mountain with snow, the savanna, the watering hole.
    c.bands(0, 4 * T, {Ink::Gold, Ink::Peach, Ink::Cream}, 6);
    kit::sun(c, 14 * T, 2 * T, 22, Ink::Lemon, Ink::Orange);
    c.polygon({{36 * T, 4 * T}, {46 * T, T}, {48 * T, T - 2}, {50 * T, T}, {60 * T, 4 * T}}, Ink::Plum);
    // The snow shares the mountain's three summit points, and its two lower corners lie just
    // inside the slopes, so the cap follows the outline without sticking out.
    c.polygon({{44 * T + 8, 2 * T - 4}, {46 * T, T}, {48 * T, T - 2}, {50 * T, T}, {51 * T + 8, 2 * T - 4}},
        Ink::White);
    kit::ridge(c, 4 * T + 8, 4 * T - 6, 10, 220, Ink::Olive, 5);
    o.tufts(0, 5, 64, 35, Ink::Gold, Ink::Olive, 1400);
    // Comes after the tufts so that none of them show on the water.
    o.pond({{36 * T, 16 * T}, {48 * T, 14 * T}, {54 * T, 20 * T}, {46 * T, 26 * T}, {36 * T, 23 * T}}, Ink::Tan);
    for (int i = 0; i < 16; ++i) {
        const int x = 36 * T + o.rng().range(-6, 18 * T);
        // Each reed falls near the upper shore, around row 14, or the lower one, around row 25,
        // with even chances. They are painted after the pond and so stand in front of the water.
        const int y = o.rng().chance(0.5) ? 14 * T + o.rng().range(-4, 8) : 25 * T + o.rng().range(-6, 6);
        c.vline(x, y - 6, y, Ink::Grass);
        c.vline(x + 1, y - 4, y, Ink::Olive);
    }
    // The track leads up from the bottom edge and a second strip branches off to the left towards
    // the camp; where they overlap both are the same dirt.
    o.painter().fillArea(c, 28 * T, 26 * T, 6 * T, 14 * T, Tile::Dirt);
    o.painter().fillArea(c, 12 * T, 27 * T, 22 * T, 3 * T, Tile::Dirt);
    // Acacias, termite mounds and rocks.
    for (int i = 0; i < 24; ++i) {
        const int x = o.rng().range(2, 61);
        const int y = o.rng().range(6, 37);
        // This zone is wider than the pond, which spans columns 36 to 54, because only the foot is
        // tested here and an acacia's crown reaches almost two tiles to either side.
        const bool water = x >= 33 && x <= 56 && y >= 12 && y <= 28;
        const bool track = x >= 26 && x <= 35 && y >= 25;
        const bool camp = x >= 4 && x <= 19 && y >= 7 && y <= 18;
        const bool giraffe = x >= 25 && x <= 31 && y >= 6 && y <= 14;
        if (water || track || camp || giraffe) {
            continue;
        }
        const auto seed = static_cast<std::uint64_t>(i * 97 + 3);
        // The kind follows from the index: of every five, three are acacias, then a rock, then a
        // termite mound. A skipped spot uses up its index, so the final mix depends on which ones
        // are skipped.
        if (i % 5 == 4) {
            Canvas mound(12, 20);
            mound.polygon({{0, 19}, {4, 2}, {6, 0}, {8, 4}, {11, 19}}, Ink::Clay);
            mound.vline(4, 4, 18, Ink::Peach);
            o.stand(mound.outlined(), x * T + 8, y * T + 14);
        } else if (i % 5 == 3) {
            o.stand(rock(16, 9, Ink::Stone), x * T + 8, y * T + 14);
        } else {
            // The outlined tree is 58 pixels wide, so its foot strip is 29: from x * 16 - 6 to x *
            // 16 + 22. The only middle in it is x * 16 + 8, so one tile is blocked and the crown
            // can be walked under.
            o.stand(acacia(seed), x * T + 8, y * T + 14);
        }
    }
    // The safari camp: the hut, a tent, the guide's table and a fire pit.
    o.add(12 * T, [](Canvas& cv) { put(cv, hut(), 6 * T, 8 * T); });
    // The tent has the same foot as the hut and was queued after it, so it is painted second.
    o.add(12 * T, [](Canvas& cv) { put(cv, tent(Ink::Olive), 13 * T, 10 * T); });
    o.add(15 * T, [](Canvas& cv) { put(cv, piece::table(2 * T + 8, 10, Ink::Tan), 9 * T + 8, 15 * T + 6); });
    // The fire pit is flat and belongs to the ground, so it is painted at once and anything queued
    // can cover it.
    c.ellipse(17 * T, 16 * T, 8, 5, Ink::Stone);
    c.ellipse(17 * T, 16 * T, 5, 3, Ink::Outline);
    c.set(17 * T, 15 * T + 14, Ink::Orange);
    o.add(17 * T, [](Canvas& cv) { put(cv, signBoard("SAFARI CAMP", Ink::Olive, Ink::Cream), 7 * T, 16 * T + 4); });
    // The jeep by the track and the little plane on the airstrip.
    c.stamp(carSprite(Ink::Olive), 20 * T, 29 * T, 3, 3);
    o.add(34 * T, [](Canvas& cv) { put(cv, smallPlane(), 34 * T, 31 * T); });
    o.add(33 * T, [](Canvas& cv) {
        Canvas sock(22, 30);
        sock.rect(0, 0, 2, 30, Ink::Silver);
        sock.polygon({{2, 2}, {20, 5}, {20, 8}, {2, 10}}, Ink::Orange);
        sock.rect(8, 3, 4, 6, Ink::White);
        put(cv, sock, 26 * T, 31 * T);
    });
    // The mat takes columns 30 and 31, the middle of the six-tile track, and the `track` zone
    // keeps trees, rocks and mounds from standing on it.
    o.wayOut(30, 36, "TO THE AIRSTRIP");
    return o.finish();
}

} // namespace dz::content::areas
