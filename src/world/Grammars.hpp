#pragma once

#include <optional>
#include <string_view>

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
// and are free to construct. The road network's own notations follow the
// same rules (traffic/RoadNotation.hpp).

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

} // namespace dz
