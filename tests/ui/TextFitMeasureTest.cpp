// Fitting texts to the canvas costs what the texts are long: the measure the
// wrapping uses gives sf::Text's own bounds character by character, the
// wrapped lines are those of measuring each candidate line with sf::Text, and
// a long text is measured a few times per character, not once per line tried.

#include "ui/TextFit.hpp"

#include <random>
#include <string>
#include <vector>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>
#include <gtest/gtest.h>

#include "support/Display.hpp"
#include "ui/ModalWindow.hpp"

namespace {

// Wrapping depends on each font's advances and kerning, so the comparisons are repeated for each
// of these.
const char* const FontNames[] = {"mono_bold.ttf", "ui.ttf", "Anonymous.ttf", "hobo.ttf", "pricedown.ttf"};

// A missing file fails the test but still returns a font. An sf::Text keeps only a pointer to its
// font, so callers must hold the returned font for as long as they use texts made from it.
sf::Font loadFont(const std::string& name)
{
    sf::Font font;
    EXPECT_TRUE(font.loadFromFile(std::string(DZ_RESOURCE_DIR) + "/fonts/" + name)) << name;
    return font;
}

// Words, runs of spaces, line breaks, blank lines, tabs, words longer than
// any line and letters beyond ASCII, drawn from `seed`.
sf::String randomText(unsigned seed, std::size_t words)
{
    // The standard fixes the sequence of this generator, and plain remainders are used instead of
    // the library's distributions, whose results may differ between implementations. A seed named
    // in a failure therefore gives the same text again.
    std::mt19937 random(seed);
    // A string of 32-bit characters, so one index picks a whole letter even beyond ASCII.
    const std::u32string letters = U"abcdefghijklmnopqrstuvwxyzAVTWYfi0123456789.,!?'()éüßçÆ€…";
    sf::String text;
    for (std::size_t word = 0; word < words; ++word) {
        // Of the twenty kinds, 0 to 4 put a break, spaces, a tab or a carriage return before the
        // word, 5 makes a word of 30 to 69 letters, and the other fourteen give a plain word of 1
        // to 9.
        const unsigned kind = random() % 20;
        if (kind == 0) {
            text += "\n";
        } else if (kind == 1) {
            text += "\n\n";
        } else if (kind == 2) {
            text += "   ";
        } else if (kind == 3) {
            text += "\t";
        } else if (kind == 4) {
            text += "\r";
        }
        const std::size_t length = kind == 5 ? 30 + random() % 40 : 1 + random() % 9;
        for (std::size_t letter = 0; letter < length; ++letter) {
            text += sf::String(static_cast<sf::Uint32>(letters[random() % letters.size()]));
        }
        text += " ";
    }
    return text;
}

// ---------------------------------------------------------------- the way
// every candidate was measured before: each one given whole to sf::Text.

float boundsWidth(sf::Text& probe, const sf::String& text)
{
    probe.setString(text);
    // Counts the width alone and leaves out where the bounds start. The fits check in
    // referenceWrapText adds the left offset, so the two references can disagree about the same
    // line and must not be merged.
    return probe.getLocalBounds().width;
}

// Breaks one line greedily at spaces. If five letters fit, "aa bb cc" accepts the cuts at 2 and 5,
// gives "aa bb", skips the space and leaves "cc". Each round removes at least one character, so it
// ends even for a width no letter fits into.
std::vector<sf::String> referenceBreakLine(const sf::String& line, sf::Text& probe, float width)
{
    // Matters when the cut falls inside leading spaces, where the piece may end up empty. A cut at
    // a word boundary already ends on a letter.
    const auto trimmedEnd = [](const sf::String& text, std::size_t length) {
        while (length > 0 && text[length - 1] == U' ') {
            --length;
        }
        return length;
    };
    std::vector<sf::String> pieces;
    sf::String rest = line;
    while (!rest.isEmpty() && boundsWidth(probe, rest) > width) {
        std::size_t cut = 0;
        for (std::size_t index = 1; index < rest.getSize(); ++index) {
            // Only the first space after a word is a candidate, so a run of spaces is tried once,
            // at its start.
            if (rest[index] != U' ' || rest[index - 1] == U' ') {
                continue;
            }
            if (boundsWidth(probe, rest.substring(0, index)) > width) {
                break;
            }
            cut = index;
        }
        std::size_t next = 0;
        // No word boundary fits, so the line is cut between letters. At least one is taken even if
        // it is too wide, as the loop would otherwise never advance.
        if (cut == 0) {
            cut = 1;
            while (cut < rest.getSize() && boundsWidth(probe, rest.substring(0, cut + 1)) <= width) {
                ++cut;
            }
            next = cut;
        } else {
            // The spaces at the break are dropped, so the next piece starts with a word.
            next = cut;
            while (next < rest.getSize() && rest[next] == U' ') {
                ++next;
            }
        }
        pieces.push_back(rest.substring(0, trimmedEnd(rest, cut)));
        rest = rest.substring(next);
    }
    // The remainder is added even when empty. An empty line therefore yields one empty piece, and
    // a width below any letter turns "ab" into "a", "b" and an empty piece.
    pieces.push_back(rest);
    return pieces;
}

// Gives one line more than there are line breaks: "a\n\nb" becomes "a", an empty line and "b", and
// an empty text becomes one empty line. Callers can rely on at least one line.
std::vector<sf::String> splitLines(const sf::String& text)
{
    std::vector<sf::String> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find("\n", start);
        // At the last line the length passed is InvalidPos, which sf::String takes as everything
        // up to the end.
        lines.push_back(text.substring(start, end == sf::String::InvalidPos ? end : end - start));
        if (end == sf::String::InvalidPos) {
            return lines;
        }
        start = end + 1;
    }
}

