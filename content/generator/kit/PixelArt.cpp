/*
 * Converts rows of text into a Canvas, one character to one pixel. pixelArt() first measures the
 * longest row to size the canvas, then sends each character through inkOfArtCharacter(), whose
 * exception ends the conversion before any canvas is returned.
 */
#include "kit/PixelArt.hpp"

#include <algorithm>
#include <stdexcept>

namespace dz::content {

// Case matters: 'K' is Outline while 'k' is Sky. Each ink has exactly one character, so a new ink
// needs an unused one here.
Ink inkOfArtCharacter(char c)
{
    switch (c) {
    case '.': return Ink::Clear;
    case 'K': return Ink::Outline;
    case 'n': return Ink::Night;
    case 'i': return Ink::Indigo;
    case 'p': return Ink::Plum;
    case 'o': return Ink::Rose;
    case 'm': return Ink::Maroon;
    case 'R': return Ink::Red;
    case 'O': return Ink::Orange;
    case 'Y': return Ink::Gold;
    case 'y': return Ink::Lemon;
    case 'c': return Ink::Cream;
    case 'W': return Ink::White;
    case 's': return Ink::Sand;
    case 't': return Ink::Tan;
    case 'b': return Ink::Brown;
    case 'u': return Ink::Umber;
    case 'e': return Ink::Pine;
    case 'f': return Ink::Forest;
    case 'g': return Ink::Grass;
    case 'l': return Ink::Lime;
    case 'T': return Ink::Teal;
    case 'B': return Ink::Ocean;
    case 'k': return Ink::Sky;
    case 'I': return Ink::Ice;
    case 'S': return Ink::Slate;
    case 'H': return Ink::Stone;
    case 'a': return Ink::Ash;
    case 'v': return Ink::Silver;
    case 'x': return Ink::Skin;
    case 'C': return Ink::Clay;
    case 'L': return Ink::Olive;
    case 'P': return Ink::Peach;
    default:
        throw std::invalid_argument(std::string("unknown pixel art character '") + c + "'");
    }
}

Canvas pixelArt(const std::vector<std::string>& rows)
{
    // Starting at 1, like the minimum height below, gives a 1 by 1 canvas for an empty list
    // instead of one without pixels.
    std::size_t width = 1;
    for (const auto& row : rows) {
        width = std::max(width, row.size());
    }
    Canvas canvas(static_cast<int>(width), std::max(static_cast<int>(rows.size()), 1));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            canvas.set(static_cast<int>(x), static_cast<int>(y), inkOfArtCharacter(rows[y][x]));
        }
    }
    return canvas;
}

} // namespace dz::content
