#pragma once

#include "traffic/TurningPoint.hpp"

#include <optional>
#include <string_view>
#include <tuple>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

// The small text notations that map authors write inside JSON strings.
//
// All of them share one set of lexical rules:
// - a number is a decimal float: optional sign, digits with an optional
//   fraction (".5" and "5." are fine), optional exponent; the words "nan",
//   "inf" and "infinity" are not numbers, and a value beyond the float range
//   does not parse;
// - tokens are separated by a single comma;
// - words are matched case-sensitively, longest match first ("upward" is
//   the word "up" followed by ignored text);
// - ASCII white space may stand around every token, never inside one;
// - whatever follows a complete entry is ignored.
//
// Each parse returns nothing when the entry does not match, so callers can
// skip bad entries quietly. The grammars are built on first use (thread-safe)
// and shared by every later call; the parser objects themselves hold nothing
// and are free to construct.

namespace dz {

// "x1, y1, x2, y2": the rectangle from corner (x1, y1) to corner (x2, y2),
// that is left x1, top y1, width x2 - x1, height y2 - y1 (negative when the
// corners are written right-to-left or bottom-to-top).
class FloatRectParser {
public:
    std::optional<sf::FloatRect> parse(const char* first, const char* last) const;
    std::optional<sf::FloatRect> parse(std::string_view text) const { return parse(text.data(), text.data() + text.size()); }
};

// "x, y": a 2-D vector.
class VectorFloatParser {
public:
    std::optional<sf::Vector2f> parse(const char* first, const char* last) const;
    std::optional<sf::Vector2f> parse(std::string_view text) const { return parse(text.data(), text.data() + text.size()); }
};

// The road network's entry and turning points: "x, y, direction[, optional]"
// with the direction one of "up", "down", "left", "right" and the optional
// flag "true" or "false" (false when left out, or when the comma is not
// followed by one of the two words). x and y are truncated toward zero to
// tile coordinates; a position beyond the int range does not parse.
class TurningPointParser {
public:
    std::optional<TurningPoint> parse(const char* first, const char* last) const;
    std::optional<TurningPoint> parse(std::string_view text) const { return parse(text.data(), text.data() + text.size()); }
};

// The road network's intersections: "x, y, type, first lane, second lane"
// with the type one of "L0", "L90", "L180", "L270", "T0", "T90", "T180",
// "T270", "CROSS" and the lanes "single" or "double". The position is left
// as written; the reader truncates it to a tile.
class IntersectionParser {
public:
    using Entry = std::tuple<sf::Vector2f, IntersectionType, LaneSize, LaneSize>;

    std::optional<Entry> parse(const char* first, const char* last) const;
    std::optional<Entry> parse(std::string_view text) const { return parse(text.data(), text.data() + text.size()); }
};

} // namespace dz