// Undoes splitLines exactly, blank lines included, since a break is put only between lines.
sf::String joinLines(const std::vector<sf::String>& lines)
{
    sf::String joined;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (index > 0) {
            joined += "\n";
        }
        joined += lines[index];
    }
    return joined;
}

// Wraps line by line, but the short end of a broken line flows into the next one. With room for
// five letters, "aaaa bb\ncc" breaks into "aaaa" and "bb", and "bb" is carried over to give
// "aaaa\nbb cc".
sf::String referenceWrapped(const sf::String& text, const sf::Text& style, float width)
{
    const auto lines = splitLines(text);
    // A copy of the style, so outline, boldness and spacing count towards the width while the
    // caller's text stays untouched.
    sf::Text probe(style);
    std::vector<sf::String> out;
    sf::String carried;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const sf::String line = carried.isEmpty() ? lines[index] : carried + sf::String(" ") + lines[index];
        carried.clear();
        auto pieces = referenceBreakLine(line, probe, width);
        // Nothing is carried into a blank line, which would swallow a paragraph break, nor past
        // the last line, where the carried words would be lost.
        if (pieces.size() > 1 && index + 1 < lines.size() && !lines[index + 1].isEmpty()) {
            carried = pieces.back();
            pieces.pop_back();
        }
        out.insert(out.end(), pieces.begin(), pieces.end());
    }
    return joinLines(out);
}

// Unlike referenceWrapped, this treats each line as a paragraph of its own and carries nothing
// over. It keeps the indent and the spaces between words on a line but drops those at a break:
// with room for five characters, "  aa bbb" becomes "  aa" and "bbb".
sf::String referenceWrapText(const sf::String& value, const sf::Font& font, unsigned size, float width)
{
    sf::Text probe("", font, size);
    const auto fits = [&probe, width](const sf::String& line) {
        probe.setString(line);
        const auto bounds = probe.getLocalBounds();
        return bounds.left + bounds.width <= width;
    };
    std::vector<sf::String> lines;
    for (const auto& paragraph : splitLines(value)) {
        // A paragraph that fits is kept exactly as it is, trailing spaces included, whereas one
        // that has to be broken loses them.
        if (fits(paragraph)) {
            lines.push_back(paragraph);
            continue;
        }
        const std::size_t length = paragraph.getSize();
        std::size_t at = 0;
        sf::String line;
        while (at < length && paragraph[at] == ' ') {
            line += paragraph[at++];
        }
        bool hasWord = false;
        sf::String gap;
        while (at < length) {
            sf::String word;
            while (at < length && paragraph[at] != ' ') {
                word += paragraph[at++];
            }
            // Until a word has been placed, the line holds only the indent, and there is no gap to
            // add.
            const sf::String candidate = hasWord ? line + gap + word : line + word;
            if (fits(candidate)) {
                line = candidate;
                hasWord = true;
            } else {
                // Without a word the line is just the indent, which is dropped here instead of
                // becoming a line of spaces.
                if (hasWord) {
                    lines.push_back(line);
                }
                sf::String rest = word;
                // A word too wide for a line is cut by letters, and its tail starts the next line,
                // where later words may join it. A single letter is left alone even if too wide,
                // so "ab" at a tiny width gives two lines and no empty third.
                while (rest.getSize() > 1 && !fits(rest)) {
                    std::size_t count = 1;
                    while (count < rest.getSize() && fits(rest.substring(0, count + 1))) {
                        ++count;
                    }
                    lines.push_back(rest.substring(0, count));
                    rest = rest.substring(count);
                }
                line = rest;
                hasWord = true;
            }
            gap.clear();
            while (at < length && paragraph[at] == ' ') {
                gap += paragraph[at++];
            }
        }
        // A paragraph made only of spaces that is too wide ends up as an empty line, so the
        // paragraph still takes up its place.
        lines.push_back(hasWord ? line : sf::String());
    }
    return joinLines(lines);
}

