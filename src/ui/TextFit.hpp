#pragma once

#include <array>
#include <cstddef>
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

// The bounds sf::Text reports for a text, worked out one character at a time
// with the same arithmetic, so that fitting a long text costs its length and
// not its length times the number of places tried: a Pen is cheap to copy,
// and extending a copy by a word measures the line with that word.
class TextMeasure {
public:
    // Where the text has got to: the pen position, the bounds so far and the
    // character before (for kerning).
    struct Pen {
        float x = 0.0F;
        float y = 0.0F;
        float minX = 0.0F;
        float minY = 0.0F;
        float maxX = 0.0F;
        float maxY = 0.0F;
        sf::Uint32 previous = 0;
        bool started = false;
    };

    // Measures like `style`: its font (which must be set), size, style,
    // outline and spacings.
    explicit TextMeasure(const sf::Text& style);

    // A pen before the first character.
    Pen start() const;
    void add(Pen& pen, sf::Uint32 codePoint);
    // Adds the characters [from, to) of `text`.
    void add(Pen& pen, const sf::String& text, std::size_t from, std::size_t to);
    // What getLocalBounds would give for the characters added to `pen`.
    static sf::FloatRect bounds(const Pen& pen)
    {
        if (!pen.started) {
            return {};
        }
        return {pen.minX, pen.minY, pen.maxX - pen.minX, pen.maxY - pen.minY};
    }
    sf::FloatRect bounds(const sf::String& text);

    // How many characters were measured so far, to show that fitting costs
    // what the text is long.
    std::size_t steps() const { return measured; }

private:
    struct Shape {
        float advance = 0.0F;
        sf::FloatRect bounds;
        sf::FloatRect outlined;
    };
    const Shape& shapeOf(sf::Uint32 codePoint);

    const sf::Font* font;
    unsigned size;
    bool bold;
    float outline;
    float shear;
    float whitespace;
    float letterSpacing;
    float lineSpacing;
    // The shapes of the first code points, looked up once: most texts are
    // mostly ASCII, and the font's own lookup is a search each time.
    std::array<Shape, 128> ascii{};
    std::array<bool, 128> known{};
    Shape other;
    std::size_t measured = 0;
};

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
// The same, measured with `measure` (made for the style).
sf::String wrapped(const sf::String& text, TextMeasure& measure, float width);

} // namespace dz
