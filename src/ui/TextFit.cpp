#include "ui/TextFit.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace dz {

namespace {

// A code point no font maps: SFML draws a font's "missing" glyph for it.
constexpr sf::Uint32 Unmapped = 0xFFFF;
constexpr sf::Uint32 Ellipsis = 0x2026;
// Big enough that the glyphs' bounds tell shapes apart.
constexpr unsigned ProbeSize = 48;
const sf::String LineBreak("\n");

float widthOf(sf::Text& probe, const sf::String& text)
{
    probe.setString(text);
    return probe.getLocalBounds().width;
}

std::size_t firstNonSpace(const sf::String& text, std::size_t from)
{
    while (from < text.getSize() && text[from] == U' ') {
        ++from;
    }
    return from;
}

// The end of `text`'s first `length` characters without the spaces before it.
std::size_t trimmedEnd(const sf::String& text, std::size_t length)
{
    while (length > 0 && text[length - 1] == U' ') {
        --length;
    }
    return length;
}

// One line (no line breaks in it) broken into pieces that fit `width`.
std::vector<sf::String> breakLine(const sf::String& line, sf::Text& probe, float width)
{
    std::vector<sf::String> pieces;
    sf::String rest = line;
    while (!rest.isEmpty() && widthOf(probe, rest) > width) {
        // The longest start that ends before a space and fits; widths only
        // grow with the length, so the search stops at the first that does not.
        std::size_t cut = 0;
        for (std::size_t index = 1; index < rest.getSize(); ++index) {
            if (rest[index] != U' ' || rest[index - 1] == U' ') {
                continue;
            }
            if (widthOf(probe, rest.substring(0, index)) > width) {
                break;
            }
            cut = index;
        }
        std::size_t next = 0;
        if (cut == 0) {
            // The first word alone is too wide: as much of it as fits, at
            // least one character so the text always moves on.
            cut = 1;
            while (cut < rest.getSize() && widthOf(probe, rest.substring(0, cut + 1)) <= width) {
                ++cut;
            }
            next = cut;
        } else {
            next = firstNonSpace(rest, cut);
        }
        pieces.push_back(rest.substring(0, trimmedEnd(rest, cut)));
        rest = rest.substring(next);
    }
    pieces.push_back(rest);
    return pieces;
}

} // namespace

bool hasGlyph(const sf::Font& font, sf::Uint32 codePoint)
{
    // SFML 2.5 cannot ask the font directly. A character the font lacks is
    // drawn with the same "missing" glyph as one no font has, so the two
    // then have the same advance and the same bounds.
    const sf::Glyph& wanted = font.getGlyph(codePoint, ProbeSize, false);
    const sf::Glyph& missing = font.getGlyph(Unmapped, ProbeSize, false);
    return wanted.advance != missing.advance || wanted.bounds != missing.bounds;
}

sf::String ellipsisFor(const sf::Font& font)
{
    return hasGlyph(font, Ellipsis) ? sf::String(Ellipsis) : sf::String("...");
}

void shrinkToFit(sf::Text& text, float width, float height, unsigned smallest)
{
    const unsigned designed = text.getCharacterSize();
    unsigned size = designed;
    const auto fits = [&text, width, height] {
        const auto bounds = text.getLocalBounds();
        return bounds.width <= width && bounds.height <= height;
    };
    while (size > smallest && !fits()) {
        // Glyphs scale with the size (the outline does not), so the share
        // that fits is a good first guess; the loop takes it the rest of the way.
        const auto bounds = text.getLocalBounds();
        const float share = std::min(width / bounds.width, height / bounds.height);
        const auto guess = static_cast<unsigned>(std::floor(static_cast<float>(size) * share));
        size = std::max(smallest, std::min(size - 1, guess));
        text.setCharacterSize(size);
    }
    // Hinting keeps glyph widths from scaling exactly, so the guess may have
    // gone a size or two too far: take back those that still fit.
    while (size < designed) {
        text.setCharacterSize(size + 1);
        if (!fits()) {
            text.setCharacterSize(size);
            break;
        }
        ++size;
    }
}

sf::String shortened(const sf::String& text, const sf::Text& style, float width)
{
    sf::Text probe(style);
    if (widthOf(probe, text) <= width) {
        return text;
    }
    const sf::String mark = style.getFont() != nullptr ? ellipsisFor(*style.getFont()) : sf::String("...");
    for (std::size_t keep = text.getSize(); keep-- > 0;) {
        const sf::String candidate = text.substring(0, trimmedEnd(text, keep)) + mark;
        if (keep == 0 || widthOf(probe, candidate) <= width) {
            return widthOf(probe, candidate) <= width ? candidate : sf::String();
        }
    }
    return {};
}

sf::String wrapped(const sf::String& text, const sf::Text& style, float width)
{
    std::vector<sf::String> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(LineBreak, start);
        lines.push_back(text.substring(start, end == sf::String::InvalidPos ? end : end - start));
        if (end == sf::String::InvalidPos) {
            break;
        }
        start = end + 1;
    }

    sf::Text probe(style);
    sf::String out;
    sf::String carried;
    bool first = true;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const sf::String line = carried.isEmpty() ? lines[index] : carried + sf::String(" ") + lines[index];
        carried.clear();
        auto pieces = breakLine(line, probe, width);
        // What did not fit on a broken line starts the next one, as long as
        // that belongs to the same paragraph.
        if (pieces.size() > 1 && index + 1 < lines.size() && !lines[index + 1].isEmpty()) {
            carried = pieces.back();
            pieces.pop_back();
        }
        for (const auto& piece : pieces) {
            if (!first) {
                out += LineBreak;
            }
            out += piece;
            first = false;
        }
    }
    return out;
}

} // namespace dz
