/*
 * Draws buildings pixel by pixel from a tile rectangle, a style, a wall ink and a sign. layoutOf
 * turns the rectangle into pixels and splits it into a roof above and a front wall below, then
 * paintBuilding hands both to the painter of the style. The painters share helpers for roofs,
 * walls, doors, windows and signs, and keep no state between calls; variety comes from a seed
 * taken from the building's position. Later strokes cover earlier ones, so the order of calls is
 * part of each drawing. Shadows are separate and fall outside the rectangle.
 */
#include "city/CityBuildings.hpp"

#include <algorithm>
#include <string>

#include "kit/PixelFont.hpp"
#include "kit/Random.hpp"
#include "kit/SceneKit.hpp"

namespace dz::content::city {

namespace {

// Tiles become pixels in layoutOf alone; everything after it works in pixels.
constexpr int T = TilePixels;

// One step down the palette. Shadows that must show against an already darkened edge apply it
// twice.
Ink dark(Ink ink)
{
    return Palette::darker(ink);
}

Ink light(Ink ink)
{
    return Palette::lighter(ink);
}

// A rectangle in pixels whose right() and bottom() are the last pixels inside it: x = 10 and w = 4
// cover 10 to 13, and right() is 13. A loop to the far edge therefore needs <=, and one with <
// stops a pixel short.
struct Box {
    int x;
    int y;
    int w;
    int h;
    int right() const { return x + w - 1; }
    int bottom() const { return y + h - 1; }
};

// Where the parts of a building lie in the picture.
struct Layout {
    // Roof and wall are both as wide as the whole, and their heights add up to its height with no
    // gap or overlap.
    Box whole;
    Box roof;
    Box wall;
    int doorX; // centre of the door
};

// How much of a building's rectangle its front wall takes: the slight view
// from above shows about as much wall as roof on tall buildings.
double wallShare(Style style)
{
    // There is no default, so a compiler that checks enum switches can point out a new style. The
    // return after the switch serves a value that no case names.
    switch (style) {
    case Style::Tower:
    case Style::FireStation:
    case Style::Apartment:
        return 0.5;
    case Style::Courthouse:
    case Style::PoliceStation:
    case Style::Pagoda:
    case Style::Shop:
    case Style::House:
    case Style::Cabin:
    case Style::Clinic:
    case Style::Hangar:
        return 0.45;
    case Style::Hospital:
    case Style::Warehouse:
    case Style::Terminal:
        return 0.4;
    }
    return 0.45;
}

Layout layoutOf(const Building& b)
{
    const Box whole{b.rect.left * T, b.rect.top * T, b.rect.width() * T, b.rect.height() * T};
    // The wall gets at least 24 pixels and leaves at least 16 for the roof. At 96 pixels and a
    // share of 0.45 it takes 43 and the roof 53; at 48 pixels the share gives 21, raised to 24.
    // std::clamp needs its bounds in order, so a building must be at least 40 pixels tall.
    const int wall = std::clamp(static_cast<int>(whole.h * wallShare(b.style)), 24, whole.h - 16);
    // The door's centre is the seam between the column door() names and the next one, which
    // centres the entrance on two tiles.
    return {whole, {whole.x, whole.y, whole.w, whole.h - wall}, {whole.x, whole.bottom() - wall + 1, whole.w, wall},
        (b.door() + 1) * T};
}

// Only the top left tile goes in. Resizing or restyling a building keeps its seed, while moving it
// changes the details drawn from it.
std::uint64_t seedOf(const Building& b)
{
    return hashCoordinates(0xB111D, b.rect.left, b.rect.top);
}

// --- roofs ------------------------------------------------------------------

void flatRoof(Canvas& c, const Box& r, Ink ink, std::uint64_t seed, bool machinery = true)
{
    // Gravel: the roof's ink speckled with its shade.
    c.rect(r.x, r.y, r.w, r.h, ink);
    for (int y = r.y; y <= r.bottom(); ++y) {
        for (int x = r.x; x <= r.right(); ++x) {
            // Speckles about one pixel in seven. The choice hangs on the pixel's own coordinates,
            // so it uses up none of the random draws made below.
            if (hashCoordinates(seed, x, y) % 7 == 0) {
                c.set(x, y, dark(ink));
            }
        }
    }
    // A parapet: lit on the top and left, in shade on the right and bottom.
    c.rect(r.x, r.y, r.w, 3, light(ink));
    c.rect(r.x, r.y, 3, r.h, light(ink));
    // Drawn after the lit top strip, so the top right corner ends up in shade.
    c.rect(r.right() - 2, r.y, 3, r.h, dark(ink));
    // Inside the two lit edges runs a dark line, which makes the parapet stand above the gravel.
    c.hline(r.x + 3, r.right() - 3, r.y + 3, dark(ink));
    c.vline(r.x + 3, r.y + 3, r.bottom(), dark(ink));
    c.hline(r.x + 3, r.right() - 3, r.y + 4, dark(ink));
    // Hospital and courthouse pass false because they paint a helipad or a dome there. A roof
    // under 40 by 28 pixels stays bare as well.
    if (!machinery || r.w < 40 || r.h < 28) {
        return;
    }
    Random random(seed);
    // A stair hut with its door, and a row of air-conditioning boxes.
    const int hutW = 16;
    const int hutH = 12;
    // The hut starts 8 pixels in and may shift right within the first third of the roof. At a
    // width of 96 the shift has 32 - 16 = 16 pixels to play with; at 40 the difference is
    // negative, and max turns it into 0.
    const int hx = r.x + 8 + random.range(0, std::max(0, r.w / 3 - hutW));
    const int hy = r.y + 8;
    // The shadow goes down first, three pixels off, and the hut then covers most of it.
    c.rect(hx + 3, hy + 3, hutW, hutH, dark(dark(ink)));
    c.rect(hx, hy, hutW, hutH, Ink::Ash);
    c.rect(hx, hy, hutW, 4, Ink::Silver);
    c.rect(hx + 5, hy + 6, 5, 6, Ink::Slate);
    c.frame(hx - 1, hy - 1, hutW + 2, hutH + 2, Ink::Outline);
    // One box per 40 pixels of width, from 1 to 4: a 96 pixel roof gets 2, a 200 pixel roof 4
    // instead of 5.
    const int units = std::clamp(r.w / 40, 1, 4);
    const int uy = r.bottom() - 16;
    for (int i = 0; i < units; ++i) {
        const int ux = r.right() - 14 - i * 18;
        // Boxes are set from the right edge leftwards, 18 pixels apart. One is left out unless it
        // is both clear to the right of the hut and below it, so a roof less than 39 pixels high
        // gets none.
        if (ux < hx + hutW + 4 || uy < hy + hutH + 2) {
            continue;
        }
        c.rect(ux + 2, uy + 2, 12, 9, dark(dark(ink)));
        c.rect(ux, uy, 12, 9, Ink::Silver);
        c.hline(ux, ux + 11, uy, Ink::White);
        c.vline(ux + 11, uy, uy + 8, Ink::Ash);
        c.frame(ux - 1, uy - 1, 14, 11, Ink::Outline);
        c.disc(ux + 6, uy + 5, 2, Ink::Stone);
        c.set(ux + 6, uy + 5, Ink::Outline);
    }
    // Pipes between them.
    c.hline(hx + hutW + 1, r.right() - 14, hy + 6, Ink::Stone);
}

void gableRoof(Canvas& c, const Box& r, Ink ink)
{
    // The ridge runs along the front: the far slope in shade, the near one lit,
    // both in rows of shingles.
    const int ridge = r.y + r.h * 2 / 5;
    // The ridge lies two fifths of the way down, so a 45 pixel roof has 18 rows of far slope and
    // 27 of near slope.
    c.rect(r.x, r.y, r.w, ridge - r.y, dark(ink));
    c.rect(r.x, ridge, r.w, r.bottom() - ridge + 1, ink);
    for (int y = r.y + 2; y < r.bottom(); y += 3) {
        const bool far = y < ridge;
        // The line colours swap at the ridge: plain ink shows on the dark far slope, dark ink on
        // the near one.
        const Ink line = far ? ink : dark(ink);
        c.hline(r.x + 1, r.right() - 1, y, line);
        // Rows are 3 pixels apart, so y / 3 grows by one per row and the joints shift by 2 of
        // their 4 pixels every other row: none at y = 30, two at y = 33.
        for (int x = r.x + ((y / 3) % 2) * 2; x < r.right(); x += 4) {
            c.set(x, y + 1, line);
        }
    }
    // The ridge is drawn after the shingles so that no row crosses it.
    c.hline(r.x, r.right(), ridge, light(ink));
    c.hline(r.x, r.right(), ridge - 1, light(ink));
    c.hline(r.x, r.right(), r.bottom(), dark(ink));
}

// One tier of glazed tiles: far half in shade, ribs down the slope, a golden
// eave along the bottom whose ends turn up.
void pagodaTier(Canvas& c, const Box& r, Ink ink)
{
    c.rect(r.x, r.y, r.w, r.h, ink);
    c.rect(r.x, r.y, r.w, r.h / 2, dark(ink));
    for (int x = r.x + 2; x < r.right() - 1; x += 3) {
        // Ribs stop one row above the golden eave, which fills the last three rows.
        c.vline(x, r.y + 1, r.bottom() - 3, dark(dark(ink)));
    }
    for (int y = r.y + r.h / 2; y < r.bottom() - 2; y += 4) {
        c.hline(r.x + 1, r.right() - 1, y, Palette::lighter(ink));
    }
    c.rect(r.x, r.bottom() - 2, r.w, 3, Ink::Gold);
    c.hline(r.x, r.right(), r.bottom() - 2, Ink::Lemon);
    // The turned-up ends reach 3 pixels past the box on either side, so the canvas needs that much
    // room around a pagoda.
    c.rect(r.x - 3, r.bottom() - 5, 4, 4, Ink::Gold);
    c.rect(r.right(), r.bottom() - 5, 4, 4, Ink::Gold);
    c.set(r.x - 3, r.bottom() - 6, Ink::Lemon);
    c.set(r.right() + 3, r.bottom() - 6, Ink::Lemon);
    c.frame(r.x - 1, r.y - 1, r.w + 2, r.h + 2, Ink::Outline);
    c.hline(r.x, r.right(), r.bottom() + 1, Ink::Outline);
}

void pagodaRoof(Canvas& c, const Box& r, Ink ink)
{
    // Two tiers: the lower eave all round, the upper roof set back on it, and
    // a golden ridge with curled ends on top.
    const int lower = std::max(10, r.h * 2 / 5);
    // The lower tier comes first because the upper one overlaps it by four rows. With a roof 50
    // high, lower is 20: the lower tier takes rows 30 to 49 and the upper one rows 2 to 33, so its
    // eave lies over the lower tiles.
    pagodaTier(c, {r.x, r.bottom() - lower + 1, r.w, lower}, ink);
    // The upper tier is set back a tenth of the width on each side, but at least 6 pixels; 96
    // gives 9.
    const int inset = std::max(6, r.w / 10);
    pagodaTier(c, {r.x + inset, r.y + 2, r.w - 2 * inset, r.h - lower + 2}, ink);
    const int ridge = r.y + 3;
    c.rect(r.x + inset + 2, ridge, r.w - 2 * inset - 4, 3, Ink::Gold);
    c.hline(r.x + inset + 2, r.right() - inset - 2, ridge, Ink::Lemon);
    for (const int x : {r.x + inset + 1, r.right() - inset - 3}) {
        c.rect(x, ridge - 3, 3, 4, Ink::Gold);
        c.set(x + 1, ridge - 4, Ink::Lemon);
        c.frame(x - 1, ridge - 5, 5, 6, Ink::Outline);
    }
}

// --- walls ------------------------------------------------------------------

void wallBase(Canvas& c, const Box& w, Ink ink)
{
    // Fills the whole wall, so it has to run before anything else is drawn on it.
    c.rect(w.x, w.y, w.w, w.h, ink);
    c.hline(w.x, w.right(), w.y, dark(dark(ink))); // the eave's shadow
    c.hline(w.x, w.right(), w.y + 1, dark(ink));
    c.vline(w.right(), w.y, w.bottom(), dark(ink));
    c.hline(w.x, w.right(), w.bottom(), dark(ink));
}

void brick(Canvas& c, const Box& w, Ink ink)
{
    // Only dots are drawn, 6 pixels apart and shifted by 3 on alternate rows, on top of what
    // wallBase painted. Pass the same ink to both, as the dots are its darker shade.
    for (int y = w.y + 3; y < w.bottom(); y += 3) {
        for (int x = w.x + ((y / 3) % 2) * 3; x < w.right(); x += 6) {
            c.set(x, y, dark(ink));
        }
    }
}

// cx is the centre and bottom the last row of the door itself: a 10 wide door at cx = 100 covers
// 95 to 104. The step goes one row below, so a caller passing the wall's bottom() - 1 gets it on
// the wall's last row.
void door(Canvas& c, int cx, int bottom, int width, int height, Ink ink, bool glassDoor = false)
{
    const int x = cx - width / 2;
    const int y = bottom - height + 1;
    // The outline closes the top and sides only; the step finishes the bottom.
    c.rect(x - 1, y - 1, width + 2, height + 1, Ink::Outline);
    c.rect(x, y, width, height, ink);
    if (glassDoor) {
        c.rect(x + 1, y + 1, width - 2, height - 1, Ink::Ice);
        c.vline(cx, y + 1, bottom, Ink::Ash);
        c.set(x + 1, y + 1, Ink::White);
    } else {
        c.vline(x + width - 1, y, bottom, dark(ink));
        c.set(x + width - 3, y + height / 2, Ink::Gold);
        c.rect(x + 1, y + 1, width - 3, 2, light(ink));
    }
    // A step.
    c.hline(x - 2, x + width + 1, bottom + 1, Ink::Silver);
}

void windowGrid(Canvas& c, const Box& area, int columns, int rows, Ink glass, Ink frame, int skipFrom = -1,
    int skipTo = -1)
{
    // Callers derive the counts from the wall's size, so a wall narrower than one cell gives 0.
    // Returning here also keeps the divisions below from dividing by zero.
    if (columns <= 0 || rows <= 0) {
        return;
    }
    const int cellW = area.w / columns;
    const int cellH = area.h / rows;
    // Each window is its cell less 5 pixels, and at least 3. An area 88 wide with 5 columns has
    // cells of 17 and windows of 12; the 3 pixels left over stay empty at the right.
    const int ww = std::max(3, cellW - 5);
    const int wh = std::max(3, cellH - 5);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int x = area.x + column * cellW + (cellW - ww) / 2;
            // Drops a column that touches the band from skipFrom to skipTo, on every row, to keep
            // the door clear. The defaults of -1 match nothing while x is zero or more.
            if (x + ww >= skipFrom && x <= skipTo) {
                continue;
            }
            const int y = area.y + row * cellH + (cellH - wh) / 2;
            kit::window(c, x, y, ww, wh, glass, frame);
        }
    }
}

