/*
 * Searches text forwards for a character or a script error's position, answering with offsets into
 * the caller's text and copying none of it.
 */
#include "core/TextScan.hpp"

namespace dz::scan {

namespace {

constexpr std::string_view LuaSuffix = ".lua:";
constexpr std::size_t MaxLineDigits = 9;

} // namespace

std::optional<std::size_t> findWithin(std::string_view text, std::size_t from, char wanted, Reach reach)
{
    std::size_t lineBreaks = 0;
    // A start past the end leaves nothing to read: with size 10 and from 12, stop is 12.
    const std::size_t stop = from + std::min(reach.characters, text.size() - std::min(from, text.size()));
    for (std::size_t at = from; at < stop; ++at) {
        if (text[at] == wanted) {
            return at;
        }
        if (text[at] == '\n' && ++lineBreaks > reach.lineBreaks) {
            break;
        }
    }
    return std::nullopt;
}

std::optional<LinePosition> findLinePosition(std::string_view text, std::size_t from)
{
    for (auto dot = text.find(LuaSuffix, from); dot != std::string_view::npos; dot = text.find(LuaSuffix, dot + 1)) {
        const std::size_t digits = dot + LuaSuffix.size();
        // Reading one digit beyond the limit exposes a longer number, which is then skipped; nine
        // digits always fit an int.
        const std::size_t afterDigits = runForward(text, digits, isDigit, MaxLineDigits + 1);
        if (afterDigits == digits || afterDigits - digits > MaxLineDigits
            || text.substr(afterDigits, 2) != std::string_view(": ")) {
            continue;
        }
        int line = 0;
        for (std::size_t at = digits; at < afterDigits; ++at) {
            line = line * 10 + (text[at] - '0');
        }
        return LinePosition{dot, afterDigits + 2, line};
    }
    return std::nullopt;
}

} // namespace dz::scan