// Tries all lines first and then one fewer each time, until the text with an ellipsis on its last
// line is low enough. The ellipsis is added even when nothing had to be left out, and a single
// line is returned even if it is taller than the room.
sf::String referenceCutToHeight(const sf::String& wrapped, const sf::Font& font, unsigned size, float width,
                                float room)
{
    sf::Text probe("", font, size);
    const auto widthOf = [&probe] {
        const auto bounds = probe.getLocalBounds();
        return bounds.left + bounds.width;
    };
    const auto lines = splitLines(wrapped);
    const sf::String ellipsis(static_cast<sf::Uint32>(0x2026));
    for (std::size_t count = lines.size(); count > 0; --count) {
        // A new copy for each attempt, because shortening the last line must not affect the
        // attempt with one line fewer.
        auto shown = lines;
        shown.resize(count);
        sf::String& last = shown.back();
        probe.setString(last + ellipsis);
        // Letters go one by one until the ellipsis fits beside the rest. When none are left, the
        // ellipsis stands alone, even if it is wider than the width.
        while (!last.isEmpty() && widthOf() > width) {
            last.erase(last.getSize() - 1);
            probe.setString(last + ellipsis);
        }
        last += ellipsis;
        probe.setString(joinLines(shown));
        const auto bounds = probe.getLocalBounds();
        if (bounds.top + bounds.height <= room || count == 1) {
            return probe.getString();
        }
    }
    return {};
}

// The window's own cut, which only windows use.
struct WindowCut : dz::ModalWindow {
    using dz::ModalWindow::cutToHeight;
};

// The styles the game's texts are drawn in, and a few more.
std::vector<sf::Text> stylesFor(const sf::Font& font)
{
    std::vector<sf::Text> styles;
    for (const unsigned size : {12U, 20U, 25U}) {
        styles.emplace_back("", font, size);
    }
    // An outline reaches beyond the glyphs and so enlarges the bounds, which a measure that only
    // adds up advances would miss.
    sf::Text outlined("", font, 18);
    outlined.setOutlineThickness(1.0F);
    styles.push_back(outlined);
    sf::Text bold("", font, 22);
    bold.setStyle(sf::Text::Bold | sf::Text::Italic);
    styles.push_back(bold);
    sf::Text spaced("", font, 16);
    spaced.setLetterSpacing(1.5F);
    spaced.setLineSpacing(1.3F);
    styles.push_back(spaced);
    return styles;
}

// Glyphs of an sf::Font are kept in textures, which need a graphics context, so the display is
// held for as long as a test runs.
class TextFitMeasure : public ::testing::Test {
protected:
    dz::test::HeldDisplay display;
};

TEST_F(TextFitMeasure, BoundsAreThoseSfTextReports)
{
    // Cases where a width is not a plain sum of letters: spaces at either end, tabs, carriage
    // returns, empty lines, and pairs such as AV and Ta that fonts often kern.
    const sf::String samples[] = {
        "", " ", "a", "  leading spaces", "trailing   ", "two\nlines", "\n", "blank\n\nline", "tab\there",
        "carriage\rreturn", "\r", "AVAWAY Ta Te fi", "café Über straße", sf::String(0x2026U) + "more",
        randomText(7, 40), randomText(8, 60),
    };
    for (const char* name : FontNames) {
        const sf::Font font = loadFont(name);
        for (const auto& style : stylesFor(font)) {
            // One measure and one probe serve all the samples of a style, so anything left over
            // from an earlier text would show up as a difference in the next.
            dz::TextMeasure measure(style);
            sf::Text probe(style);
            for (const auto& sample : samples) {
                SCOPED_TRACE(std::string(name) + " size " + std::to_string(style.getCharacterSize()) + ": '" +
                             sample.toAnsiString() + "'");
                probe.setString(sample);
                // Compared exactly, all four values without tolerance, because a tiny difference
                // is enough to move a line break.
                EXPECT_EQ(measure.bounds(sample), probe.getLocalBounds());
            }
        }
    }
}