void signBoard(Canvas& c, int cx, int y, const std::string& text, Ink board, Ink letters)
{
    // A building without a sign text gets no empty board.
    if (!text.empty()) {
        kit::sign(c, cx, y, text, board, letters, 2);
    }
}

void lantern(Canvas& c, int x, int y)
{
    // Hangs down from y - 2 to a tassel at y + 6, with x as its middle column.
    c.vline(x, y - 2, y, Ink::Outline);
    c.rect(x - 1, y + 1, 3, 4, Ink::Red);
    c.set(x, y + 2, Ink::Orange);
    c.hline(x - 1, x + 1, y + 1, Ink::Gold);
    c.hline(x - 1, x + 1, y + 5, Ink::Gold);
    c.set(x, y + 6, Ink::Gold);
}

// --- styles -----------------------------------------------------------------

void tower(Canvas& c, const Building& b, const Layout& l)
{
    // Ink::Clear stands for "no colour chosen" and picks the style's own. The shop, pagoda, house,
    // apartment and warehouse do the same.
    const Ink wall = b.wall == Ink::Clear ? Ink::Ocean : b.wall;
    flatRoof(c, l.roof, Ink::Ash, seedOf(b));
    // The pad is painted after flatRoof and covers any machinery under it.
    if (l.roof.w >= 100 && l.roof.h >= 60) {
        // A helipad on the big ones.
        c.disc(l.roof.x + l.roof.w / 2, l.roof.y + l.roof.h / 2, 12, Ink::Stone);
        c.disc(l.roof.x + l.roof.w / 2, l.roof.y + l.roof.h / 2, 10, Ink::Slate);
        PixelFont::draw(c, "H", l.roof.x + l.roof.w / 2 - 2, l.roof.y + l.roof.h / 2 - 2, Ink::Lemon);
    }
    wallBase(c, l.wall, wall);
    // Glass bands between concrete floors.
    for (int y = l.wall.y + 4; y < l.wall.bottom() - 14; y += 8) {
        // Bands of 5 rows repeat every 8, leaving 3 rows of concrete between floors. The loop ends
        // 14 pixels above the bottom to keep the lobby free.
        c.rect(l.wall.x + 2, y, l.wall.w - 4, 5, Ink::Sky);
        c.hline(l.wall.x + 2, l.wall.right() - 2, y, Ink::Ice);
        for (int x = l.wall.x + 2; x < l.wall.right() - 2; x += 6) {
            c.vline(x, y, y + 4, dark(wall));
        }
        // The glint moves with the floor because 8 is no multiple of 5: at y = 20, 28 and 36 it
        // sits 0, 9 and 3 pixels along.
        c.set(l.wall.x + 4 + (y % 5) * 3, y + 2, Ink::White);
    }
    // Lobby.
    const int lobby = l.wall.bottom() - 12;
    c.rect(l.wall.x + 2, lobby, l.wall.w - 4, 12, dark(wall));
    door(c, l.doorX, l.wall.bottom() - 1, 10, 10, Ink::Ice, true);
    signBoard(c, l.doorX, lobby - 5, b.sign, Ink::Night, Ink::White);
}

