/*
 * Paints the recurring parts of the game's pictures, from skies and ridges to trees, figures, cars
 * and buildings. Some functions paint straight onto the caller's canvas, others return a finished
 * sprite that place() can set down by its foot point. Shading comes from Palette's darker and
 * lighter inks plus dithering, so no new colours appear. Variation comes from a Random seeded by
 * the caller: the same seed and sizes repeat the same shape, and adding or reordering draws
 * changes everything drawn after them.
 */
#include "kit/SceneKit.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/PixelArt.hpp"
#include "kit/PixelFont.hpp"
#include "kit/Random.hpp"

namespace dz::content::kit {

void sky(Canvas& canvas, int horizon, const std::vector<Ink>& inks, int seam)
{
    canvas.bands(0, horizon, inks, seam);
}

void sun(Canvas& canvas, int cx, int cy, int radius, Ink core, Ink rim)
{
    // Each disc covers part of the one before, so the order matters. A radius of 12 gives a rim
    // disc of 12, a core of 10 that leaves a two-pixel ring, and a highlight of radius 3 set 4
    // pixels up and left.
    canvas.disc(cx, cy, radius, rim);
    canvas.disc(cx, cy, radius - 2, core);
    canvas.disc(cx - radius / 3, cy - radius / 3, std::max(radius / 4, 1), Palette::lighter(core));
}

// Builds the cloud on a canvas of its own, so that shading can tell cloud from empty pixels
// without touching the background. For a width of 30 the height is 10 and the radii run from 3 to
// 5.
void cloud(Canvas& canvas, int x, int y, int width, std::uint64_t seed, Ink light, Ink shadow)
{
    Random random(seed);
    const int height = std::max(width / 3, 6);
    Canvas puff(width, height + 2);
    const int base = height; // flat underside
    int cx = height / 2;
    while (cx < width - height / 3) {
        const int r = random.range(height / 3, std::max(height / 2, height / 3 + 1));
        // Centring each disc its own radius above the base lines up all the undersides, whatever
        // their sizes.
        puff.disc(cx, base - r, r, light);
        // The step is at least 2, so the loop always ends, and about a radius at most, so
        // neighbouring puffs overlap.
        cx += random.range(std::max(r / 2, 2), std::max(r, 3));
    }
    // Fills the notches between the round undersides to make the bottom flat.
    puff.rect(height / 3, base - 3, width - height / 3 - height / 3, 3, light);
    // Lower third in shadow, a dithered seam above it.
    for (int py = 0; py <= base; ++py) {
        for (int px = 0; px < width; ++px) {
            if (puff.at(px, py) == Ink::Clear) {
                continue;
            }
            const int fromBottom = base - py;
            // The shadow's depth is a fixed number of pixels: the three lowest rows are solid and
            // the two above them dithered, however tall the cloud is.
            if (fromBottom < 3 || (fromBottom < 5 && Canvas::ditherPick(px, py, 8))) {
                puff.set(px, py, shadow);
            }
        }
    }
    for (int px = 0; px < width; ++px) {
        puff.set(px, base + 1, Ink::Clear);
    }
    canvas.blit(puff, x, y);
}

void ridge(Canvas& canvas, int bottom, int baseY, int amplitude, int wavelength, Ink ink, std::uint64_t seed)
{
    Random random(seed);
    const double phase1 = random.between(0.0, 6.28);
    const double phase2 = random.between(0.0, 6.28);
    for (int x = 0; x < canvas.width(); ++x) {
        // The wavelength is a divisor and must not be zero.
        const double t = 2.0 * std::numbers::pi * x / wavelength;
        // The weights add up to 1, so the wave stays within -1 and 1. The factor 2.3 keeps the
        // second sine out of step with the first, so the hills differ from one wavelength to the
        // next.
        const double wave = 0.6 * std::sin(t + phase1) + 0.4 * std::sin(2.3 * t + phase2);
        // Maps the wave to 0 to 1 before scaling: with baseY 100 and amplitude 20 the crest stays
        // between rows 80 and 100, so baseY is the lowest point of the skyline, not its middle.
        const int top = baseY - static_cast<int>(std::lround(amplitude * (0.5 + 0.5 * wave)));
        canvas.vline(x, top, bottom, ink);
    }
}

void glow(Canvas& canvas, int cx, int cy, int rx, int ry)
{
    for (int y = cy - ry; y <= cy + ry; ++y) {
        for (int x = cx - rx; x <= cx + rx; ++x) {
            // The extra half pixel keeps the outermost pixels inside the ellipse and avoids
            // dividing by zero when a radius is 0.
            const double nx = (x - cx) / (rx + 0.5);
            const double ny = (y - cy) / (ry + 0.5);
            const double d = std::sqrt(nx * nx + ny * ny);
            if (d > 1.0) {
                continue;
            }
            // The inner 60 percent gets the full level 16, then the level falls off to 0 at the
            // rim. At d = 0.78 it is 0.22 / 0.4 * 16 = 8.8, cut to 8.
            const int level = d < 0.6 ? 16 : static_cast<int>((1.0 - d) / 0.4 * 16.0);
            if (Canvas::ditherPick(x, y, level)) {
                canvas.lighten(x, y, 1, 1);
            }
        }
    }
}

void dimEllipse(Canvas& canvas, int cx, int cy, int rx, int ry)
{
    for (int y = cy - ry; y <= cy + ry; ++y) {
        for (int x = cx - rx; x <= cx + rx; ++x) {
            const double nx = (x - cx) / (rx + 0.5);
            const double ny = (y - cy) / (ry + 0.5);
            // Compared with 1, the squared distance serves as well as its root. Unlike glow(),
            // this has a hard edge without dithering.
            if (nx * nx + ny * ny <= 1.0) {
                canvas.shadePixel(x, y);
            }
        }
    }
}

// The canvas is taller than wide to leave room for the trunk: size 20 gives 20 by 30 pixels, with
// a canopy of radius 9 centred on (10, 10) and a trunk from row 16 down.
Canvas roundTree(int size, std::uint64_t seed, Ink leaf)
{
    Random random(seed);
    const int trunk = size / 2;
    Canvas tree(size, size + trunk);
    const int cx = size / 2;
    // Trunk first, the canopy hides its top.
    tree.rect(cx - 1, size - 4, 3, trunk + 4, Ink::Brown);
    tree.vline(cx + 1, size - 4, size + trunk - 1, Ink::Umber);
    const int r = size / 2 - 1;
    tree.disc(cx, r + 1, r, leaf);
    for (int i = 0; i < 5; ++i) {
        // The two coordinates are drawn in separate statements because C++ doesn't fix the order
        // in which function arguments are evaluated, and a swapped order would change the tree.
        const int bx = cx + random.range(-r / 2, r / 2);
        const int by = r + random.range(-r / 3, r / 2);
        tree.disc(bx, by, std::max(r / 2, 2), leaf);
    }
    // Shade to the lower right, light to the upper left, a few leaf clumps.
    const Ink dark = Palette::darker(leaf);
    const Ink bright = Palette::lighter(leaf);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (tree.at(x, y) != leaf) {
                continue;
            }
            // Measures how far a pixel lies towards the lower right of the canopy; negative values
            // lie towards the upper left.
            const double d = (x - cx) * 0.7 + (y - r) * 1.0;
            // Dithering thickens with distance. For r = 9 the shade starts at 3.15, so d = 5 gives
            // level (5 - 3.15) * 3 = 5.55, cut to 5, and the cap holds it at 16.
            if (d > r * 0.35 && Canvas::ditherPick(x, y, std::min(16, static_cast<int>((d - r * 0.35) * 3.0)))) {
                tree.set(x, y, dark);
            } else if (d < -r * 0.55) {
                tree.set(x, y, bright);
            }
        }
    }
    for (int i = 0; i < size / 3; ++i) {
        const int x = random.range(2, size - 3);
        const int y = random.range(2, size - 3);
        // Skips empty pixels and the main trunk ink, so clumps start on foliage. The range drawn
        // from keeps the bright neighbour up and left inside the canvas.
        if (tree.at(x, y) != Ink::Clear && tree.at(x, y) != Ink::Brown) {
            tree.set(x, y, dark);
            tree.set(x - 1, y - 1, bright);
        }
    }
    return tree.outlined();
}

