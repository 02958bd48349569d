#pragma once

#include "traffic/TurningPoint.hpp"

#include <optional>
#include <string_view>
#include <tuple>

#include <SFML/System/Vector2.hpp>

// The road network's notations, written by map authors inside JSON strings.
// They follow the lexical rules of every notation (world/Grammars.hpp);
// only the road network reads them.

namespace dz {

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