void shop(Canvas& c, const Building& b, const Layout& l)
{
    const Ink wall = b.wall == Ink::Clear ? Ink::Brown : b.wall;
    flatRoof(c, l.roof, Ink::Tan, seedOf(b));
    wallBase(c, l.wall, wall);
    // Shop window, door, striped awning and the name board above it.
    const int windowTop = l.wall.y + 14;
    c.rect(l.wall.x + 4, windowTop, l.wall.w - 8, l.wall.bottom() - windowTop - 1, Ink::Gold);
    c.frame(l.wall.x + 3, windowTop - 1, l.wall.w - 6, l.wall.bottom() - windowTop + 1, Ink::Outline);
    c.hline(l.wall.x + 4, l.wall.right() - 4, windowTop, Ink::Lemon);
    // Goods are laid across the whole window; the door, drawn next, covers those in its way.
    for (int x = l.wall.x + 7; x < l.wall.right() - 6; x += 6) {
        c.rect(x, l.wall.bottom() - 6, 3, 4, Ink::Clay); // goods on display
    }
    door(c, l.doorX, l.wall.bottom() - 1, 8, 12, Ink::Umber);
    kit::awning(c, l.wall.x + 3, windowTop - 7, l.wall.w - 6, light(wall), Ink::Cream);
    signBoard(c, l.wall.x + l.wall.w / 2, l.wall.y + 2, b.sign, Ink::Night, Ink::Lemon);
}

