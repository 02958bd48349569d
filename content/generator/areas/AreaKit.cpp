/*
 * Draws the furniture sprites and the two kinds of scene they are set in, together with the tiles
 * the player cannot enter. The sprite functions each return a fresh canvas, which put() outlines
 * and stamps with a shadow. Room paints straight onto its canvas as it is called, so later calls
 * cover earlier ones. Outdoors paints the ground at once but queues standing things by the row of
 * their foot, and finish() sorts and paints them. Both collect blocked tiles along the way, mostly
 * through tilesUnder(), and give canvas and tiles away together at the end.
 */
#include "areas/AreaKit.hpp"

#include <algorithm>

#include "kit/PixelFont.hpp"
#include "kit/SceneKit.hpp"

namespace dz::content::areas {

Ink dark(Ink ink)
{
    return Palette::darker(ink);
}

Ink light(Ink ink)
{
    return Palette::lighter(ink);
}

void put(Canvas& canvas, const Canvas& sprite, int x, int y, int drop)
{
    // The outline takes one pixel on each side, so stamping one pixel up and left keeps the bare
    // sprite's own corner at (x, y).
    canvas.stamp(sprite.outlined(), x - 1, y - 1, drop, drop);
}

namespace piece {

// The canvas is five rows taller than `height`: the front edge ends on row `height` and the legs
// fill the four rows below. A table of height 14 is therefore 19 rows tall, which desk() relies
// on.
Canvas table(int width, int height, Ink top)
{
    // The top seen from above, its front edge, and two legs.
    Canvas t(width, height + 5);
    t.rect(0, 0, width, height, top);
    t.hline(0, width - 1, 0, light(top));
    t.vline(0, 0, height - 1, light(top));
    t.rect(0, height - 2, width, 3, dark(top));
    t.rect(1, height + 1, 2, 4, dark(dark(top)));
    t.rect(width - 3, height + 1, 2, 4, dark(dark(top)));
    return t;
}

Canvas roundTable(int radius, Ink cloth, Ink rim)
{
    Canvas t(2 * radius + 1, 2 * radius + 5);
    // Four ellipses on one centre line: the cloth's hanging edge three rows lower, the cloth, a
    // highlight, and then a rim ellipse mostly painted over with cloth again, which leaves a thin
    // ring.
    t.ellipse(radius, radius + 3, radius, radius * 3 / 4 + 1, dark(cloth));
    t.ellipse(radius, radius, radius, radius * 3 / 4, cloth);
    t.ellipse(radius - 2, radius - 2, radius / 2, radius / 3, light(cloth));
    t.ellipse(radius, radius, radius / 2, radius / 3, rim);
    t.ellipse(radius, radius, radius / 2 - 2, radius / 3 - 1, cloth);
    return t;
}

Canvas chair(Ink seat)
{
    Canvas c(12, 13);
    c.rect(1, 0, 10, 4, Ink::Brown); // back rest
    c.hline(1, 10, 0, Ink::Tan);
    c.rect(0, 4, 12, 5, seat);
    c.hline(0, 11, 4, light(seat));
    c.hline(0, 11, 8, dark(seat));
    c.rect(1, 9, 2, 4, Ink::Umber);
    c.rect(9, 9, 2, 4, Ink::Umber);
    return c;
}

Canvas bed(Ink blanket, Ink pillow)
{
    Canvas b(28, 42);
    b.rect(0, 0, 28, 6, Ink::Brown); // head board
    b.hline(0, 27, 0, Ink::Tan);
    b.rect(1, 6, 26, 34, Ink::White);
    b.rect(4, 8, 20, 8, pillow);
    b.hline(4, 23, 15, dark(pillow));
    b.rect(1, 17, 26, 23, blanket);
    b.hline(1, 26, 17, light(blanket));
    b.rect(1, 37, 26, 3, dark(blanket));
    b.vline(26, 17, 39, dark(blanket));
    b.rect(0, 40, 28, 2, Ink::Umber);
    return b;
}

Canvas sofa(int width, Ink cover)
{
    Canvas s(width, 22);
    s.rect(0, 0, width, 9, dark(cover)); // back
    s.hline(0, width - 1, 0, cover);
    s.rect(0, 9, width, 9, cover); // seat
    // Seams between the cushions, a third of the width apart. Stopping four pixels short of the
    // right edge drops a leftover seam: an armchair, 20 wide, gets seams at 6 and 12 but none at
    // 18.
    for (int x = width / 3; x < width - 4; x += width / 3) {
        s.vline(x, 9, 16, dark(cover));
    }
    s.hline(0, width - 1, 9, light(cover));
    s.rect(0, 4, 5, 16, dark(cover)); // arms
    s.rect(width - 5, 4, 5, 16, dark(cover));
    s.hline(0, 4, 4, cover);
    s.hline(width - 5, width - 1, 4, cover);
    s.rect(2, 20, 3, 2, Ink::Umber);
    s.rect(width - 5, 20, 3, 2, Ink::Umber);
    return s;
}

Canvas armchair(Ink cover)
{
    return sofa(20, cover);
}

// The seed alone decides the books, so the same seed gives the same shelf. Adding or removing a
// random draw changes every book after it.
Canvas bookshelf(int width, int height, std::uint64_t seed)
{
    Random random(seed);
    Canvas s(width, height);
    s.rect(0, 0, width, height, Ink::Brown);
    s.hline(0, width - 1, 0, Ink::Tan);
    static constexpr Ink Spines[] = {Ink::Red, Ink::Ocean, Ink::Gold, Ink::Forest, Ink::Cream, Ink::Plum, Ink::Teal};
    // A shelf needs eight rows for books and one for its board. With a height of 36 the shelves
    // start at rows 3, 13 and 23; one at 33 would not fit.
    for (int y = 3; y + 9 <= height; y += 10) {
        s.rect(2, y, width - 4, 8, Ink::Umber);
        for (int x = 2; x < width - 3; x += 2) {
            if (random.chance(0.12)) {
                continue;
            }
            const int top = y + random.range(1, 3);
            // Books start one to three rows below the top of the recess but all end on its board.
            // The upper index, 6, has to stay the last entry of Spines.
            s.rect(x, top, 2, y + 8 - top, Spines[random.range(0, 6)]);
        }
        s.hline(1, width - 2, y + 8, Ink::Tan);
    }
    return s;
}

Canvas pottedPlant(int size, std::uint64_t seed)
{
    Canvas p(size + 4, size + 8);
    const auto leaves = kit::bush(size, seed);
    // The leaves go in first so that the pot, drawn over them, hides their lower edge. For size 16
    // the canvas is 20 wide and the pot covers columns 5 to 14, its rim one pixel more on each
    // side.
    p.blit(leaves, (p.width() - leaves.width()) / 2, 0);
    const int pot = size * 2 / 3;
    const int x = (p.width() - pot) / 2;
    p.rect(x, size - 2, pot, 9, Ink::Clay);
    p.hline(x - 1, x + pot, size - 2, Ink::Peach);
    p.vline(x + pot - 1, size - 1, size + 6, Ink::Maroon);
    return p;
}

Canvas desk(int width, bool computer)
{
    Canvas d(width, 24);
    // The table starts five rows down to leave room for the screen, which rises above the desk
    // top. Its 19 rows then end exactly at the canvas's 24.
    d.blit(table(width, 14, Ink::Tan), 0, 5);
    if (computer) {
        d.rect(width / 2 - 7, 0, 14, 10, Ink::Slate);
        d.rect(width / 2 - 6, 1, 12, 7, Ink::Teal);
        d.set(width / 2 - 5, 2, Ink::Ice);
        d.rect(width / 2 - 2, 10, 4, 2, Ink::Stone);
        d.rect(width / 2 - 6, 13, 12, 3, Ink::Silver); // keyboard
        d.hline(width / 2 - 5, width / 2 + 4, 14, Ink::Ash);
    }
    // Papers and a mug.
    d.rect(3, 8, 6, 5, Ink::White);
    d.hline(4, 7, 10, Ink::Ash);
    d.rect(width - 7, 8, 4, 4, Ink::Red);
    d.set(width - 3, 9, Ink::Red);
    return d;
}

Canvas locker(Ink door)
{
    Canvas l(14, 36);
    l.rect(0, 0, 14, 36, door);
    l.vline(13, 0, 35, dark(door));
    l.hline(0, 13, 0, light(door));
    for (int y = 4; y < 12; y += 2) {
        l.hline(3, 10, y, dark(door));
    }
    l.rect(10, 18, 2, 4, Ink::Silver);
    return l;
}

Canvas crate(int size)
{
    Canvas k(size, size);
    k.rect(0, 0, size, size, Ink::Tan);
    k.frame(0, 0, size, size, Ink::Brown);
    k.line(1, 1, size - 2, size - 2, Ink::Brown);
    k.hline(1, size - 2, 1, Ink::Sand);
    return k;
}

Canvas lamp(Ink shade)
{
    Canvas l(12, 30);
    l.polygon({{2, 0}, {9, 0}, {11, 8}, {0, 8}}, shade);
    l.hline(2, 9, 0, light(shade));
    l.vline(5, 9, 26, Ink::Stone);
    l.vline(6, 9, 26, Ink::Ash);
    l.rect(2, 27, 8, 3, Ink::Slate);
    return l;
}

Canvas cabinet(int width, int height, Ink body)
{
    Canvas k(width, height);
    k.rect(0, 0, width, height, body);
    k.hline(0, width - 1, 0, light(body));
    k.vline(width - 1, 0, height - 1, dark(body));
    // Drawer lines at each third of the height, each with a handle three rows below it. A cabinet
    // 30 tall gets lines at rows 10 and 20.
    for (int y = height / 3; y < height - 2; y += height / 3) {
        k.hline(1, width - 2, y, dark(body));
        k.rect(width / 2 - 2, y + 3, 4, 1, Ink::Silver);
    }
    return k;
}

Canvas waterCooler()
{
    Canvas w(10, 28);
    w.rect(2, 0, 6, 9, Ink::Ice);
    w.rect(3, 1, 2, 6, Ink::White);
    w.rect(0, 9, 10, 19, Ink::Silver);
    w.vline(9, 9, 27, Ink::Ash);
    w.rect(3, 13, 4, 2, Ink::Ocean);
    return w;
}

Canvas bench(int width, Ink wood)
{
    Canvas b(width, 12);
    // The back rest takes rows 0 to 3 and the seat rows 5 to 7; row 4 is left unpainted so the
    // floor shows between them.
    b.rect(0, 0, width, 4, wood);
    b.hline(0, width - 1, 0, light(wood));
    b.rect(0, 5, width, 3, wood);
    b.hline(0, width - 1, 7, dark(wood));
    b.rect(2, 8, 2, 4, Ink::Umber);
    b.rect(width - 4, 8, 2, 4, Ink::Umber);
    return b;
}

} // namespace piece

// --- Room ------------------------------------------------------------------------------

Room::Room(Tile floor, Ink wall, std::uint64_t seed)
    : c(RoomColumns * T, RoomHeight)
    , tiles(seed)
    , random(seed)
{
    // The floor covers the whole canvas first, and walls, edges and shadows are painted over it.
    // The order matters: the side and front walls cover the ends of the back wall's trim.
    tiles.fillArea(c, 0, 0, c.width(), c.height(), floor);
    blocked.push_back({0, 0, RoomColumns - 1, 2});
    // The back wall with a trim on top and a skirting board; the floor just
    // below it lies in the wall's shadow.
    c.rect(0, 0, c.width(), 3 * T, wall);
    c.dither(0, 7, c.width(), 3 * T - 12, wall, light(wall), 3);
    c.rect(0, 0, c.width(), 6, dark(dark(wall)));
    c.hline(0, c.width() - 1, 6, light(wall));
    c.rect(0, 3 * T - 4, c.width(), 4, dark(wall));
    c.hline(0, c.width() - 1, 3 * T, Ink::Outline);
    c.shade(0, 3 * T + 1, c.width(), 3);
    // Side walls and the front wall seen as dark edges.
    c.rect(0, 0, 6, c.height(), dark(dark(wall)));
    c.rect(c.width() - 6, 0, 6, c.height(), dark(dark(wall)));
    c.rect(0, c.height() - 8, c.width(), 8, dark(dark(wall)));
    c.vline(6, 3 * T, c.height() - 9, Ink::Outline);
    c.vline(c.width() - 7, 3 * T, c.height() - 9, Ink::Outline);
    c.shade(7, 3 * T + 1, 3, c.height() - 3 * T - 9);
    // Has to come after the front wall, because the doorway is cut into it by painting over it.
    exitMat();
}

void Room::exitMat()
{
    // ExitColumn 19 and ExitRow 20 put the mat's corner at (304, 320). The doorway is 40 pixels
    // wide from 300, so it is centred on the room's middle, 320.
    const int x = ExitColumn * T;
    const int y = ExitRow * T;
    c.rect(x - 4, c.height() - 8, 2 * T + 8, 8, Ink::Slate); // the doorway
    kit::doormat(c, x, y + 10, "EXIT");
}

void Room::wallWindow(int x, int width, Ink glass)
{
    kit::window(c, x * T, 10, width * T - 4, 2 * T - 18, glass, Ink::White);
    c.hline(x * T + 2, x * T + width * T - 8, 14, Ink::Ice);
}

void Room::picture(int x, Ink a, Ink b, int width)
{
    const int w = width * T - 4;
    c.rect(x * T, 12, w, T, Ink::Gold);
    c.rect(x * T + 2, 14, w - 4, T - 4, a);
    c.disc(x * T + w / 2, 20, 4, b);
    c.frame(x * T - 1, 11, w + 2, T + 2, Ink::Outline);
    // The frame ends on row 28, so this is the single row of shadow on the wall right below it.
    c.shade(x * T + 1, 12 + T + 1, w + 1, 1);
}

void Room::wallClock(int x)
{
    const int cx = x * T + 8;
    c.disc(cx, 20, 7, Ink::Outline);
    c.disc(cx, 20, 6, Ink::Cream);
    c.vline(cx, 16, 20, Ink::Outline);
    c.hline(cx, cx + 3, 20, Ink::Outline);
}

void Room::wallSign(int x, const std::string& text, Ink board, Ink letters, int y)
{
    kit::sign(c, x * T, y, text, board, letters, 2);
}

void Room::poster(int x, int y, int width, int height, Ink paper, Ink print)
{
    c.rect(x, y, width, height, paper);
    c.frame(x - 1, y - 1, width + 2, height + 2, Ink::Outline);
    // Rows of print, three pixels apart. The step flips between odd and even rows, so every other
    // line ends two pixels shorter, like ragged text.
    for (int row = y + 3; row < y + height - 2; row += 3) {
        c.hline(x + 2, x + width - 3 - (row % 2) * 2, row, print);
    }
}

void Room::rug(int x, int y, int w, int h, Ink ink, Ink border)
{
    c.rect(x * T, y * T, w * T, h * T, border);
    c.rect(x * T + 3, y * T + 3, w * T - 6, h * T - 6, ink);
    for (int i = x * T + 6; i < (x + w) * T - 6; i += 6) {
        c.set(i, y * T + 6, border);
        c.set(i, (y + h) * T - 7, border);
    }
    c.frame(x * T - 1, y * T - 1, w * T + 2, h * T + 2, dark(border));
}

// Finds the range of tiles, both ends included, whose middles the rectangle covers. With x = 20
// and w = 40 the columns are 1 to 3, whose middles 24, 40 and 56 lie from 20 up to but not
// including 60.
std::optional<TileRect> tilesUnder(int x, int y, int w, int h)
{
    // Tile t's middle is at t * T + T / 2.
    const auto first = [](int from) { return (from - T / 2 + T - 1) / T; };
    const auto last = [](int to) { return (to - 1 - T / 2) / T; };
    // Negative starts are clamped to 0 so that a sprite hanging over the left or top edge never
    // yields a negative tile. The right and bottom are not clamped to the canvas.
    const TileRect tiles{first(std::max(0, x)), first(std::max(0, y)), last(x + w), last(y + h)};
    // The first two tests are needed because integer division rounds towards zero: a rectangle
    // ending at pixel 5 would give last = 0 and claim tile 0, whose middle at 8 it does not reach.
    if (x + w <= T / 2 || y + h <= T / 2 || tiles.right < tiles.left || tiles.bottom < tiles.top) {
        return std::nullopt;
    }
    return tiles;
}

// Blocks only tiles whose middle lies under the lower half, so a small piece may block nothing. A
// 12 x 13 chair at (100, 100) has its lower half on rows 106 to 112, between the middles 104 and
// 120, and can be walked over.
void Room::place(const Canvas& sprite, int x, int y)
{
    put(c, sprite, x, y);
    const int half = sprite.height() / 2;
    if (const auto tiles = tilesUnder(x, y + half, sprite.width(), sprite.height() - half)) {
        blocked.push_back(*tiles);
    }
}

void Room::counter(int x, int y, int w, Ink top, Ink front)
{
    // Only the one row of tiles at y is blocked, although the sprite is ten pixels taller than a
    // tile and hangs over the row below.
    blocked.push_back({x, y, x + w - 1, y});
    Canvas k(w * T, T + 10);
    k.rect(0, 0, w * T, 6, top);
    k.hline(0, w * T - 1, 0, light(top));
    k.rect(0, 6, w * T, T + 4, front);
    k.hline(0, w * T - 1, 6, dark(top));
    for (int i = 12; i < w * T - 4; i += 16) {
        k.vline(i, 8, T + 8, dark(front));
    }
    put(c, k, x * T, y * T, 3);
}

void Room::sign(int x, int y, const std::string& text, Ink board, Ink letters)
{
    // x is in tiles but y is in pixels, as with the signs on the wall.
    kit::sign(c, x * T, y, text, board, letters, 2);
}

// --- Outdoors --------------------------------------------------------------------------

Outdoors::Outdoors(int columns, int rows, Tile ground, std::uint64_t seed)
    : c(columns * T, rows * T)
    , tiles(seed)
    , random(seed)
{
    tiles.fillArea(c, 0, 0, c.width(), c.height(), ground);
}

void Outdoors::stand(const Canvas& sprite, int footX, int footY)
{
    // Its foot, the middle half of its width just above where it stands,
    // blocks the way; the rest (a crown, a roof) can be walked behind.
    const int width = std::max(2, sprite.width() / 2);
    // A strip T pixels tall covers the middle of exactly one row of tiles. With footY at y * T +
    // 14, as many callers use, that is row y.
    if (const auto tiles = tilesUnder(footX - width / 2, footY - T, width, T)) {
        blocked.push_back(*tiles);
    }
    // The sprite is captured by value because it is drawn only in finish(), long after a caller's
    // temporary has gone.
    add(footY, [sprite, footX, footY](Canvas& cv) { kit::place(cv, sprite, footX, footY); });
}

// Each tuft is three pixels in a small peak. The ranges stop three pixels short so its right end
// stays inside the area. Tufts go straight onto the ground, so everything queued covers them.
void Outdoors::tufts(int x, int y, int w, int h, Ink a, Ink b, int count)
{
    for (int i = 0; i < count; ++i) {
        const int px = random.range(x * T, (x + w) * T - 3);
        const int py = random.range(y * T, (y + h) * T - 3);
        const Ink ink = random.chance(0.5) ? a : b;
        c.set(px, py, ink);
        c.set(px + 1, py - 1, ink);
        c.set(px + 2, py, ink);
    }
}

// The mat is ground and is painted at once; the post is queued. It is 34 rows tall and starts at y
// * T - 30, so it ends where its foot, y * T + 4, says. The pole is centred over the two tiles of
// the mat.
void Outdoors::wayOut(int x, int y, const std::string& text)
{
    c.rect(x * T, y * T, 2 * T, 2 * T, Ink::Tan);
    c.frame(x * T, y * T, 2 * T, 2 * T, Ink::Brown);
    c.hline(x * T + 1, x * T + 2 * T - 2, y * T + 1, Ink::Sand);
    kit::doormat(c, x * T, y * T + T + 2, "EXIT");
    add(y * T + 4, [x, y, text](Canvas& cv) {
        const int cx = x * T + T;
        const int w = PixelFont::width(text) + 8;
        Canvas post(w + 6, 34);
        post.rect(w / 2 + 1, 4, 3, 30, Ink::Brown);
        post.vline(w / 2 + 3, 4, 33, Ink::Umber);
        post.polygon({{0, 0}, {w, 0}, {w + 5, 5}, {w, 11}, {0, 11}}, Ink::Cream);
        post.hline(0, w, 0, Ink::White);
        PixelFont::draw(post, text, 4, 3, Ink::Umber);
        put(cv, post, cx - w / 2 - 2, y * T - 30);
    });
}

// Paints the water and blocks its tiles in one go. `corners` must not be empty, since the centre
// is found by dividing by their number.
void Outdoors::pond(const std::vector<Point>& corners, Ink rim)
{
    // The rim first as a slightly larger polygon, then the water over it.
    int cx = 0;
    int cy = 0;
    for (const auto& p : corners) {
        cx += p.x;
        cy += p.y;
    }
    cx /= static_cast<int>(corners.size());
    cy /= static_cast<int>(corners.size());
    std::vector<Point> outer;
    for (const auto& p : corners) {
        const int dx = p.x - cx;
        const int dy = p.y - cy;
        // Each corner moves five pixels away from the centre in both directions: with the centre
        // at (60, 60), a corner at (100, 40) becomes (105, 35).
        outer.push_back({p.x + (dx > 0 ? 5 : -5), p.y + (dy > 0 ? 5 : -5)});
    }
    c.polygon(outer, rim);
    tiles.fillPolygon(c, corners, Tile::Water);
    blockWater(corners);
    // A line of foam and a darker bank where the water meets the land.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto& p = corners[i];
        const auto& q = corners[(i + 1) % corners.size()];
        c.line(p.x, p.y, q.x, q.y, Ink::Ice);
        const auto& po = outer[i];
        const auto& qo = outer[(i + 1) % outer.size()];
        c.line(po.x, po.y, qo.x, qo.y, dark(rim));
    }
}

