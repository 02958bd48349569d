#pragma once

// The lexical rules every notation shares (see Grammars.hpp), for the files
// that build a notation's grammar. Spirit's template machinery stays in
// those .cpp files; include this header from nowhere else.

#include <boost/spirit/home/x3.hpp>

namespace dz::notation {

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

inline const x3::real_parser<float, FinitePolicies<float>> number{};

// Matches from the start of [first, last); trailing text is left alone.
template <typename Grammar, typename Attribute>
bool parsePrefix(const char* first, const char* last, const Grammar& grammar, Attribute& attribute)
{
    return x3::phrase_parse(first, last, grammar, x3::ascii::space, attribute);
}

} // namespace dz::notation
