/*
 * Implements painting on a grid of palette inks stored row by row. The shape functions reduce
 * their work to set(), which drops pixels outside the canvas, while at() answers Clear there, so
 * most loops need no bounds checks of their own. Larger operations build on smaller ones:
 * polygon() on hline() and line(), bands() on dither(), stamp() on castShadow() and blit(). Inks
 * stay palette entries until toImage() turns them into colours.
 */
#include "kit/Canvas.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace dz::content {

namespace {

// Holds each value from 0 to 15 once, so comparing with a level L picks exactly L of every 16
// pixels in a 4 x 4 tile.
constexpr std::array<std::array<int, 4>, 4> Bayer{{
    {{0, 8, 2, 10}},
    {{12, 4, 14, 6}},
    {{3, 11, 1, 9}},
    {{15, 7, 13, 5}},
}};

} // namespace

Canvas::Canvas(int width, int height, Ink fill)
    : w(width)
    , h(height)
{
    // Must come before the allocation, where a negative size cast to size_t would become huge.
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("canvas needs a positive size");
    }
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill);
}

Ink Canvas::at(int x, int y) const
{
    // castShadow() and outlined() read past the edges on purpose and count on Clear there.
    if (!contains(x, y)) {
        return Ink::Clear;
    }
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
}

void Canvas::set(int x, int y, Ink ink)
{
    if (contains(x, y)) {
        pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = ink;
    }
}

void Canvas::fill(Ink ink)
{
    std::fill(pixels.begin(), pixels.end(), ink);
}

void Canvas::rect(int x, int y, int width, int height, Ink ink)
{
    // Clips before looping, so parts off the canvas cost nothing. A zero or negative width or
    // height leaves the loops empty.
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    const int x1 = std::min(x + width, w);
    const int y1 = std::min(y + height, h);
    for (int row = y0; row < y1; ++row) {
        for (int column = x0; column < x1; ++column) {
            set(column, row, ink);
        }
    }
}

void Canvas::frame(int x, int y, int width, int height, Ink ink)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    // Both ends of hline() and vline() are inclusive, hence the - 1.
    hline(x, x + width - 1, y, ink);
    hline(x, x + width - 1, y + height - 1, ink);
    vline(x, y, y + height - 1, ink);
    vline(x + width - 1, y, y + height - 1, ink);
}

void Canvas::hline(int x0, int x1, int y, Ink ink)
{
    if (x1 < x0) {
        std::swap(x0, x1);
    }
    for (int x = x0; x <= x1; ++x) {
        set(x, y, ink);
    }
}

void Canvas::vline(int x, int y0, int y1, Ink ink)
{
    if (y1 < y0) {
        std::swap(y0, y1);
    }
    for (int y = y0; y <= y1; ++y) {
        set(x, y, ink);
    }
}

