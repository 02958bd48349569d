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

// Whether `line[at]` ends a word: a space right after a letter.
bool endsWord(const sf::String& line, std::size_t at)
{
    return at > 0 && line[at] == U' ' && line[at - 1] != U' ';
}

// One line (no line breaks in it) broken into pieces that fit `width`. Each
// piece is the longest start of what is left that ends before a space and
// fits; when the first word alone is too wide, as much of it as fits, at
// least one character so the text always moves on. Widths only grow with the
// length, so one walk along the line finds both: it stops at the first
// character that no longer fits.
std::vector<sf::String> breakLine(const sf::String& line, TextMeasure& measure, float width)
{
    std::vector<sf::String> pieces;
    std::size_t start = 0;
    while (start < line.getSize()) {
        TextMeasure::Pen pen = measure.start();
        std::size_t cut = 0;
        std::size_t over = line.getSize();
        for (std::size_t index = start; index < line.getSize(); ++index) {
            if (index > start && endsWord(line, index)) {
                cut = index - start;
            }
            measure.add(pen, line[index]);
            if (TextMeasure::bounds(pen).width > width) {
                over = index;
                break;
            }
        }
        if (over == line.getSize()) {
            break;
        }
        std::size_t next = 0;
        if (cut == 0) {
            cut = std::max<std::size_t>(1, over - start);
            next = start + cut;
        } else {
            next = firstNonSpace(line, start + cut);
        }
        const sf::String rest = line.substring(start, cut);
        pieces.push_back(rest.substring(0, trimmedEnd(rest, cut)));
        start = next;
    }
    pieces.push_back(start < line.getSize() ? line.substring(start) : sf::String());
    return pieces;
}

} // namespace

TextMeasure::TextMeasure(const sf::Text& style)
    : font(style.getFont()), size(style.getCharacterSize()), bold((style.getStyle() & sf::Text::Bold) != 0),
      outline(style.getOutlineThickness()), shear((style.getStyle() & sf::Text::Italic) != 0 ? 0.209F : 0.0F)
{
    // The same figures, worked out in the same order, as sf::Text uses.
    whitespace = font->getGlyph(U' ', size, bold).advance;
    letterSpacing = (whitespace / 3.F) * (style.getLetterSpacing() - 1.F);
    whitespace += letterSpacing;
    lineSpacing = font->getLineSpacing(size) * style.getLineSpacing();
}

TextMeasure::Pen TextMeasure::start() const
{
    const auto edge = static_cast<float>(size);
    Pen pen;
    pen.y = edge;
    pen.minX = edge;
    pen.minY = edge;
    return pen;
}

const TextMeasure::Shape& TextMeasure::shapeOf(sf::Uint32 codePoint)
{
    Shape* shape = &other;
    if (codePoint < ascii.size()) {
        shape = &ascii[codePoint];
        if (known[codePoint]) {
            return *shape;
        }
        known[codePoint] = true;
    }
    const sf::Glyph& glyph = font->getGlyph(codePoint, size, bold);
    shape->advance = glyph.advance;
    shape->bounds = glyph.bounds;
    if (outline != 0.0F) {
        shape->outlined = font->getGlyph(codePoint, size, bold, outline).bounds;
    }
    return *shape;
}

void TextMeasure::add(Pen& pen, sf::Uint32 codePoint)
{
    ++measured;
    pen.started = true;
    if (codePoint == U'\r') {
        return;
    }
    pen.x += font->getKerning(pen.previous, codePoint, size);
    pen.previous = codePoint;
    if (codePoint == U' ' || codePoint == U'\n' || codePoint == U'\t') {
        pen.minX = std::min(pen.minX, pen.x);
        pen.minY = std::min(pen.minY, pen.y);
        if (codePoint == U' ') {
            pen.x += whitespace;
        } else if (codePoint == U'\t') {
            pen.x += whitespace * 4;
        } else {
            pen.y += lineSpacing;
            pen.x = 0;
        }
        pen.maxX = std::max(pen.maxX, pen.x);
        pen.maxY = std::max(pen.maxY, pen.y);
        return;
    }
    const Shape& shape = shapeOf(codePoint);
    const sf::FloatRect& box = outline != 0.0F ? shape.outlined : shape.bounds;
    const float left = box.left;
    const float top = box.top;
    const float right = box.left + box.width;
    const float bottom = box.top + box.height;
    const float inset = outline != 0.0F ? outline : 0.0F;
    pen.minX = std::min(pen.minX, pen.x + left - shear * bottom - inset);
    pen.maxX = std::max(pen.maxX, pen.x + right - shear * top - inset);
    pen.minY = std::min(pen.minY, pen.y + top - inset);
    pen.maxY = std::max(pen.maxY, pen.y + bottom - inset);
    pen.x += shape.advance + letterSpacing;
}

void TextMeasure::add(Pen& pen, const sf::String& text, std::size_t from, std::size_t to)
{
    for (std::size_t index = from; index < to; ++index) {
        add(pen, text[index]);
    }
}

sf::FloatRect TextMeasure::bounds(const sf::String& text)
{
    Pen pen = start();
    add(pen, text, 0, text.getSize());
    return bounds(pen);
}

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
    TextMeasure measure(style);
    return wrapped(text, measure, width);
}

sf::String wrapped(const sf::String& text, TextMeasure& measure, float width)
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

    sf::String out;
    sf::String carried;
    bool first = true;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const sf::String line = carried.isEmpty() ? lines[index] : carried + sf::String(" ") + lines[index];
        carried.clear();
        auto pieces = breakLine(line, measure, width);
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
