#pragma once

#include <limits>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/String.hpp>

namespace dz {

// Every screen is drawn for the canvas the game window opened with, from
// 1280 x 720 down to 480 x 320. What is laid out at fixed sizes and places
// for the large canvas keeps them wherever it fits; what would leave a
// smaller canvas is made to fit with the helpers below. Measures are the
// texts' drawn bounds (outline included), as sf::Text reports them.

// Room kept between a text that had to be fitted and the edge of the canvas.
constexpr float CanvasMargin = 10.0F;

// Whether `font` draws `codePoint` itself rather than the box it shows for
// characters it lacks.
bool hasGlyph(const sf::Font& font, sf::Uint32 codePoint);

// The mark a shortened text ends with: "…" where the font has it, "...".
sf::String ellipsisFor(const sf::Font& font);

// Lowers the character size of `text` until it is at most `width` wide and
// `height` high, but not below `smallest`. A text that fits keeps its size.
void shrinkToFit(sf::Text& text, float width, float height = std::numeric_limits<float>::max(),
                 unsigned smallest = 1);

// `text` as written with the font, size and outline of `style`, cut at the
// end and closed with the font's ellipsis so that it is at most `width`
// wide. The whole text when it fits; empty when not even the ellipsis does.
sf::String shortened(const sf::String& text, const sf::Text& style, float width);

// `text` as written like `style`, broken into lines no wider than `width`.
// Lines that fit stay as they are, line breaks included. A line that does
// not is broken at its spaces, and what does not fit on it starts the next
// line of the same paragraph (up to a blank line), which is broken in turn:
// a text wrapped for a wider canvas reads as re-wrapped, not ragged. A word
// wider than `width` on its own is broken where it must be.
sf::String wrapped(const sf::String& text, const sf::Text& style, float width);

} // namespace dz