void Canvas::line(int x0, int y0, int x1, int y1, Ink ink)
{
    // Bresenham: exact integer steps, no gaps, no doubled corners.
    const int dx = std::abs(x1 - x0);
    // Kept negative so that one error term serves both axes.
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    while (true) {
        set(x0, y0, ink);
        if (x0 == x1 && y0 == y1) {
            return;
        }
        // Both tests use the value from before either step, so x and y can move together. From (0,
        // 0) to (3, 1) the error starts at 2 and the pixels are (0, 0), (1, 0), (2, 1) and (3, 1).
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

void Canvas::disc(int cx, int cy, int radius, Ink ink)
{
    ellipse(cx, cy, radius, radius, ink);
}

void Canvas::ellipse(int cx, int cy, int rx, int ry, Ink ink)
{
    if (rx < 0 || ry < 0) {
        return;
    }
    // Pixel centres inside the ellipse grown by half a pixel: round shapes
    // without the one-pixel spikes a plain test gives at the poles.
    const double ax = rx + 0.5;
    const double ay = ry + 0.5;
    for (int y = -ry; y <= ry; ++y) {
        for (int x = -rx; x <= rx; ++x) {
            const double nx = x / ax;
            const double ny = y / ay;
            // With radius 3 the limit is 3.5 squared, 12.25. The row at y = 3 then keeps x from -1
            // to 1, where a plain radius would leave a single pixel. Radius 0 gives one pixel.
            if (nx * nx + ny * ny <= 1.0) {
                set(cx + x, cy + y, ink);
            }
        }
    }
}

void Canvas::polygon(const std::vector<Point>& corners, Ink ink)
{
    if (corners.size() < 3) {
        return;
    }
    int top = corners.front().y;
    int bottom = top;
    for (const auto& corner : corners) {
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    std::vector<double> crossings;
    for (int y = top; y <= bottom; ++y) {
        // Scans through pixel centres. For the triangle (0, 0), (4, 0), (0, 4), row 2 crosses the
        // edges at 0.5 and 2.5, which fills x from 0 to 2.
        const double scan = y + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const auto& a = corners[i];
            const auto& b = corners[(i + 1) % corners.size()];
            const double ay = a.y + 0.5;
            const double by = b.y + 0.5;
            // Counts an edge's upper end but not its lower one, so a corner shared by two edges
            // going down is counted once and crossings come in pairs. Horizontal edges match
            // neither case, which also keeps the division below from dividing by zero.
            if ((ay <= scan && by > scan) || (by <= scan && ay > scan)) {
                crossings.push_back(a.x + 0.5 + (scan - ay) / (by - ay) * (b.x - a.x));
            }
        }
        // Edges are visited in corner order, so the crossings must be sorted before each pair can
        // be taken as the start and end of a filled span.
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const int x0 = static_cast<int>(std::ceil(crossings[i] - 0.5));
            const int x1 = static_cast<int>(std::floor(crossings[i + 1] - 0.5));
            hline(x0, x1, y, ink);
        }
    }
    // Edges themselves, so thin slivers never vanish.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // This pass also paints the bottom row, where the rule above finds no crossings.
        const auto& a = corners[i];
        const auto& b = corners[(i + 1) % corners.size()];
        line(a.x, a.y, b.x, b.y, ink);
    }
}

bool Canvas::ditherPick(int x, int y, int level)
{
    // The mask keeps the index in 0 to 3 for negative coordinates as well. Level 0 or below picks
    // nothing, 16 or above everything.
    return Bayer[static_cast<std::size_t>(y & 3)][static_cast<std::size_t>(x & 3)] < level;
}

void Canvas::dither(int x, int y, int width, int height, Ink a, Ink b, int level)
{
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            set(column, row, ditherPick(column, row, level) ? b : a);
        }
    }
}

void Canvas::bands(int y0, int y1, const std::vector<Ink>& inks, int seam)
{
    if (inks.empty() || y1 <= y0) {
        return;
    }
    if (inks.size() == 1) {
        rect(0, y0, w, y1 - y0, inks.front());
        return;
    }
    const double bandHeight = static_cast<double>(y1 - y0) / static_cast<double>(inks.size());
    for (int y = y0; y < y1; ++y) {
        // Measures from the middle of the row, in units of bands. With 200 rows and 4 inks a band
        // is 50 rows high, and row 45 lies at 0.91, in band 0.
        const double position = (y - y0 + 0.5) / bandHeight;
        const auto band = std::min(static_cast<std::size_t>(position), inks.size() - 1);
        const double intoBand = (position - static_cast<double>(band)) * bandHeight; // rows
        Ink ink = inks[band];
        // The seam takes the last rows of the upper band, and the last band has none. With seam 10
        // in the same example, row 45 is 45.5 rows in, so share is 0.55 and level is 9: nine of 16
        // pixels already show the next ink.
        if (band + 1 < inks.size() && seam > 0 && intoBand > bandHeight - seam) {
            const double share = (intoBand - (bandHeight - seam)) / seam;
            const int level = std::clamp(static_cast<int>(share * 16.0 + 0.5), 0, 16);
            dither(0, y, w, 1, ink, inks[band + 1], level);
            continue;
        }
        hline(0, w - 1, y, ink);
    }
}

void Canvas::shadePixel(int x, int y)
{
    const Ink ink = at(x, y);
    // Leaves transparent pixels transparent. Pixels outside the canvas also read as Clear and end
    // here.
    if (ink != Ink::Clear) {
        set(x, y, Palette::darker(ink));
    }
}

