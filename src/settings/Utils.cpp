/*
 * Matches a text against the true words and then the false words, ignoring letter case, to
 * recognise or convert a boolean.
 */
#include "settings/Utils.hpp"

#include <algorithm>
#include <stdexcept>

#include <boost/algorithm/string/predicate.hpp>
#include <fmt/format.h>

namespace qor::utils {

namespace {

template <typename Words>
bool isOneOf(const std::string& text, const Words& words)
{
    // The whole text must match: "ON" equals "on", but "on " with a trailing space matches no
    // word.
    return std::any_of(words.begin(), words.end(),
        [&text](const std::string& word) { return boost::algorithm::iequals(text, word); });
}

} // namespace

bool isBoolean(const std::string& text)
{
    return isOneOf(text, trueStrings) || isOneOf(text, falseStrings);
}

bool convertToBool(const std::string& text)
{
    if (isOneOf(text, trueStrings)) {
        return true;
    }
    if (isOneOf(text, falseStrings)) {
        return false;
    }
    throw std::runtime_error(fmt::format("invalid value '{}'", text));
}

} // namespace qor::utils