void pagoda(Canvas& c, const Building& b, const Layout& l)
{
    const Ink wall = b.wall == Ink::Clear ? Ink::Red : b.wall;
    // Unlike in the other styles the wall comes before the roof, because the eave hangs over its
    // top.
    wallBase(c, l.wall, wall);
    // Red pillars at the corners, lattice windows, the golden name board.
    c.rect(l.wall.x + 1, l.wall.y, 4, l.wall.h, Ink::Red);
    c.rect(l.wall.right() - 4, l.wall.y, 4, l.wall.h, Ink::Maroon);
    const int windowY = l.wall.bottom() - 22;
    for (int x = l.wall.x + 9; x < l.wall.right() - 12; x += 16) {
        // A wall over 48 pixels high has room for an upper row of windows with a rail above the
        // lower one.
        if (l.wall.h > 48) {
            c.rect(x, l.wall.y + 12, 9, 7, Ink::Night);
            c.frame(x - 1, l.wall.y + 11, 11, 9, Ink::Gold);
            c.vline(x + 4, l.wall.y + 12, l.wall.y + 18, Ink::Gold);
            c.hline(x - 2, x + 10, l.wall.y + 21, Ink::Maroon); // a balcony rail
        }
        // Skips just the lower window near the door. The upper one is already drawn by now and
        // stays.
        if (std::abs(x + 4 - l.doorX) < 10) {
            continue;
        }
        c.rect(x, windowY, 9, 9, Ink::Night);
        c.frame(x - 1, windowY - 1, 11, 11, Ink::Gold);
        c.hline(x, x + 8, windowY + 4, Ink::Gold);
        c.vline(x + 4, windowY, windowY + 8, Ink::Gold);
        c.set(x + 2, windowY + 2, Ink::Lemon);
    }
    door(c, l.doorX, l.wall.bottom() - 1, 10, 13, Ink::Maroon);
    c.rect(l.doorX - 5, l.wall.bottom() - 13, 10, 2, Ink::Gold);
    // Red glazed tiles, or green ones over red walls.
    const bool redWall = wall == Ink::Red || wall == Ink::Orange || wall == Ink::Rose;
    // The roof box is three rows taller than in the layout, which drops the eave onto the wall.
    // Default red walls get the green roof, a cream wall the red one.
    pagodaRoof(c, {l.roof.x, l.roof.y, l.roof.w, l.roof.h + 3}, redWall ? Ink::Forest : Ink::Red);
    for (int x = l.wall.x + 6; x < l.wall.right() - 3; x += 12) {
        // Drawn after the roof, so the cord shows over the eave it hangs from.
        lantern(c, x, l.wall.y + 4);
    }
    signBoard(c, l.doorX, l.wall.bottom() - 26, b.sign, Ink::Maroon, Ink::Lemon);
}