Canvas pineTree(int height, std::uint64_t seed)
{
    Random random(seed);
    const int width = height * 3 / 5;
    Canvas tree(width, height);
    const int cx = width / 2;
    const int trunkTop = height - height / 6;
    tree.rect(cx - 1, trunkTop - 2, 3, height - trunkTop + 2, Ink::Brown);
    tree.vline(cx + 1, trunkTop - 2, height - 1, Ink::Umber);
    const int tiers = 4;
    for (int tier = 0; tier < tiers; ++tier) {
        // Each tier begins about halfway down the one above, so they overlap. At height 40 the
        // tops are rows 0, 6, 12 and 19, and each tier is 12 rows deep.
        const int top = tier * (trunkTop - 2) / (tiers + 1);
        const int bottom = top + (trunkTop - 2) * 2 / (tiers + 1);
        // Widens tier by tier: at height 40 the half widths are 4, 6, 8 and 11, each plus a random
        // 0 or 1.
        const int half = (width / 2 - 1) * (tier + 2) / (tiers + 1) + random.range(0, 1);
        tree.polygon({{cx, top}, {cx + half, bottom}, {cx - half, bottom}}, Ink::Forest);
        // Right half in shade, a lit edge on the left.
        for (int y = top; y <= bottom; ++y) {
            for (int x = cx + 1; x < width; ++x) {
                if (tree.at(x, y) == Ink::Forest) {
                    tree.set(x, y, Ink::Pine);
                }
            }
            for (int x = 0; x < cx; ++x) {
                if (tree.at(x, y) == Ink::Forest) {
                    // Only the first Forest pixel from the left is considered in each row, and the
                    // modulus lights about a third of those, which breaks up the edge.
                    if ((x + y) % 3 == 0) {
                        tree.set(x, y, Ink::Grass);
                    }
                    break;
                }
            }
        }
        tree.hline(cx - half + 1, cx + half - 1, bottom, Ink::Pine);
    }
    return tree.outlined();
}

