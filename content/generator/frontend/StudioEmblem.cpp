/*
 * Paints a 300 x 200 emblem in palette inks and returns the canvas. The work runs from back to
 * front: the framed card, random specks around the space kept for the badge, the badge, the pen
 * nib over it, a wavy stroke below and a few twinkles. The helpers share nothing but the canvas
 * and the size and centre constants, so the call order decides which shape ends up on top. The nib
 * also reads pixels back to choose what to recolour.
 */
#include "frontend/IntroScenes.hpp"

#include <cmath>
#include <numbers>

#include "kit/Random.hpp"

namespace dz::content {

namespace {

constexpr int W = 300;
constexpr int H = 200;
constexpr int Cx = W / 2;
constexpr int Cy = 96;

// Compares the pixel with the nearest point of the rectangle spanned by the four corner centres.
// Away from the corners dx or dy is 0 and the bounds test has already settled the rest, so the
// circle test cuts the corners only.
bool insideRoundedCard(int x, int y, int inset, int radius)
{
    const int left = inset;
    const int right = W - 1 - inset;
    const int top = inset;
    const int bottom = H - 1 - inset;
    if (x < left || x > right || y < top || y > bottom) {
        return false;
    }
    const int cx = x < left + radius ? left + radius : (x > right - radius ? right - radius : x);
    const int cy = y < top + radius ? top + radius : (y > bottom - radius ? bottom - radius : y);
    const int dx = x - cx;
    const int dy = y - cy;
    return dx * dx + dy * dy <= radius * radius;
}

void card(Canvas& canvas)
{
    // The sky gets a canvas of its own because bands() fills whole rows; copying it through the
    // innermost shape leaves the area outside the card transparent.
    Canvas night(W, H);
    night.bands(0, H, {Ink::Night, Ink::Indigo, Ink::Indigo, Ink::Plum}, 10);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // In all four tests inset plus radius is 20, so the arcs share their centres, (20, 20)
            // at the upper left, and the borders stay even round the curve. Each smaller shape
            // overwrites the one before, so the largest must come first.
            if (insideRoundedCard(x, y, 5, 15)) {
                canvas.set(x, y, Ink::Outline);
            }
            if (insideRoundedCard(x, y, 6, 14)) {
                canvas.set(x, y, Ink::Gold);
            }
            if (insideRoundedCard(x, y, 8, 12)) {
                canvas.set(x, y, Ink::Orange);
            }
            if (insideRoundedCard(x, y, 10, 10)) {
                canvas.set(x, y, night.at(x, y));
            }
        }
    }
}

// A four-pointed twinkle.
void twinkle(Canvas& canvas, int x, int y, int size, Ink ink)
{
    canvas.hline(x - size, x + size, y, ink);
    canvas.vline(x, y - size, y + size, ink);
    canvas.set(x, y, Ink::White);
}

void badge(Canvas& canvas)
{
    canvas.disc(Cx, Cy, 66, Ink::Outline);
    canvas.disc(Cx, Cy, 64, Ink::Teal);
    canvas.disc(Cx, Cy, 60, Ink::Night);
    // Light on the ring's upper left, dashes of gold around the inside.
    for (int y = Cy - 66; y <= Cy + 66; ++y) {
        for (int x = Cx - 66; x <= Cx + 66; ++x) {
            const int dx = x - Cx;
            const int dy = y - Cy;
            const int d2 = dx * dx + dy * dy;
            // d2 selects the ring and dx + dy its upper-left arc: the leftmost point (-62, 0)
            // gives -62 and passes, the lowest (0, 62) gives 62 and fails.
            if (d2 > 60 * 60 && d2 <= 64 * 64 && dx + dy < -40) {
                canvas.set(x, y, Ink::Sky);
            }
        }
    }
    for (int i = 0; i < 36; ++i) {
        const double a = i * 2.0 * std::numbers::pi / 36.0;
        // Rounds to the nearest pixel, since a plain cast would drop the fraction and pull the
        // dashes towards the centre.
        const int x = Cx + static_cast<int>(std::lround(56.0 * std::cos(a)));
        const int y = Cy + static_cast<int>(std::lround(56.0 * std::sin(a)));
        canvas.rect(x - 1, y - 1, 2, 2, Ink::Gold);
    }
}

