/*
 * Turns one text entry of the road network into a typed value. Each of the two grammars joins word
 * tables to the shared number rule and fills a tuple, which the parse methods unpack into a
 * turning point or an intersection entry. Text that does not match gives an empty optional. Tables
 * and grammars are function statics, built on first use and shared by later calls.
 */
#include "traffic/RoadNotation.hpp"

#include "world/NotationRules.hpp"

#include <boost/fusion/include/std_tuple.hpp>
#include <boost/optional.hpp>

namespace dz {

namespace {

using notation::number;
using notation::parsePrefix;
namespace x3 = notation::x3;

struct Direction_ : x3::symbols<unsigned> {
    Direction_()
    {
        add("up", Direction::Up)("down", Direction::Down)("left", Direction::Left)("right", Direction::Right);
    }
};

struct IntersectionType_ : x3::symbols<IntersectionType> {
    IntersectionType_()
    {
        add("L0", IntersectionType::L0)("L90", IntersectionType::L90)("L180", IntersectionType::L180)(
            "L270", IntersectionType::L270)("T0", IntersectionType::T0)("T90", IntersectionType::T90)(
            "T180", IntersectionType::T180)("T270", IntersectionType::T270)("CROSS", IntersectionType::Cross);
    }
};

struct Lane_ : x3::symbols<LaneSize> {
    Lane_()
    {
        add("single", LaneSize::Single)("double", LaneSize::Double);
    }
};

struct Boolean_ : x3::symbols<bool> {
    Boolean_()
    {
        add("true", true)("false", false);
    }
};

using EdgeAttribute = std::tuple<float, float, unsigned, boost::optional<bool>>;
using IntersectionAttribute = std::tuple<float, float, IntersectionType, LaneSize, LaneSize>;

// The optional group backtracks as a whole: a comma without a flag word
// after it leaves the entry as it was.
const auto& edgeGrammar()
{
    static const Direction_ direction;
    static const Boolean_ flag;
    // The parts fill the tuple's fields in order and the quoted commas yield no value, so grammar
    // and EdgeAttribute must change together.
    static const auto grammar = x3::rule<class EdgeParser_, EdgeAttribute>{"edge"}
        = number >> ',' >> number >> ',' >> direction >> -(',' >> flag);
    return grammar;
}

const auto& intersectionGrammar()
{
    static const IntersectionType_ shape;
    static const Lane_ lane;
    // Both lanes use one word table, so only their order tells them apart: "4, 5, T90, single,
    // double" gives Single, then Double.
    static const auto grammar = x3::rule<class IntersectionParser_, IntersectionAttribute>{"intersection"}
        = number >> ',' >> number >> ',' >> shape >> ',' >> lane >> ',' >> lane;
    return grammar;
}

} // namespace

std::optional<TurningPoint> TurningPointParser::parse(const char* first, const char* last) const
{
    EdgeAttribute entry;
    if (!parsePrefix(first, last, edgeGrammar(), entry)) {
        return std::nullopt;
    }
    const auto& [x, y, direction, optional] = entry;
    // Truncation goes toward zero: "3.7, -0.5, left" lands on tile (3, 0), not (3, -1), with the
    // flag false.
    const auto tile = truncateToTile({x, y});
    if (!tile) {
        return std::nullopt;
    }
    return TurningPoint{*tile, direction, optional.value_or(false)};
}

std::optional<IntersectionParser::Entry> IntersectionParser::parse(const char* first, const char* last) const
{
    IntersectionAttribute entry;
    if (!parsePrefix(first, last, intersectionGrammar(), entry)) {
        return std::nullopt;
    }
    const auto& [x, y, type, firstLane, secondLane] = entry;
    return Entry{sf::Vector2f(x, y), type, firstLane, secondLane};
}

} // namespace dz