Canvas bush(int width, std::uint64_t seed, Ink leaf)
{
    Random random(seed);
    const int height = std::max(width * 2 / 3, 5);
    Canvas shrub(width, height);
    // Discs of varying radius all rest on the bottom row, so only the top of the bush is uneven.
    for (int x = height / 2; x <= width - height / 2; x += std::max(height / 3, 2)) {
        const int r = random.range(height / 3, height / 2);
        shrub.disc(x, height - 1 - r, r, leaf);
    }
    const Ink dark = Palette::darker(leaf);
    const Ink bright = Palette::lighter(leaf);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (shrub.at(x, y) == Ink::Clear) {
                continue;
            }
            // At height 12, rows 9 and below are solid shade and rows 7 and 8 are dithered. Above
            // that, only even columns of the upper edge catch light.
            if (y > height * 2 / 3 || (y > height / 2 && Canvas::ditherPick(x, y, 8))) {
                shrub.set(x, y, dark);
            } else if (shrub.at(x, y - 1) == Ink::Clear && x % 2 == 0) {
                shrub.set(x, y, bright);
            }
        }
    }
    return shrub.outlined();
}

Canvas streetLamp(bool lit)
{
    const Ink bulb = lit ? Ink::Lemon : Ink::Ice;
    Canvas lamp = pixelArt({
        ".SSSSSSS.",
        "SaaaaaaaS",
        ".S" + std::string(5, lit ? 'y' : 'I') + "S.",
        "..SS.SS..",
        "....S....",
        "....S....",
    });
    // The middle of the glass turns white when lit; unlit, this repeats the ink already there.
    lamp.set(4, 2, lit ? Ink::White : bulb);
    Canvas whole(9, 44);
    whole.blit(lamp, 0, 0);
    // The pole starts on the lamp head's last row and runs down into the foot, so the pieces join
    // without a gap.
    whole.rect(4, 5, 1, 36, Ink::Slate);
    whole.rect(3, 40, 3, 4, Ink::Slate);
    whole.set(4, 10, Ink::Stone);
    return whole.outlined();
}