void Outdoors::blockWater(const std::vector<Point>& corners)
{
    // Every tile whose middle is in the water, a row of tiles at a time.
    const auto inside = [&corners](double x, double y) {
        bool in = false;
        for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const double xi = corners[i].x;
            const double yi = corners[i].y;
            const double xj = corners[j].x;
            const double yj = corners[j].y;
            // Counts the polygon's edges to the right of the point; an odd number means inside.
            // The first half of the test passes over level edges, so the division by yj - yi is
            // never by zero.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) {
                in = !in;
            }
        }
        return in;
    };
    for (int row = 0; row * T < c.height(); ++row) {
        int start = -1;
        // Runs one column past the right edge, where `wet` is false, so that a run of water
        // reaching the edge is still closed and recorded.
        for (int column = 0; column * T <= c.width(); ++column) {
            const bool wet = column * T < c.width() && inside(column * T + T / 2.0, row * T + T / 2.0);
            if (wet && start < 0) {
                start = column;
            } else if (!wet && start >= 0) {
                blocked.push_back({start, row, column - 1, row});
                start = -1;
            }
        }
    }
}

Picture Outdoors::finish()
{
    // The sort is stable, so things with the same foot are painted in the order they were queued.
    std::stable_sort(standing.begin(), standing.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [foot, draw] : standing) {
        draw(c);
    }
    // Canvas and blocked tiles are moved out, so this is the last call to make on the object;
    // anything queued later is never painted.
    return {std::move(c), std::move(blocked)};
}

} // namespace dz::content::areas
