/*
 * Draws short texts onto a canvas from a built-in table of glyphs. Measuring and drawing both go
 * through glyphFor() and glyphWidth() and add the same one-pixel gap, so a width computed
 * beforehand matches what is later painted. Centred text builds on both, and takes a detour
 * through a separate canvas when it needs an outline.
 */
#include "kit/PixelFont.hpp"

#include <cctype>
#include <map>
#include <vector>

namespace dz::content {

namespace {

using Glyph = std::vector<std::string>; // Height rows, '#' is ink

const std::map<char, Glyph>& glyphs()
{
    // Built on the first call and kept for the rest of the run, so the references glyphFor() hands
    // out stay valid. Every glyph needs exactly Height rows, because draw() indexes them
    // unchecked, and rows of equal length, because glyphWidth() measures only the first.
    static const std::map<char, Glyph> table{
        {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
        {'B', {"##.", "#.#", "##.", "#.#", "##."}},
        {'C', {".##", "#..", "#..", "#..", ".##"}},
        {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
        {'E', {"###", "#..", "##.", "#..", "###"}},
        {'F', {"###", "#..", "##.", "#..", "#.."}},
        {'G', {".##", "#..", "#.#", "#.#", ".##"}},
        {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
        {'I', {"###", ".#.", ".#.", ".#.", "###"}},
        {'J', {"..#", "..#", "..#", "#.#", ".#."}},
        {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},
        {'L', {"#..", "#..", "#..", "#..", "###"}},
        {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
        {'N', {"#..#", "##.#", "#.##", "#..#", "#..#"}},
        {'O', {".#.", "#.#", "#.#", "#.#", ".#."}},
        {'P', {"##.", "#.#", "##.", "#..", "#.."}},
        {'Q', {".#.", "#.#", "#.#", "##.", ".##"}},
        {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
        {'S', {".##", "#..", ".#.", "..#", "##."}},
        {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
        {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
        {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
        {'W', {"#...#", "#...#", "#.#.#", "##.##", "#...#"}},
        {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
        {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},
        {'Z', {"###", "..#", ".#.", "#..", "###"}},
        {'0', {"###", "#.#", "#.#", "#.#", "###"}},
        {'1', {".#.", "##.", ".#.", ".#.", "###"}},
        {'2', {"##.", "..#", ".#.", "#..", "###"}},
        {'3', {"##.", "..#", ".#.", "..#", "##."}},
        {'4', {"#.#", "#.#", "###", "..#", "..#"}},
        {'5', {"###", "#..", "##.", "..#", "##."}},
        {'6', {".##", "#..", "###", "#.#", "###"}},
        {'7', {"###", "..#", ".#.", ".#.", ".#."}},
        {'8', {"###", "#.#", "###", "#.#", "###"}},
        {'9', {"###", "#.#", "###", "..#", "##."}},
        {' ', {"..", "..", "..", "..", ".."}},
        {'.', {".", ".", ".", ".", "#"}},
        {',', {".", ".", ".", "#", "#"}},
        {'!', {"#", "#", "#", ".", "#"}},
        {'?', {"##.", "..#", ".#.", "...", ".#."}},
        {'\'', {"#", "#", ".", ".", "."}},
        {':', {".", "#", ".", "#", "."}},
        {'-', {"...", "...", "###", "...", "..."}},
        {'+', {"...", ".#.", "###", ".#.", "..."}},
        {'/', {"..#", "..#", ".#.", "#..", "#.."}},
        {'$', {".##", "##.", ".#.", ".##", "##."}},
        {'&', {".#.", "#.#", ".#.", "#.#", ".##"}},
    };
    return table;
}

const Glyph& glyphFor(char c)
{
    const auto& table = glyphs();
    // toupper() is undefined for negative values other than EOF, which a plain char can hold,
    // hence the detour through unsigned char.
    const auto found = table.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return found != table.end() ? found->second : table.at(' ');
}

int glyphWidth(const Glyph& glyph)
{
    return static_cast<int>(glyph.front().size());
}

} // namespace

int PixelFont::width(const std::string& text, int scale)
{
    int total = 0;
    for (const char c : text) {
        total += glyphWidth(glyphFor(c)) + 1;
    }
    // Drops the gap after the last glyph: "HI" sums to 4 + 4 = 8 and measures 7, or 14 at scale 2.
    // Empty text has no such gap and would otherwise come out negative.
    return text.empty() ? 0 : (total - 1) * scale;
}

void PixelFont::draw(Canvas& canvas, const std::string& text, int x, int y, Ink ink, int scale)
{
    int pen = x;
    for (const char c : text) {
        const auto& glyph = glyphFor(c);
        for (int row = 0; row < Height; ++row) {
            const auto& bits = glyph[static_cast<std::size_t>(row)];
            for (int column = 0; column < static_cast<int>(bits.size()); ++column) {
                if (bits[static_cast<std::size_t>(column)] == '#') {
                    canvas.rect(pen + column * scale, y + row * scale, scale, scale, ink);
                }
            }
        }
        pen += (glyphWidth(glyph) + 1) * scale;
    }
}

void PixelFont::drawCentred(Canvas& canvas, const std::string& text, int centreX, int y, Ink ink, Ink outline,
    int scale)
{
    // Halving rounds down: a text 7 wide centred on 16 covers columns 13 to 19, while one 8 wide
    // covers 12 to 19 and so leans left.
    const int x = centreX - width(text, scale) / 2;
    if (outline == Ink::Clear) {
        draw(canvas, text, x, y, ink, scale);
        return;
    }
    // The letters get their own canvas so that the outline follows their shapes only, not whatever
    // is already painted on the target. The blit is shifted one pixel up and left to make room for
    // the outline, which keeps the letters where draw() would put them.
    Canvas letters(width(text, scale), Height * scale);
    draw(letters, text, 0, 0, ink, scale);
    canvas.blit(letters.outlined(outline), x - 1, y - 1);
}

} // namespace dz::content