void house(Canvas& c, const Building& b, const Layout& l)
{
    const Ink wall = b.wall == Ink::Clear ? Ink::Cream : b.wall;
    // The seed yields roof, chimney and door colour in that order. Adding a draw in between would
    // change the later choices for existing houses.
    Random random(seedOf(b));
    static constexpr Ink Roofs[] = {Ink::Maroon, Ink::Clay, Ink::Slate, Ink::Brown, Ink::Indigo, Ink::Teal};
    // The bounds match the six entries of Roofs; a new colour needs a new upper bound.
    const Ink roof = Roofs[random.range(0, 5)];
    gableRoof(c, l.roof, roof);
    // A chimney.
    const int chimney = l.roof.x + random.range(6, std::max(7, l.roof.w - 12));
    // The chimney's range ends 12 pixels short of the roof's width, and max keeps the upper bound
    // above 6 on a narrow roof.
    c.rect(chimney, l.roof.y + 1, 5, 8, Ink::Clay);
    c.rect(chimney, l.roof.y + 1, 5, 2, Ink::Stone);
    c.frame(chimney - 1, l.roof.y, 7, 10, Ink::Outline);
    wallBase(c, l.wall, wall);
    kit::window(c, l.wall.x + 6, l.wall.y + 8, 8, 7, Ink::Sky, Ink::White);
    // Ends 6 pixels from the right edge, mirroring the left window.
    kit::window(c, l.wall.right() - 13, l.wall.y + 8, 8, 7, Ink::Sky, Ink::White);
    door(c, l.doorX, l.wall.bottom() - 1, 8, 13, random.chance(0.5) ? Ink::Red : Ink::Brown);
    // Flower boxes under the windows.
    for (const int x : {l.wall.x + 5, l.wall.right() - 14}) {
        c.hline(x, x + 9, l.wall.y + 17, Ink::Brown);
        for (int i = 0; i < 10; i += 2) {
            c.set(x + i, l.wall.y + 16, i % 4 == 0 ? Ink::Rose : Ink::Lemon);
        }
    }
}

void apartment(Canvas& c, const Building& b, const Layout& l)
{
    const Ink wall = b.wall == Ink::Clear ? Ink::Clay : b.wall;
    flatRoof(c, l.roof, Ink::Stone, seedOf(b));
    wallBase(c, l.wall, wall);
    brick(c, l.wall, wall);
    // A wall 96 wide and 68 high gives 96 / 18 = 5 columns and (68 - 20) / 16 = 3 floors. The 20
    // pixels taken off are the ground floor with its entrance, and neither count falls below 2.
    const int columns = std::max(2, l.wall.w / 18);
    const int floors = std::max(2, (l.wall.h - 20) / 16);
    windowGrid(c, {l.wall.x + 4, l.wall.y + 4, l.wall.w - 8, l.wall.h - 22}, columns, floors, Ink::Sky, Ink::Cream);
    // The entrance under a canopy, with its name above.
    c.rect(l.doorX - 9, l.wall.bottom() - 17, 18, 3, Ink::Forest);
    c.hline(l.doorX - 9, l.doorX + 8, l.wall.bottom() - 17, Ink::Grass);
    door(c, l.doorX, l.wall.bottom() - 1, 10, 13, Ink::Umber, true);
    for (const int x : {l.wall.x + 6, l.wall.right() - 16}) {
        kit::window(c, x, l.wall.bottom() - 13, 10, 8, Ink::Sky, Ink::Cream);
    }
    signBoard(c, l.doorX, l.wall.bottom() - 26, b.sign, Ink::Cream, Ink::Maroon);
}

void hospital(Canvas& c, const Building& b, const Layout& l)
{
    flatRoof(c, l.roof, Ink::Silver, seedOf(b), false);
    // A helipad with a red cross beside it on the roof.
    const int cx = l.roof.x + l.roof.w / 3;
    const int cy = l.roof.y + l.roof.h / 2;
    // Four discs from large to small, each covering the middle of the last, leave the rings of the
    // pad.
    c.disc(cx, cy, 26, Ink::Ash);
    c.disc(cx, cy, 24, Ink::Stone);
    c.disc(cx, cy, 21, Ink::Ash);
    c.disc(cx, cy, 20, Ink::Stone);
    PixelFont::draw(c, "H", cx - 5, cy - 5, Ink::Lemon, 2);
    const int rx = l.roof.x + l.roof.w * 3 / 4;
    c.rect(rx - 14, cy - 14, 28, 28, Ink::White);
    c.frame(rx - 15, cy - 15, 30, 30, Ink::Ash);
    // Two bars of 8 by 22 and 22 by 8 share a centre and make the cross.
    c.rect(rx - 4, cy - 11, 8, 22, Ink::Red);
    c.rect(rx - 11, cy - 4, 22, 8, Ink::Red);
    wallBase(c, l.wall, Ink::White);
    // Keeps the lowest rows free for the canopy, doors and signs. A wall 100 high has (100 - 36) /
    // 14 = 4 floors.
    windowGrid(c, {l.wall.x + 4, l.wall.y + 4, l.wall.w - 8, l.wall.h - 36}, l.wall.w / 16,
        std::max(2, (l.wall.h - 36) / 14), Ink::Sky, Ink::Silver);
    // Entrance: glass doors under a red-and-white canopy.
    kit::awning(c, l.doorX - 20, l.wall.bottom() - 22, 40, Ink::Red, Ink::White);
    door(c, l.doorX, l.wall.bottom() - 1, 18, 14, Ink::Silver, true);
    signBoard(c, l.doorX, l.wall.bottom() - 32, b.sign, Ink::White, Ink::Red);
    kit::sign(c, l.wall.x + 36, l.wall.bottom() - 12, "EMERGENCY", Ink::Red, Ink::White, 2);
}

