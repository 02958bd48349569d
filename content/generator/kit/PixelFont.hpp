#pragma once

#include <string>

#include "kit/Canvas.hpp"

namespace dz::content {

// A tiny upper-case bitmap font, 5 pixels high, for the signs painted into
// pictures ("HOSPITAL", "DEPARTURES"). Glyphs have their own widths and are
// set one pixel apart; lower-case letters are drawn as capitals and unknown
// characters as a blank. `scale` draws each font pixel as a square block.
class PixelFont {
public:
    static constexpr int Height = 5;

    static int width(const std::string& text, int scale = 1);
    static void draw(Canvas& canvas, const std::string& text, int x, int y, Ink ink, int scale = 1);
    // Centred on x, with an outline ink around every glyph pixel when not Clear.
    static void drawCentred(Canvas& canvas, const std::string& text, int centreX, int y, Ink ink,
        Ink outline = Ink::Clear, int scale = 1);
};

} // namespace dz::content
