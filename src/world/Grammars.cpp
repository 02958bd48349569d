#include "world/Grammars.hpp"

#include <boost/fusion/include/std_tuple.hpp>
#include <boost/optional.hpp>
#include <boost/spirit/home/x3.hpp>

// Spirit's template machinery stays in this one file, so the many files that
// parse notations only see plain function declarations.

namespace dz {

namespace {

namespace x3 = boost::spirit::x3;

// Spirit's float parser also takes "nan", "inf" and "infinity"; tile
// coordinates never mean those, so they are refused.
template <typename T>
struct FinitePolicies : x3::real_policies<T> {
    template <typename Iterator, typename Attribute>
    static bool parse_nan(Iterator&, const Iterator&, Attribute&)
    {
        return false;
    }

    template <typename Iterator, typename Attribute>
    static bool parse_inf(Iterator&, const Iterator&, Attribute&)
    {
        return false;
    }
};

const x3::real_parser<float, FinitePolicies<float>> number{};

using Pair = std::tuple<float, float>;
using Quad = std::tuple<float, float, float, float>;

const auto& vectorGrammar()
{
    static const auto grammar = x3::rule<class VectorFloat_, Pair>{"vector"} = number >> ',' >> number;
    return grammar;
}

const auto& rectGrammar()
{
    static const auto grammar = x3::rule<class FloatRect_, Quad>{"rect"}
        = number >> ',' >> number >> ',' >> number >> ',' >> number;
    return grammar;
}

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
    static const auto grammar = x3::rule<class EdgeParser_, EdgeAttribute>{"edge"}
        = number >> ',' >> number >> ',' >> direction >> -(',' >> flag);
    return grammar;
}

const auto& intersectionGrammar()
{
    static const IntersectionType_ shape;
    static const Lane_ lane;
    static const auto grammar = x3::rule<class IntersectionParser_, IntersectionAttribute>{"intersection"}
        = number >> ',' >> number >> ',' >> shape >> ',' >> lane >> ',' >> lane;
    return grammar;
}

// Matches from the start of [first, last); trailing text is left alone.
template <typename Grammar, typename Attribute>
bool parsePrefix(const char* first, const char* last, const Grammar& grammar, Attribute& attribute)
{
    return x3::phrase_parse(first, last, grammar, x3::ascii::space, attribute);
}

} // namespace

std::optional<sf::FloatRect> FloatRectParser::parse(const char* first, const char* last) const
{
    Quad corners;
    if (!parsePrefix(first, last, rectGrammar(), corners)) {
        return std::nullopt;
    }
    const auto [x1, y1, x2, y2] = corners;
    return sf::FloatRect(x1, y1, x2 - x1, y2 - y1);
}

std::optional<sf::Vector2f> VectorFloatParser::parse(const char* first, const char* last) const
{
    Pair pair;
    if (!parsePrefix(first, last, vectorGrammar(), pair)) {
        return std::nullopt;
    }
    return sf::Vector2f(std::get<0>(pair), std::get<1>(pair));
}

std::optional<TurningPoint> TurningPointParser::parse(const char* first, const char* last) const
{
    EdgeAttribute entry;
    if (!parsePrefix(first, last, edgeGrammar(), entry)) {
        return std::nullopt;
    }
    const auto& [x, y, direction, optional] = entry;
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