void courthouse(Canvas& c, const Building& b, const Layout& l)
{
    flatRoof(c, l.roof, Ink::Ash, seedOf(b), false);
    // A copper-green dome in the middle of the roof.
    const int cx = l.roof.x + l.roof.w / 2;
    const int cy = l.roof.y + l.roof.h / 2 + 4;
    // One pixel larger than the teal ellipse over it, so just a thin rim of outline remains.
    c.ellipse(cx, cy, 30, 22, Ink::Outline);
    c.ellipse(cx, cy, 29, 21, Ink::Teal);
    c.ellipse(cx - 6, cy - 6, 16, 11, Ink::Sky);
    c.ellipse(cx - 9, cy - 9, 5, 3, Ink::Ice);
    c.ellipse(cx + 10, cy + 9, 12, 6, Ink::Pine);
    c.vline(cx, cy - 26, cy - 21, Ink::Gold);
    c.disc(cx, cy - 27, 1, Ink::Lemon);
    // Pediment, columns, steps.
    const Box& w = l.wall;
    c.rect(w.x, w.y, w.w, w.h, Ink::Cream);
    // The gable's peak rises 8 rows above the wall, so it must follow the roof and the dome or
    // they would cover it.
    c.polygon({{w.x - 2, w.y + 12}, {w.x + w.w / 2, w.y - 8}, {w.right() + 2, w.y + 12}}, Ink::Sand);
    c.line(w.x - 2, w.y + 12, w.x + w.w / 2, w.y - 8, Ink::Outline);
    c.line(w.x + w.w / 2, w.y - 8, w.right() + 2, w.y + 12, Ink::Outline);
    c.rect(w.x - 2, w.y + 10, w.w + 4, 4, Ink::Sand);
    c.hline(w.x - 2, w.right() + 2, w.y + 13, Ink::Tan);
    PixelFont::draw(c, b.sign, w.x + w.w / 2 - PixelFont::width(b.sign) / 2, w.y + 3, Ink::Umber);
    c.rect(w.x + 2, w.y + 14, w.w - 4, w.h - 24, Ink::Tan);
    for (int x = w.x + 6; x < w.right() - 4; x += 14) {
        c.rect(x, w.y + 14, 6, w.h - 24, Ink::White);
        c.vline(x + 5, w.y + 14, w.bottom() - 10, Ink::Silver);
        c.rect(x - 1, w.y + 14, 8, 2, Ink::Cream);
        c.rect(x - 1, w.bottom() - 11, 8, 2, Ink::Cream);
    }
    // The door stands ten rows up because the four steps, two rows each, fill the space below it.
    door(c, l.doorX, w.bottom() - 10, 12, 16, Ink::Umber);
    for (int i = 0; i < 4; ++i) {
        const int y = w.bottom() - 8 + i * 2;
        c.rect(w.x - 2 + i, y, w.w + 4 - 2 * i, 2, i % 2 == 0 ? Ink::Silver : Ink::Ash);
    }
    c.frame(w.x - 3, w.y + 9, w.w + 6, w.h - 8, Ink::Outline);
}

void policeStation(Canvas& c, const Building& b, const Layout& l)
{
    flatRoof(c, l.roof, Ink::Stone, seedOf(b));
    // A radio mast on the roof.
    const int mx = l.roof.right() - 20;
    c.vline(mx, l.roof.y + 4, l.roof.bottom() - 6, Ink::Silver);
    c.set(mx, l.roof.y + 3, Ink::Red);
    wallBase(c, l.wall, Ink::Ash);
    brick(c, l.wall, Ink::Ash);
    c.rect(l.wall.x, l.wall.y + 2, l.wall.w, 4, Ink::Ocean);
    // The band of 14 pixels either side of the door keeps windows away from the doorway and its
    // lamps.
    windowGrid(c, {l.wall.x + 4, l.wall.y + 8, l.wall.w - 8, l.wall.h - 38}, l.wall.w / 16,
        std::max(1, (l.wall.h - 38) / 14), Ink::Sky, Ink::White, l.doorX - 14, l.doorX + 14);
    door(c, l.doorX, l.wall.bottom() - 1, 14, 14, Ink::Ocean, true);
    // The blue lamp beside the door.
    for (const int x : {l.doorX - 13, l.doorX + 11}) {
        // One lamp on each side, at doorX - 13 to -11 and doorX + 11 to +13, so the pair is
        // symmetrical about the centre.
        c.rect(x, l.wall.bottom() - 16, 3, 4, Ink::Sky);
        c.set(x + 1, l.wall.bottom() - 15, Ink::White);
        c.frame(x - 1, l.wall.bottom() - 17, 5, 6, Ink::Outline);
    }
    signBoard(c, l.doorX, l.wall.bottom() - 27, b.sign, Ink::Ocean, Ink::White);
}

