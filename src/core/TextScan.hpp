#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

namespace dz::scan {

// Small scanners for picking names and positions out of script texts and
// script error messages. Each reads forwards or backwards a bounded number of
// characters and never recurses, so a 100,000-character message or a
// never-closed call cannot exhaust the stack or stall the game.

// The longest path, name or string literal the scanners look at; a longer
// one is not taken for a name (no resource folder holds such a file).
inline constexpr std::size_t MaxToken = 4096;

// The characters the scripts' and the messages' words are separated by: the
// blanks and line breaks.
constexpr bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool isQuote(char c)
{
    return c == '"' || c == '\'';
}

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A character that can belong to a path as messages write it: no blank, no quote.
constexpr bool inPath(char c)
{
    return !isSpace(c) && !isQuote(c);
}

// A character of a file's own name: a path character that is no folder or
// line separator either.
constexpr bool inFileName(char c)
{
    return inPath(c) && c != ':' && c != '/';
}

// The position just after the run of characters `keep` accepts from `from`
// on, reading at most `limit` of them.
template <typename Keep>
std::size_t runForward(std::string_view text, std::size_t from, Keep keep, std::size_t limit = MaxToken)
{
    const std::size_t stop = from + std::min(limit, text.size() - std::min(from, text.size()));
    std::size_t at = from;
    while (at < stop && keep(text[at])) {
        ++at;
    }
    return at;
}

// The start of the run of characters `keep` accepts that ends just before
// `end`, reading back at most `limit` of them.
template <typename Keep>
std::size_t runBackward(std::string_view text, std::size_t end, Keep keep, std::size_t limit = MaxToken)
{
    end = std::min(end, text.size());
    const std::size_t stop = end - std::min(limit, end);
    std::size_t at = end;
    while (at > stop && keep(text[at - 1])) {
        --at;
    }
    return at;
}

// The end of the blanks and line breaks from `from` on, reading at most `limit`.
inline std::size_t skipSpace(std::string_view text, std::size_t from, std::size_t limit = 256)
{
    return runForward(text, from, isSpace, limit);
}

// How far a search for the end of something may go: so many characters, and
// so many line breaks.
struct Reach {
    std::size_t characters = MaxToken;
    std::size_t lineBreaks = 3;
};

// The first `wanted` at or after `from` within `reach`; none when it is
// further, or not there.
std::optional<std::size_t> findWithin(std::string_view text, std::size_t from, char wanted, Reach reach = {});

// Where a script error names its place, "<file>.lua:<line>: ": `dot` is the
// offset of the ".lua" that ends the file's name, `end` the offset just past
// the ": ", and `line` the line number.
struct LinePosition {
    std::size_t dot = 0;
    std::size_t end = 0;
    int line = 0;
};

// The first ".lua:<line>: " at or after `from`. A line number of more than
// nine digits is no line.
std::optional<LinePosition> findLinePosition(std::string_view text, std::size_t from = 0);

} // namespace dz::scan