namespace {

// Figure template: H hair, h hat, x skin, S shirt, s shirt shade, T trousers,
// t trouser shade, K outline (eyes, shoes).
const std::vector<std::string>& figure(Pose pose)
{
    // These letters stand for parts of an Outfit, not for the inks of pixelArt(): 'S' is the shirt
    // here but Slate there. Both poses are 9 by 16 and share the head, so switching between them
    // moves only body and limbs.
    static const std::vector<std::string> stand{
        "..hhhh...",
        ".hhhhhh..",
        ".HHxxxH..",
        ".HxxxKx..",
        "..xxxxx..",
        "...xxx...",
        "..SSSSS..",
        ".SSSSSsS.",
        ".SsSSSsS.",
        ".xsSSSsx.",
        "..SSSSS..",
        "..TTTTt..",
        "..TT.Tt..",
        "..TT.Tt..",
        "..TT.Tt..",
        "..KK.KK..",
    };
    static const std::vector<std::string> walk{
        "..hhhh...",
        ".hhhhhh..",
        ".HHxxxH..",
        ".HxxxKx..",
        "..xxxxx..",
        "...xxx...",
        "..SSSSS..",
        ".SSSSSsS.",
        "SsSSSSsS.",
        "x.SSSSs.x",
        "..SSSSS..",
        "..TTTTt..",
        ".TT..Tt..",
        ".TT...Tt.",
        "TT....Tt.",
        "KK.....KK",
    };
    return pose == Pose::Walk ? walk : stand;
}

Canvas dress(const Outfit& outfit, Pose pose, bool cap)
{
    const auto& rows = figure(pose);
    Canvas body(9, static_cast<int>(rows.size()));
    for (int y = 0; y < body.height(); ++y) {
        const auto& row = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            Ink ink = Ink::Clear;
            switch (row[static_cast<std::size_t>(x)]) {
            case 'h':
                // A Clear hat means bareheaded: the crown then takes the hair ink instead of
                // leaving a hole.
                ink = outfit.hat != Ink::Clear ? outfit.hat : outfit.hair;
                break;
            case 'H':
                ink = outfit.hair;
                break;
            case 'x':
                ink = outfit.skin;
                break;
            case 'S':
                ink = outfit.shirt;
                break;
            case 's':
                ink = Palette::darker(outfit.shirt);
                break;
            case 'T':
                ink = outfit.trousers;
                break;
            case 't':
                ink = Palette::darker(outfit.trousers);
                break;
            case 'K':
                ink = Ink::Outline;
                break;
            default:
                break;
            }
            body.set(x, y, ink);
        }
    }
    // The peak uses the hat ink directly, without the fallback to hair, so a cap needs a hat that
    // isn't Clear.
    if (cap) {
        // A peak pointing the way the figure faces.
        body.set(7, 2, outfit.hat);
        body.set(8, 2, outfit.hat);
        body.set(6, 1, Palette::lighter(outfit.hat));
    }
    return body.outlined();
}

} // namespace