void nib(Canvas& canvas)
{
    // The pen's grip above the badge, with a gold band.
    canvas.rect(Cx - 22, 20, 44, 20, Ink::Slate);
    canvas.rect(Cx - 20, 16, 40, 4, Ink::Slate);
    canvas.rect(Cx - 22, 20, 10, 20, Ink::Stone);
    canvas.rect(Cx - 18, 18, 3, 22, Ink::Ash);
    canvas.rect(Cx - 22, 30, 44, 6, Ink::Gold);
    canvas.hline(Cx - 22, Cx + 21, 30, Ink::Lemon);
    canvas.hline(Cx - 22, Cx + 21, 35, Ink::Orange);
    canvas.hline(Cx - 20, Cx + 19, 15, Ink::Outline);
    canvas.set(Cx - 21, 16, Ink::Outline);
    canvas.set(Cx + 20, 16, Ink::Outline);
    canvas.vline(Cx - 22, 17, 19, Ink::Outline);
    canvas.vline(Cx + 21, 17, 19, Ink::Outline);
    canvas.vline(Cx - 23, 20, 40, Ink::Outline);
    canvas.vline(Cx + 22, 20, 40, Ink::Outline);
    // The nib: shoulders, then a long taper to the point.
    const int top = 40;
    const int tip = 140;
    canvas.polygon({{Cx - 22, top}, {Cx + 21, top}, {Cx + 30, top + 30}, {Cx, tip}, {Cx - 30, top + 30}}, Ink::Gold);
    for (int y = top; y <= tip; ++y) {
        for (int x = Cx - 31; x < Cx; ++x) {
            // Needs the polygon filled first, as it looks for Gold. Left of Cx - 8 the gold turns
            // to solid Lemon; in the last eight columns level 8 picks half the pixels, which
            // softens the edge.
            if (canvas.at(x, y) == Ink::Gold && (x < Cx - 8 || Canvas::ditherPick(x, y, 8))) {
                canvas.set(x, y, Ink::Lemon);
            }
        }
        for (int x = Cx + 12; x <= Cx + 31; ++x) {
            if (canvas.at(x, y) == Ink::Gold) {
                canvas.set(x, y, Ink::Orange);
            }
        }
    }
    // The studio's initial engraved on the nib, rounder than the sign font's.
    const char* const initial[] = {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."};
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 5; ++column) {
            if (initial[row][column] == '#') {
                // Each cell becomes a 3 x 3 block, so the letter covers 15 x 21 pixels: x from 143
                // to 157, centred on Cx, and y from 48 to 68.
                canvas.rect(Cx - 7 + column * 3, top + 8 + row * 3, 3, 3, Ink::Maroon);
            }
        }
    }
    // Outline, the breather hole and the slit.
    canvas.line(Cx - 22, top, Cx - 30, top + 30, Ink::Outline);
    canvas.line(Cx - 30, top + 30, Cx, tip, Ink::Outline);
    canvas.line(Cx + 21, top, Cx + 30, top + 30, Ink::Outline);
    canvas.line(Cx + 30, top + 30, Cx, tip, Ink::Outline);
    canvas.disc(Cx, top + 44, 6, Ink::Outline);
    canvas.disc(Cx, top + 44, 4, Ink::Night);
    canvas.set(Cx - 2, top + 42, Ink::Indigo);
    canvas.vline(Cx, top + 50, tip - 1, Ink::Outline);
    // A drop of ink at the point.
    canvas.disc(Cx, tip + 5, 3, Ink::Sky);
    // Row 141 joins the nib's point at row 140 to the disc, whose top is row 142.
    canvas.set(Cx, tip + 1, Ink::Sky);
    canvas.set(Cx, tip + 2, Ink::Sky);
    canvas.set(Cx - 1, tip + 4, Ink::Ice);
}

// The stroke the pen has just drawn: a swoosh under the badge.
void swoosh(Canvas& canvas)
{
    for (int x = 62; x <= 238; ++x) {
        // t runs from 0 to 1 along the stroke: one full wave in height, half a wave in thickness.
        // At x = 106, t is 0.25, y is 177 and thickness is 3, so Sky fills rows 174 to 180.
        const double t = (x - 62) / 176.0;
        const int y = 170 + static_cast<int>(std::lround(7.0 * std::sin(t * 2.0 * std::numbers::pi)));
        const int thickness = 1 + static_cast<int>(std::lround(3.0 * std::sin(t * std::numbers::pi)));
        canvas.vline(x, y - thickness, y + thickness, Ink::Sky);
        canvas.set(x, y - thickness, Ink::Ice);
        canvas.set(x, y + thickness + 1, Ink::Outline);
        canvas.set(x, y - thickness - 1, Ink::Outline);
    }
}

} // namespace

Canvas paintStudioEmblem()
{
    // Outside the card stays transparent, which the JPEG stores as black: the
    // card then sits on the splash screen's black like a cut-out.
    Canvas canvas(W, H, Ink::Clear);
    card(canvas);
    Random random(0x9E7D);
    for (int i = 0; i < 90; ++i) {
        // Even the outermost position, (14, 14), lies inside the rounded inner card, so no speck
        // lands on the border.
        const int x = random.range(14, W - 15);
        const int y = random.range(14, H - 15);
        const int dx = x - Cx;
        const int dy = y - Cy;
        // Keeps a margin of 6 around the badge's radius of 66. Rejected points are not drawn
        // again, so there can be fewer than 90 specks.
        if (dx * dx + dy * dy > 72 * 72) {
            canvas.set(x, y, random.chance(0.7) ? Ink::Indigo : Ink::Plum);
        }
    }
    badge(canvas);
    nib(canvas);
    swoosh(canvas);
    twinkle(canvas, 54, 40, 3, Ink::Lemon);
    twinkle(canvas, 246, 56, 4, Ink::Lemon);
    twinkle(canvas, 230, 150, 2, Ink::Ice);
    twinkle(canvas, 72, 130, 2, Ink::Ice);
    twinkle(canvas, 196, 28, 2, Ink::Ice);
    return canvas;
}

} // namespace dz::content
