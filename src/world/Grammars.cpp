/*
 * Parses the two notations with Spirit X3 grammars: parsePrefix() fills a tuple of floats, which
 * is then turned into the SFML type.
 */
#include "world/Grammars.hpp"

#include "world/NotationRules.hpp"

#include <boost/fusion/include/std_tuple.hpp>

// Spirit's template machinery stays in the grammar files, so the many files
// that parse notations only see plain function declarations.

namespace dz {

namespace {

using notation::number;
using notation::parsePrefix;
namespace x3 = notation::x3;

using Pair = std::tuple<float, float>;
using Quad = std::tuple<float, float, float, float>;

const auto& vectorGrammar()
{
    // The rule names Pair as its attribute, so the two numbers land in one tuple; the Fusion
    // header for std::tuple lets Spirit fill it.
    static const auto grammar = x3::rule<class VectorFloat_, Pair>{"vector"} = number >> ',' >> number;
    return grammar;
}

const auto& rectGrammar()
{
    static const auto grammar = x3::rule<class FloatRect_, Quad>{"rect"}
        = number >> ',' >> number >> ',' >> number >> ',' >> number;
    return grammar;
}

} // namespace

std::optional<sf::FloatRect> FloatRectParser::parse(const char* first, const char* last) const
{
    Quad corners;
    if (!parsePrefix(first, last, rectGrammar(), corners)) {
        return std::nullopt;
    }
    const auto [x1, y1, x2, y2] = corners;
    // "1, 2, 4, 6" becomes left 1, top 2, width 3, height 4. Reversed corners are not sorted here;
    // getTileInfo() and readBlockedAreas() order the edges themselves.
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