Canvas dabbo(Pose pose)
{
    // The skin isn't set, so it keeps Outfit's default.
    Outfit outfit;
    outfit.hat = Ink::Red;
    outfit.hair = Ink::Umber;
    outfit.shirt = Ink::Grass;
    outfit.trousers = Ink::Ocean;
    return dress(outfit, pose, true);
}

Canvas person(const Outfit& outfit, Pose pose)
{
    // Without the cap, a hat only recolours the crown and gets no peak.
    return dress(outfit, pose, false);
}

Canvas car(Ink body, bool headlights)
{
    const std::vector<std::string> art{
        "..........KKKKKKKKKKKK..........",
        ".........KwwwwwwwwwwwwK.........",
        "........KwIIIIIKQIIIIIkK........",
        ".......KQIIIIIIKQIIIIIkkK.......",
        "......KQQkkkkkkKQkkkkkkkQK......",
        ".KKKKKQQQQQQQQQQQQQQQQQQQQKKKKK.",
        "KwwwwwwwwwwwwwwwwwwwwwwwwwwwwwyK",
        "KRQQQQQQQQQKQQQQQQQQQQKQQQQQQQyK",
        "KRQQQQQQQQQKQQQQQQQQQKQQQQQQQQQK",
        "KqqqqKKKKqqqqqqqqqqqqqqqKKKKqqqK",
        "KqqqKSSSSKqqqqqqqqqqqqqKSSSSKqqK",
        ".KKKSaaaSKKKKKKKKKKKKKKSaaaSKKK.",
        "...KSaHaSK............KSaHaSK...",
        "....KSSSK..............KSSSK....",
        ".....KKK................KKK.....",
    };
    Canvas vehicle(32, static_cast<int>(art.size()));
    for (int y = 0; y < vehicle.height(); ++y) {
        const auto& row = art[static_cast<std::size_t>(y)];
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            const char c = row[static_cast<std::size_t>(x)];
            Ink ink = Ink::Clear;
            // Q, q and w are the body ink and its two shades. They are caught here because
            // inkOfArtCharacter() doesn't know them and would throw. The letter y is caught too,
            // since it would otherwise be Lemon whether or not the headlights are on.
            if (c == 'Q') {
                ink = body;
            } else if (c == 'q') {
                ink = Palette::darker(body);
            } else if (c == 'w') {
                ink = Palette::lighter(body);
            } else if (c == 'y') {
                ink = headlights ? Ink::Lemon : Ink::Cream;
            } else {
                ink = inkOfArtCharacter(c);
            }
            vehicle.set(x, y, ink);
        }
    }
    return vehicle;
}

void block(Canvas& canvas, const Block& b)
{
    // The base is the first row below the wall. With base 100, wall 40 and roof 12, the roof fills
    // rows 48 to 59, the wall 60 to 99, and the outline lies one pixel outside, on rows 47 and
    // 100.
    const int wallTop = b.base - b.wall;
    const int roofTop = wallTop - b.roof;
    canvas.rect(b.x, roofTop, b.width, b.roof, b.roofInk);
    canvas.hline(b.x + 1, b.x + b.width - 2, roofTop + 1, Palette::lighter(b.roofInk));
    canvas.rect(b.x, wallTop, b.width, b.wall, b.wallInk);
    // The wall's top edge catches the light; its foot sits in shade.
    canvas.hline(b.x, b.x + b.width - 1, wallTop, Palette::darker(b.roofInk));
    canvas.hline(b.x, b.x + b.width - 1, wallTop + 1, Palette::lighter(b.wallInk));
    canvas.hline(b.x, b.x + b.width - 1, b.base - 1, Palette::darker(b.wallInk));
    canvas.frame(b.x - 1, roofTop - 1, b.width + 2, b.wall + b.roof + 2, Ink::Outline);
}

