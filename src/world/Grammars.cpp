#include "world/Grammars.hpp"

#include <boost/fusion/include/std_tuple.hpp>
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

} // namespace dz