void Canvas::shade(int x, int y, int width, int height)
{
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            // Each call darkens by one more step, so overlapping areas get darker twice.
            shadePixel(column, row);
        }
    }
}

void Canvas::lighten(int x, int y, int width, int height)
{
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            const Ink ink = at(column, row);
            if (ink != Ink::Clear) {
                set(column, row, Palette::lighter(ink));
            }
        }
    }
}

void Canvas::blit(const Canvas& sprite, int x, int y)
{
    for (int row = 0; row < sprite.h; ++row) {
        for (int column = 0; column < sprite.w; ++column) {
            const Ink ink = sprite.at(column, row);
            if (ink != Ink::Clear) {
                set(x + column, y + row, ink);
            }
        }
    }
}

void Canvas::castShadow(const Canvas& sprite, int x, int y, int dx, int dy)
{
    for (int row = 0; row < sprite.h; ++row) {
        for (int column = 0; column < sprite.w; ++column) {
            if (sprite.at(column, row) == Ink::Clear) {
                continue;
            }
            // Only where the sprite itself will not cover the pixel, so the
            // shadow is never darkened twice or hidden under the sprite.
            const int sx = column + dx;
            const int sy = row + dy;
            // The moved position may lie outside the sprite, where at() gives Clear, so the shadow
            // can extend past the sprite's own rectangle.
            if (sprite.at(sx, sy) == Ink::Clear) {
                shadePixel(x + sx, y + sy);
            }
        }
    }
}

void Canvas::stamp(const Canvas& sprite, int x, int y, int shadowDx, int shadowDy)
{
    // With no offset the sprite would cover its whole shadow, so the pass would change nothing.
    if (shadowDx != 0 || shadowDy != 0) {
        castShadow(sprite, x, y, shadowDx, shadowDy);
    }
    blit(sprite, x, y);
}

Canvas Canvas::outlined(Ink ink) const
{
    // The result is shifted by one, so its pixel (x, y) matches (x - 1, y - 1) here.
    Canvas result(w + 2, h + 2);
    result.blit(*this, 1, 1);
    for (int y = 0; y < result.h; ++y) {
        for (int x = 0; x < result.w; ++x) {
            if (result.at(x, y) != Ink::Clear) {
                continue;
            }
            // Reads this canvas, not the result, so fresh outline pixels do not spread and the
            // ring stays one pixel thick. Diagonal neighbours do not count: a single opaque pixel
            // gets four outline pixels and the corners stay Clear. Transparent holes inside a
            // shape are edged too.
            const bool touches = at(x - 1 - 1, y - 1) != Ink::Clear || at(x + 1 - 1, y - 1) != Ink::Clear
                || at(x - 1, y - 1 - 1) != Ink::Clear || at(x - 1, y + 1 - 1) != Ink::Clear;
            if (touches) {
                result.set(x, y, ink);
            }
        }
    }
    return result;
}

Canvas Canvas::flippedX() const
{
    Canvas result(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // In a canvas 4 wide, column 0 goes to column 3 and column 1 to column 2.
            result.set(w - 1 - x, y, at(x, y));
        }
    }
    return result;
}

sf::Image Canvas::toImage(int scale) const
{
    // Checked before the casts below, which would turn a negative size into a huge unsigned one.
    if (scale <= 0) {
        throw std::invalid_argument("picture scale must be positive");
    }
    sf::Image image;
    image.create(static_cast<unsigned>(w * scale), static_cast<unsigned>(h * scale), sf::Color::Transparent);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const sf::Color color = Palette::color(at(x, y));
            for (int by = 0; by < scale; ++by) {
                for (int bx = 0; bx < scale; ++bx) {
                    // At scale 3, canvas pixel (2, 1) fills image columns 6 to 8 and rows 3 to 5.
                    image.setPixel(static_cast<unsigned>(x * scale + bx), static_cast<unsigned>(y * scale + by), color);
                }
            }
        }
    }
    return image;
}

} // namespace dz::content