void window(Canvas& canvas, int x, int y, int width, int height, Ink glass, Ink frame)
{
    // The given position and size are those of the glass; the frame adds a pixel on each side and
    // the sill one more row below.
    canvas.rect(x - 1, y - 1, width + 2, height + 2, frame);
    canvas.rect(x, y, width, height, glass);
    canvas.hline(x, x + width - 1, y, Palette::darker(glass));
    // Smaller panes have no interior for the glints. At 3 by 3 both fall on the centre pixel.
    if (width > 2 && height > 2) {
        canvas.set(x + 1, y + 1, Palette::lighter(glass));
        canvas.set(x + width - 2, y + height - 2, Palette::lighter(glass));
    }
    canvas.hline(x - 1, x + width, y + height + 1, Palette::darker(frame));
}

void windowRows(Canvas& canvas, int x, int y, int columns, int rows, int width, int height, int gapX, int gapY,
    Ink glass, Ink frame)
{
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Gaps run from glass to glass and must hold the frames: with gapX 2 they touch, and a
            // gapY under 3 lets the next row cover the sills.
            window(canvas, x + column * (width + gapX), y + row * (height + gapY), width, height, glass, frame);
        }
    }
}

void sign(Canvas& canvas, int cx, int y, const std::string& text, Ink board, Ink letters, int padding)
{
    // "EXIT" is 15 pixels wide, so a padding of 2 makes a board of 19 by 9, with the outline
    // outside that.
    const int width = PixelFont::width(text) + 2 * padding;
    const int height = PixelFont::Height + 2 * padding;
    const int x = cx - width / 2;
    canvas.rect(x, y, width, height, board);
    canvas.hline(x, x + width - 1, y, Palette::lighter(board));
    canvas.frame(x - 1, y - 1, width + 2, height + 2, Ink::Outline);
    PixelFont::draw(canvas, text, x + padding, y + padding, letters);
}

void awning(Canvas& canvas, int x, int y, int width, Ink a, Ink b)
{
    for (int column = 0; column < width; ++column) {
        // Stripes are three columns wide; the middle column of each hangs one pixel lower, so a
        // width divisible by 3 ends on a whole scallop.
        const Ink ink = (column / 3) % 2 == 0 ? a : b;
        canvas.vline(x + column, y, y + 4, ink);
        // A scalloped lower edge.
        if ((column % 3) != 1) {
            canvas.set(x + column, y + 5, Palette::darker(ink));
        } else {
            canvas.set(x + column, y + 5, ink);
            canvas.set(x + column, y + 6, Palette::darker(ink));
        }
    }
    canvas.hline(x - 1, x + width, y - 1, Ink::Outline);
    canvas.vline(x - 1, y - 1, y + 5, Ink::Outline);
    canvas.vline(x + width, y - 1, y + 5, Ink::Outline);
}

void doormat(Canvas& canvas, int x, int y, const std::string& word)
{
    constexpr int Width = 2 * 16 - 10;
    constexpr int Height = 11;
    canvas.rect(x + 5, y, Width, Height, Ink::Maroon);
    canvas.rect(x + 7, y + 1, Width - 4, Height - 2, Ink::Red);
    canvas.frame(x + 4, y - 1, Width + 2, Height + 2, Ink::Outline);
    canvas.frame(x + 6, y + 1, Width - 2, Height - 2, Ink::Gold);
    if (word.empty()) {
        canvas.hline(x + 8, x + Width + 1, y + Height / 2, Ink::Gold);
    } else {
        // The gold frame leaves 18 columns inside, so wider words run into it; four letters of
        // three columns take 15.
        PixelFont::drawCentred(canvas, word, x + 16, y + 3, Ink::Gold);
    }
}

void place(Canvas& canvas, const Canvas& sprite, int footX, int footY)
{
    // The foot point is the middle of the sprite's lower edge, and the bottom row lands on footY -
    // 1, just above the ground line.
    canvas.stamp(sprite, footX - sprite.width() / 2, footY - sprite.height());
}

} // namespace dz::content::kit