TEST_F(TextFitMeasure, WrappingGivesTheLinesOfMeasuringEachLineWhole)
{
    for (const char* name : FontNames) {
        const sf::Font font = loadFont(name);
        for (const auto& style : stylesFor(font)) {
            for (unsigned seed = 1; seed <= 6; ++seed) {
                const sf::String text = randomText(seed, 80);
                // The range runs from a width of one pixel, which forces cuts between letters, up
                // to 900, where many lines stay whole.
                for (const float width : {1.0F, 40.0F, 150.0F, 333.3F, 900.0F}) {
                    SCOPED_TRACE(std::string(name) + " size " + std::to_string(style.getCharacterSize()) +
                                 " seed " + std::to_string(seed) + " width " + std::to_string(width));
                    // The caption wrapping takes the whole style, but the window wrapping takes
                    // only a font and a size, so its reference measures plain text for the styled
                    // entries too.
                    EXPECT_EQ(dz::wrapped(text, style, width), referenceWrapped(text, style, width));
                    EXPECT_EQ(dz::ModalWindow::wrapText(text, font, style.getCharacterSize(), width),
                              referenceWrapText(text, font, style.getCharacterSize(), width));
                }
            }
        }
    }
}

TEST_F(TextFitMeasure, CuttingToAHeightKeepsTheLinesOfMeasuringThemWhole)
{
    for (const char* name : FontNames) {
        const sf::Font font = loadFont(name);
        for (unsigned seed = 1; seed <= 4; ++seed) {
            // The text is wrapped to 300 pixels first, so at a width of 300 a last line gives up
            // only what the ellipsis needs, while narrower widths shorten it further.
            const sf::String text = dz::ModalWindow::wrapText(randomText(seed, 80), font, 14, 300.0F);
            // No room at all forces the single-line fallback, and 5000 pixels hold the whole text,
            // which still gets its ellipsis.
            for (const float room : {0.0F, 15.0F, 100.0F, 250.0F, 5000.0F}) {
                for (const float width : {5.0F, 120.0F, 300.0F}) {
                    SCOPED_TRACE(std::string(name) + " seed " + std::to_string(seed) + " room " +
                                 std::to_string(room) + " width " + std::to_string(width));
                    // The using declaration in WindowCut makes the inherited function callable
                    // from here, and it needs no window object.
                    EXPECT_EQ(WindowCut::cutToHeight(text, font, 14, width, room),
                              referenceCutToHeight(text, font, 14, width, room));
                }
            }
        }
    }
}

TEST_F(TextFitMeasure, ALongTextIsMeasuredAFewTimesPerCharacter)
{
    const sf::Font font = loadFont("mono_bold.ttf");
    const sf::Text style("", font, 25);
    // 64 KiB in the shapes a script could send: prose, one endless word,
    // many short lines, and words in a sea of spaces.
    sf::String prose;
    sf::String word;
    sf::String shortLines;
    sf::String spaced;
    // Only the prose decides when to stop: at 51 characters a round it takes 1286 rounds and
    // reaches 65586, while the endless word ends at 33436. The differing lengths do no harm, as
    // each limit below is taken from the text's own size.
    while (prose.getSize() < 65536) {
        prose += "The quick brown fox jumps over the lazy dog again. ";
        word += "abcdefghijklmnopqrstuvwxyz";
        shortLines += "ab cd\n";
        spaced += "x          ";
    }
    const sf::String shapes[] = {prose, word, shortLines, spaced};
    for (const auto& text : shapes) {
        for (const float width : {20.0F, 300.0F, 1240.0F}) {
            SCOPED_TRACE(text.substring(0, 12).toAnsiString() + " width " + std::to_string(width));
            // Each wrapping gets a new measure, so the steps counted belong to that call alone.
            dz::TextMeasure caption(style);
            dz::wrapped(text, caption, width);
            // The limit grows with the text and not with the number of lines tried: 262344 steps
            // for the prose, whether the width is 20 or 1240. Measuring each candidate line from
            // its start would repeat the same letters and run past it.
            EXPECT_LE(caption.steps(), 4 * text.getSize());
            dz::TextMeasure window(style);
            dz::ModalWindow::wrapText(text, window, width);
            EXPECT_LE(window.steps(), 4 * text.getSize());
        }
    }
}

} // namespace