void fireStation(Canvas& c, const Building& b, const Layout& l)
{
    flatRoof(c, l.roof, Ink::Stone, seedOf(b));
    wallBase(c, l.wall, Ink::Red);
    brick(c, l.wall, Ink::Red);
    // Two big engine doors either side of the people's door.
    const int doorW = std::max(24, (l.wall.w - 40) / 2 - 6);
    for (const int x : {l.wall.x + 8, l.wall.right() - 8 - doorW}) {
        const int y = l.wall.y + 14;
        // On a wall 160 wide each engine door is (160 - 40) / 2 - 6 = 54 pixels, which leaves 35
        // between them for the small door.
        c.rect(x, y, doorW, l.wall.bottom() - y, Ink::Silver);
        c.frame(x - 1, y - 1, doorW + 2, l.wall.bottom() - y + 2, Ink::Outline);
        for (int row = y + 3; row < l.wall.bottom(); row += 4) {
            c.hline(x, x + doorW - 1, row, Ink::Ash);
        }
        for (int wx = x + 3; wx < x + doorW - 5; wx += 7) {
            // The panes follow the slats so that they cover them.
            c.rect(wx, y + 4, 5, 3, Ink::Sky);
        }
    }
    door(c, l.doorX, l.wall.bottom() - 1, 10, 14, Ink::Umber);
    signBoard(c, l.wall.x + l.wall.w / 2, l.wall.y + 4, b.sign, Ink::Cream, Ink::Red);
    // A bell above the door.
    c.disc(l.doorX, l.wall.bottom() - 20, 2, Ink::Gold);
    c.set(l.doorX - 1, l.wall.bottom() - 21, Ink::Lemon);
}

void terminal(Canvas& c, const Building& b, const Layout& l)
{
    // A long white roof in waves, with skylights, and the name on its edge.
    const Box& r = l.roof;
    c.rect(r.x, r.y, r.w, r.h, Ink::Silver);
    for (int x = r.x; x <= r.right(); ++x) {
        // The pattern counts from the canvas edge and not from the roof, so waves and seams fall
        // on multiples of 24 wherever the terminal stands.
        const int wave = (x / 24) % 2 == 0 ? 0 : 1;
        c.vline(x, r.y, r.y + 3 + wave * 2, Ink::White);
        if (x % 24 == 0) {
            c.vline(x, r.y, r.bottom(), Ink::Ash);
        }
    }
    for (int x = r.x + 10; x < r.right() - 14; x += 24) {
        // Skylights keep 14 pixels clear at top and bottom, so the roof must be more than 28 high
        // for them to have any height.
        c.rect(x, r.y + 14, 12, r.h - 28, Ink::Ice);
        c.hline(x, x + 11, r.y + 14, Ink::Sky);
    }
    c.rect(r.x, r.bottom() - 2, r.w, 3, Ink::Ash);
    // Glass front with its mullions.
    const Box& w = l.wall;
    c.rect(w.x, w.y, w.w, w.h, Ink::Sky);
    for (int x = w.x; x < w.right(); x += 8) {
        c.vline(x, w.y, w.bottom(), Ink::Ash);
    }
    c.hline(w.x, w.right(), w.y + w.h / 2, Ink::Ash);
    for (int x = w.x + 3; x < w.right(); x += 16) {
        c.set(x, w.y + 4, Ink::White);
        c.set(x + 1, w.y + 5, Ink::White);
    }
    // The white band covers the mullions and glints at the top and gives the name a plain ground.
    c.rect(w.x, w.y, w.w, 13, Ink::White);
    c.hline(w.x, w.right(), w.y + 13, Ink::Ash);
    PixelFont::drawCentred(c, b.sign, w.x + w.w / 2, w.y + 2, Ink::Ocean, Ink::Clear, 2);
    door(c, l.doorX, w.bottom() - 1, 24, 18, Ink::Silver, true);
    kit::awning(c, l.doorX - 22, w.bottom() - 26, 44, Ink::Ocean, Ink::White);
    // Draws its own outline around roof and wall together; paintBuilding returns early for this
    // style.
    c.frame(w.x - 1, r.y - 1, w.w + 2, r.h + w.h + 2, Ink::Outline);
}

void cabin(Canvas& c, const Building& b, const Layout& l)
{
    gableRoof(c, l.roof, Ink::Forest);
    // Moss on the roof.
    Random random(seedOf(b));
    for (int i = 0; i < l.roof.w / 3; ++i) {
        // One dot per 3 pixels of width, 16 for a roof 48 wide, though some may land on the same
        // pixel.
        c.set(random.range(l.roof.x, l.roof.right()), random.range(l.roof.y, l.roof.bottom()), Ink::Lime);
    }
    wallBase(c, l.wall, Ink::Brown);
    for (int y = l.wall.y + 3; y < l.wall.bottom(); y += 3) {
        c.hline(l.wall.x, l.wall.right(), y, Ink::Umber);
        // A light row right above each dark seam makes the planks look like round logs.
        c.hline(l.wall.x, l.wall.right(), y - 1, Ink::Tan);
    }
    // Boarded window and a door.
    const int wx = l.wall.x + 5;
    c.rect(wx, l.wall.y + 7, 9, 8, Ink::Night);
    c.line(wx, l.wall.y + 7, wx + 8, l.wall.y + 14, Ink::Tan);
    c.line(wx, l.wall.y + 14, wx + 8, l.wall.y + 7, Ink::Tan);
    door(c, l.doorX, l.wall.bottom() - 1, 9, 14, Ink::Umber);
    // The board starts near the roof's lower edge, so it has to come after the wall it may hang
    // over.
    signBoard(c, l.wall.x + l.wall.w / 2, l.roof.bottom() - 6, b.sign, Ink::Tan, Ink::Umber);
}

