#pragma once

#include <vector>

#include <SFML/Graphics/Image.hpp>

#include "kit/Palette.hpp"

namespace dz::content {

struct Point {
    int x;
    int y;
};

// A picture in palette inks: the surface every picture, tile and sprite is
// painted on. Drawing outside the canvas is clipped silently, so painters can
// place things partly off-screen. Clear is transparency (for sprites).
class Canvas {
public:
    Canvas(int width, int height, Ink fill = Ink::Clear);

    int width() const { return w; }
    int height() const { return h; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    Ink at(int x, int y) const; // Clear outside the canvas
    void set(int x, int y, Ink ink);

    void fill(Ink ink);
    void rect(int x, int y, int width, int height, Ink ink);
    void frame(int x, int y, int width, int height, Ink ink);
    void hline(int x0, int x1, int y, Ink ink);
    void vline(int x, int y0, int y1, Ink ink);
    void line(int x0, int y0, int x1, int y1, Ink ink);
    void disc(int cx, int cy, int radius, Ink ink);
    void ellipse(int cx, int cy, int rx, int ry, Ink ink);
    void polygon(const std::vector<Point>& corners, Ink ink);

    // Ordered (4 x 4 Bayer) mix of two inks: level 0 is all `a`, 16 all `b`.
    // The pattern is anchored to the canvas, so neighbouring areas line up.
    void dither(int x, int y, int width, int height, Ink a, Ink b, int level);
    static bool ditherPick(int x, int y, int level);
    // Full-width horizontal bands from y0 to y1 through `inks`, top to bottom,
    // with dithered seams whose height is `seam` rows.
    void bands(int y0, int y1, const std::vector<Ink>& inks, int seam);

    // Every pixel of the area one step darker or lighter along its ramp.
    void shade(int x, int y, int width, int height);
    void lighten(int x, int y, int width, int height);
    void shadePixel(int x, int y);

    // Copies the opaque pixels of `sprite` with its top-left corner at (x, y).
    void blit(const Canvas& sprite, int x, int y);
    // Darkens what lies under `sprite` moved by (dx, dy): a cast shadow.
    void castShadow(const Canvas& sprite, int x, int y, int dx, int dy);
    // A cast shadow to the lower right, then the sprite itself.
    void stamp(const Canvas& sprite, int x, int y, int shadowDx = 2, int shadowDy = 1);

    // A copy one pixel larger on every side, ringed with `ink` wherever an
    // opaque pixel touches transparency.
    Canvas outlined(Ink ink = Ink::Outline) const;
    Canvas flippedX() const;

    // Each canvas pixel becomes a `scale` x `scale` block of its palette colour.
    sf::Image toImage(int scale) const;

private:
    int w;
    int h;
    std::vector<Ink> pixels;
};

} // namespace dz::content