void hangar(Canvas& c, const Building& b, const Layout& l)
{
    const Box& r = l.roof;
    c.rect(r.x, r.y, r.w, r.h, Ink::Ash);
    for (int y = r.y; y <= r.bottom(); y += 4) {
        c.hline(r.x, r.right(), y, Ink::Stone);
    }
    c.rect(r.x, r.y, r.w, 4, Ink::Silver);
    wallBase(c, l.wall, Ink::Stone);
    // Leaves 10 pixels of wall on each side of the door.
    const int doorW = l.wall.w - 20;
    c.rect(l.wall.x + 10, l.wall.y + 10, doorW, l.wall.h - 11, Ink::Slate);
    for (int x = l.wall.x + 10; x < l.wall.x + 10 + doorW; x += 8) {
        c.vline(x, l.wall.y + 10, l.wall.bottom(), Ink::Outline);
    }
    signBoard(c, l.wall.x + l.wall.w / 2, l.wall.y + 2, b.sign, Ink::Lemon, Ink::Outline);
}

void warehouse(Canvas& c, const Building& b, const Layout& l)
{
    const Box& r = l.roof;
    c.rect(r.x, r.y, r.w, r.h, Ink::Ash);
    for (int x = r.x + 2; x < r.right(); x += 3) {
        c.vline(x, r.y, r.bottom(), Ink::Stone);
    }
    c.rect(r.x, r.y, r.w, 2, Ink::Silver);
    wallBase(c, l.wall, b.wall == Ink::Clear ? Ink::Tan : b.wall);
    // Doors 20 wide stand every 26 pixels, and the bound stops before one would pass the wall's
    // end. A wall 96 wide gets three, at 6, 32 and 58.
    for (int x = l.wall.x + 6; x < l.wall.right() - 20; x += 26) {
        c.rect(x, l.wall.y + 9, 20, l.wall.h - 10, Ink::Silver);
        for (int y = l.wall.y + 11; y < l.wall.bottom(); y += 3) {
            c.hline(x, x + 19, y, Ink::Ash);
        }
        c.frame(x - 1, l.wall.y + 8, 22, l.wall.h - 8, Ink::Outline);
    }
    signBoard(c, l.wall.x + l.wall.w / 2, l.wall.y + 2, b.sign, Ink::Night, Ink::Lemon);
}

void clinic(Canvas& c, const Building& b, const Layout& l)
{
    flatRoof(c, l.roof, Ink::Silver, seedOf(b));
    wallBase(c, l.wall, Ink::White);
    c.rect(l.wall.x, l.wall.y + 2, l.wall.w, 3, Ink::Teal);
    // One row of windows, broken around the door, and ending above the name board at row 21.
    windowGrid(c, {l.wall.x + 4, l.wall.y + 8, l.wall.w - 8, 12}, l.wall.w / 16, 1, Ink::Sky, Ink::Silver, l.doorX - 10,
        l.doorX + 10);
    door(c, l.doorX, l.wall.bottom() - 1, 12, 11, Ink::Silver, true);
    // A green cross and the name.
    const int x = l.wall.x + 8;
    const int y = l.wall.bottom() - 11;
    c.rect(x + 2, y, 3, 7, Ink::Grass);
    c.rect(x, y + 2, 7, 3, Ink::Grass);
    signBoard(c, l.wall.x + l.wall.w / 2, l.wall.y + 21, b.sign, Ink::Teal, Ink::White);
}

} // namespace

// Call this before paintBuilding for the same building: its right band begins on the column where
// the outline is drawn.
void paintBuildingShadow(Canvas& canvas, const Building& building)
{
    const auto l = layoutOf(building);
    // Towers and hospitals throw a longer shadow, 10 pixels against 6, which makes them look
    // taller.
    const int depth = building.style == Style::Tower || building.style == Style::Hospital ? 10 : 6;
    // Thrown to the lower right: a band along the right side, the bottom one is
    // short (the sun is high).
    canvas.shade(l.whole.right() + 1, l.whole.y + depth, depth, l.whole.h);
    canvas.shade(l.whole.x + depth, l.whole.bottom() + 1, l.whole.w, 2);
}

void paintBuilding(Canvas& canvas, const Building& b)
{
    const auto l = layoutOf(b);
    switch (b.style) {
    case Style::Tower:
        tower(canvas, b, l);
        break;
    case Style::Shop:
        shop(canvas, b, l);
        break;
    case Style::Pagoda:
        pagoda(canvas, b, l);
        break;
    case Style::House:
        house(canvas, b, l);
        break;
    case Style::Apartment:
        apartment(canvas, b, l);
        break;
    case Style::Hospital:
        hospital(canvas, b, l);
        break;
    case Style::Courthouse:
        courthouse(canvas, b, l);
        break;
    case Style::PoliceStation:
        policeStation(canvas, b, l);
        break;
    case Style::FireStation:
        fireStation(canvas, b, l);
        break;
    case Style::Terminal:
        terminal(canvas, b, l);
        // Returns where the other cases break, because terminal has drawn its outline already.
        return;
    case Style::Cabin:
        cabin(canvas, b, l);
        break;
    case Style::Hangar:
        hangar(canvas, b, l);
        break;
    case Style::Warehouse:
        warehouse(canvas, b, l);
        break;
    case Style::Clinic:
        clinic(canvas, b, l);
        break;
    }
    // The courthouse frames itself below its gable; a plain frame here would cut across the peak
    // that rises over the wall and the parts that stick out at the sides.
    if (b.style != Style::Courthouse) {
        canvas.frame(l.whole.x - 1, l.whole.y - 1, l.whole.w + 2, l.whole.h + 2, Ink::Outline);
    }
}

} // namespace dz::content::city
