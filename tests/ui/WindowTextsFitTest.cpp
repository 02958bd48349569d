// Every text the scene scripts can put in a window, shown at every canvas size
// players use. The texts are read from the scripts' calls of the window
// helpers of common.lua (Common.message, messages, choose and ask); each call
// is run through the real helpers against a stand-in scene, which records
// what the helper does to its window, and that is done again to a real
// window of the game. A text that leaves its box fails, naming the script
// line, the canvas size and the text.

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <lua.hpp>

#include "resources/ResourceManager.hpp"
#include "support/Display.hpp"
#include "support/WindowResources.hpp"
#include "ui/CanvasSizes.hpp"
#include "ui/MessagesWindow.hpp"
#include "ui/ModalWindow.hpp"
#include "ui/OptionsWindow.hpp"

namespace {

namespace fs = boost::filesystem;

// The scan and the Lua state below both take their scripts from this folder, so the calls found
// are run against the helpers they belong to.
const std::string ScriptFolder = std::string(DZ_RESOURCE_DIR) + "/lua";
const std::string HelperFile = "common.lua";

// The helpers of common.lua that open a window, and so the calls this test
// reads. Common.ask opens its window through Common.choose.
const std::set<std::string> WindowHelpers{"message", "messages", "choose", "ask"};

// A value the script works out as it runs (a price, a place, the player's
// money) stands in as a word of eight wide letters, longer than any of them.
const std::string Unknown = "WWWWWWWW";

// A few choices a text is made of (Common.pick) multiply; more than this
// many versions of one text are not all tried.
constexpr std::size_t MostVersions = 64;

// Lua source, as far as finding calls and their literal arguments needs.

struct Token {
    // Keywords count as Name. Strings have a kind of their own so that a text reading "end" or "("
    // cannot be taken for the keyword or the bracket.
    enum class Kind { Name, String, Number, Symbol };
    Kind kind;
    std::string text; // a string's value, without quotes or escapes
    int line;
};

// Writes the code point in one to four bytes, the first byte telling how many follow and each
// later one carrying six bits. U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, giving C3, and the low six
// bits are 0x29, giving A9.
void appendUtf8(std::string& out, unsigned long code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Walks the source once with the cursor `at`, counting lines as it goes. The cursor is not set
// back, so a lexer gives its tokens one time; a second call of tokens() would find nothing left.
class Lexer {
public:
    explicit Lexer(std::string source) : source(std::move(source)) {}

    std::vector<Token> tokens()
    {
        std::vector<Token> found;
        // On each round the cursor stands on the first character of a token, and every branch
        // below moves it on by at least one character, so the loop comes to an end.
        while (skipSpaceAndComments()) {
            const char c = source[at];
            if (c == '"' || c == '\'') {
                found.push_back({Token::Kind::String, shortString(c), line});
            } else if (c == '[' && longBracketLevel() >= 0) {
                // The line is kept before the string is read, as longString() moves `line` on past
                // every line break inside it. A single "[", as in t[1], has no bracket level and
                // falls through to the symbols.
                const int startLine = line;
                found.push_back({Token::Kind::String, longString(), startLine});
            } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                const std::size_t start = at;
                while (at < source.size() && isNamePart(source[at])) {
                    ++at;
                }
                found.push_back({Token::Kind::Name, source.substr(start, at - start), line});
            } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                       (c == '.' && std::isdigit(static_cast<unsigned char>(peek(1))))) {
                found.push_back({Token::Kind::Number, number(), line});
            } else {
                found.push_back({Token::Kind::Symbol, symbol(), line});
            }
        }
        return found;
    }

private:
    // The cast matters: the character functions are undefined for negative values, which bytes of
    // UTF-8 text can be where char is signed.
    static bool isNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

    // Gives '\0' past the end, so callers can look ahead without checking the length first.
    char peek(std::size_t ahead) const { return at + ahead < source.size() ? source[at + ahead] : '\0'; }

    // To be used wherever the character may be a line break; moving `at` directly would leave the
    // line numbers in the failure messages behind.
    void advance()
    {
        if (source[at] == '\n') {
            ++line;
        }
        ++at;
    }

    // Whether any source is left after the spaces and comments.
    bool skipSpaceAndComments()
    {
        while (at < source.size()) {
            if (std::isspace(static_cast<unsigned char>(source[at]))) {
                advance();
            } else if (source[at] == '-' && peek(1) == '-') {
                // Stepping over the two dashes puts the cursor on a possible "[", which is where
                // longBracketLevel() looks. A long comment is then read like a long string and its
                // value dropped.
                at += 2;
                if (at < source.size() && source[at] == '[' && longBracketLevel() >= 0) {
                    longString();
                } else {
                    // Stops at the line break without taking it, so that the outer loop passes it
                    // through advance() and counts the line.
                    while (at < source.size() && source[at] != '\n') {
                        ++at;
                    }
                }
            } else {
                return true;
            }
        }
        return false;
    }

    // The level of a long bracket opening at `at` ("[[" is 0, "[==[" is 2),
    // or -1 when there is none.
    int longBracketLevel() const
    {
        // Counts the equals signs between the two brackets: for "[==[" `end` stops three past
        // `at`, and 3 - 1 is 2. If anything but a second "[" follows the signs, this is no long
        // bracket.
        std::size_t end = at + 1;
        while (end < source.size() && source[end] == '=') {
            ++end;
        }
        return end < source.size() && source[end] == '[' ? static_cast<int>(end - at - 1) : -1;
    }

    std::string longString()
    {
        const int level = longBracketLevel();
        // Only a closing bracket of the same level ends the string, so "]]" within "[==[ ... ]==]"
        // is part of the text. The caller must have checked that the level is not negative.
        const std::string closing = "]" + std::string(static_cast<std::size_t>(level), '=') + "]";
        at += static_cast<std::size_t>(level) + 2;
        // A line break right after the opening bracket is not part of it.
        if (peek(0) == '\r') {
            ++at;
        }
        if (peek(0) == '\n') {
            advance();
        }
        // When no closing bracket is found, find() gives the largest size there is, and min()
        // turns that into the end of the source.
        const std::size_t end = std::min(source.find(closing, at), source.size());
        std::string value = source.substr(at, end - at);
        while (at < end) {
            advance();
        }
        at = std::min(end + closing.size(), source.size());
        return value;
    }

    // Returns the value as Lua would hold it, with the escapes worked out, since this is what is
    // later drawn and measured. The cursor starts on the opening quote and ends behind the closing
    // one; a bare line break also ends the string.
    std::string shortString(char quote)
    {
        std::string value;
        ++at;
        while (at < source.size() && source[at] != quote && source[at] != '\n') {
            if (source[at] != '\\') {
                value += source[at++];
                continue;
            }
            ++at;
            const char escape = peek(0);
            switch (escape) {
            case 'n': value += '\n'; ++at; break;
            case 't': value += '\t'; ++at; break;
            case 'r': value += '\r'; ++at; break;
            case 'a': value += '\a'; ++at; break;
            case 'b': value += '\b'; ++at; break;
            case 'f': value += '\f'; ++at; break;
            case 'v': value += '\v'; ++at; break;
            case '\n': value += '\n'; advance(); break;
            // \z drops all the white space that follows it, line breaks included, which lets a
            // script spread one text over several lines; advance() keeps the count of lines right.
            case 'z':
                ++at;
                while (at < source.size() && std::isspace(static_cast<unsigned char>(source[at]))) {
                    advance();
                }
                break;
            // The cursor is on the "x" and exactly two hex digits follow, so three characters are
            // taken: "\x41" adds "A".
            case 'x': {
                value += static_cast<char>(std::stoi(source.substr(at + 1, 2), nullptr, 16));
                at += 3;
                break;
            }
            case 'u': {
                const std::size_t close = source.find('}', at);
                appendUtf8(value, std::stoul(source.substr(at + 2, close - at - 2), nullptr, 16));
                at = close + 1;
                break;
            }
            default:
                // Takes at most three decimal digits, as Lua does: "\0651" is "A", from 065,
                // followed by a plain "1". Other escaped characters, such as a quote or a
                // backslash, stand for themselves.
                if (std::isdigit(static_cast<unsigned char>(escape))) {
                    std::size_t digits = 0;
                    while (digits < 3 && std::isdigit(static_cast<unsigned char>(peek(digits)))) {
                        ++digits;
                    }
                    value += static_cast<char>(std::stoi(source.substr(at, digits)));
                    at += digits;
                } else {
                    value += escape;
                    ++at;
                }
                break;
            }
        }
        ++at; // the closing quote
        return value;
    }

    // Takes letters, digits and dots without checking the number's form, as its value is not used.
    // A sign belongs to it only right after an exponent letter: "3e-2" is one token, "3-2" is
    // three.
    std::string number()
    {
        const std::size_t start = at;
        while (at < source.size()) {
            const char c = source[at];
            const char before = at > start ? static_cast<char>(std::tolower(source[at - 1])) : '\0';
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' ||
                ((c == '+' || c == '-') && (before == 'e' || before == 'p'))) {
                ++at;
            } else {
                break;
            }
        }
        return source.substr(start, at - start);
    }

    std::string symbol()
    {
        // "..." has to be tried before "..", or three dots would be read as a concatenation and a
        // lone dot. Whatever is not in the list becomes a symbol of one character.
        for (const std::string candidate : {"...", "..", "==", "~=", "<=", ">=", "//", "::", "<<", ">>"}) {
            if (source.compare(at, candidate.size(), candidate) == 0) {
                at += candidate.size();
                return candidate;
            }
        }
        return std::string(1, source[at++]);
    }

    std::string source;
    std::size_t at = 0;
    int line = 1;
};

// The versions a text can take.
using Texts = std::vector<std::string>;

// Reads the expressions of one script: where they end and, for the ones made
// of string literals, which texts they can be.
class Script {
public:
    Script(std::string name, std::vector<Token> tokens) : name(std::move(name)), tokens(std::move(tokens)) {}

    // Indexes past the end simply do not match, so patterns of several tokens can be tested near
    // the end without a check of their own. String tokens do not match either, whatever they
    // contain.
    bool is(std::size_t at, const std::string& text) const
    {
        return at < tokens.size() && tokens[at].kind != Token::Kind::String && tokens[at].text == text;
    }

    bool isName(std::size_t at) const { return at < tokens.size() && tokens[at].kind == Token::Kind::Name; }

    // The token after the bracket that closes the one opening at `at`.
    std::size_t afterClosing(std::size_t at) const
    {
        // `at` has to be on an opening bracket. All three kinds share one depth, which is enough
        // for a script whose brackets are balanced: in "(a, {b})" it goes 1, 2, 1, 0. An unclosed
        // bracket gives the end of the tokens.
        int depth = 0;
        for (std::size_t index = at; index < tokens.size(); ++index) {
            if (is(index, "(") || is(index, "{") || is(index, "[")) {
                ++depth;
            } else if (is(index, ")") || is(index, "}") || is(index, "]")) {
                if (--depth == 0) {
                    return index + 1;
                }
            }
        }
        return tokens.size();
    }

    // The pieces of [from, to) between `separators` outside any bracket.
    std::vector<std::pair<std::size_t, std::size_t>> split(std::size_t from, std::size_t to,
                                                          const std::set<std::string>& separators) const
    {
        // Brackets are jumped over whole, so "a, f(b, c), d" split at commas gives three pieces. A
        // separator at the very end adds no empty piece, which suits the trailing comma Lua allows
        // in tables.
        std::vector<std::pair<std::size_t, std::size_t>> pieces;
        std::size_t start = from;
        for (std::size_t index = from; index < to;) {
            if (is(index, "(") || is(index, "{") || is(index, "[")) {
                index = afterClosing(index);
            } else if (tokens[index].kind != Token::Kind::String && separators.count(tokens[index].text) > 0) {
                pieces.emplace_back(start, index);
                start = ++index;
            } else {
                ++index;
            }
        }
        if (start < to) {
            pieces.emplace_back(start, to);
        }
        return pieces;
    }

    // The end of the expression starting at `at`.
    std::size_t expressionEnd(std::size_t at) const
    {
        // Lua needs no mark at the end of an expression, so the end is found by turns: an operand,
        // then a binary operator, then the next operand. The first token after an operand that is
        // not such an operator lies outside: `a .. b, c` ends before the comma.
        static const std::set<std::string> binary{"..", "+", "-", "*", "/", "//", "%", "^", "==", "~=", "<",
                                                  "<=", ">", ">=", "and", "or"};
        at = operandEnd(at);
        while (at < tokens.size() && tokens[at].kind != Token::Kind::String && binary.count(tokens[at].text) > 0) {
            at = operandEnd(at + 1);
        }
        return at;
    }

    // The texts the expression [from, to) can be.
    Texts textsOf(std::size_t from, std::size_t to) const
    {
        // Arithmetic, comparisons and logic make something other than a
        // text the scan could follow.
        for (const auto& [start, end] : split(from, to, {"+", "-", "*", "/", "//", "%", "^", "==", "~=", "<", "<=",
                                                         ">", ">=", "and", "or"})) {
            // A single piece that covers the whole range means that none of these operators stands
            // outside brackets. `price * 2` splits after `price`, so the expression counts as
            // unknown.
            if (start != from || end != to) {
                return {Unknown};
            }
        }
        // Begins with one empty text and joins each version so far with each version of the next
        // piece: two heads and three tails make six. Versions beyond MostVersions are dropped.
        Texts versions{""};
        for (const auto& [start, end] : split(from, to, {".."})) {
            Texts joined;
            for (const auto& head : versions) {
                for (const auto& tail : pieceTexts(start, end)) {
                    if (joined.size() < MostVersions) {
                        joined.push_back(head + tail);
                    }
                }
            }
            versions = std::move(joined);
        }
        // There is at least one version in every case, since each piece yields one or more.
        // Callers that take the first or the longest version rely on this.
        return versions;
    }

    // The texts of the elements of the table that [from, to) makes: a table
    // constructor, or the name of a local table and what the script inserts
    // into it.
    std::vector<Texts> elementsOf(std::size_t from, std::size_t to) const
    {
        // Requires the closing brace to be the last token of the range, so a constructor that is
        // only part of a larger expression is not taken for the table itself.
        if (is(from, "{") && afterClosing(from) == to) {
            std::vector<Texts> elements;
            for (const auto& [start, end] : split(from + 1, to - 1, {",", ";"})) {
                // Only the values matter here. For `key = value` the name and the sign are
                // skipped; for `[key] = value` afterClosing() leads to the equals sign and one
                // more step to the value.
                std::size_t value = start;
                if (isName(start) && is(start + 1, "=")) {
                    value = start + 2;
                } else if (is(start, "[")) {
                    value = afterClosing(start) + 1;
                }
                elements.push_back(textsOf(value, end));
            }
            return elements;
        }
        if (isName(from) && to == from + 1) {
            const auto local = localValue(tokens[from].text, from);
            if (local.first < local.second && is(local.first, "{")) {
                auto elements = elementsOf(local.first, local.second);
                // Looks through the whole script for table.insert calls on this name, before or
                // after the use, because the order in which they run cannot be told from the
                // source. The value begins six tokens after `table`.
                for (std::size_t index = 0; index + 5 < tokens.size(); ++index) {
                    if (is(index, "table") && is(index + 1, ".") && is(index + 2, "insert") && is(index + 3, "(") &&
                        is(index + 4, tokens[from].text) && is(index + 5, ",")) {
                        elements.push_back(textsOf(index + 6, expressionEnd(index + 6)));
                    }
                }
                return elements;
            }
        }
        return {{Unknown}};
    }

    const std::string name;
    const std::vector<Token> tokens;

private:
    std::size_t operandEnd(std::size_t at) const
    {
        // Unary operators belong to the operand that follows them.
        while (is(at, "-") || is(at, "not") || is(at, "#")) {
            ++at;
        }
        if (at >= tokens.size()) {
            return at;
        }
        if (is(at, "function")) {
            // Finds the `end` of a function literal by counting the words that open a block. `for`
            // and `while` loops are counted through their `do`, and `then` opens nothing more, so
            // each opener has just one `end`: in `function() if a then b() end end` the second one
            // closes the function.
            int depth = 0;
            for (; at < tokens.size(); ++at) {
                if (is(at, "function") || is(at, "if") || is(at, "do")) {
                    ++depth;
                } else if (is(at, "end") && --depth == 0) {
                    return at + 1;
                }
            }
            return at;
        }
        if (is(at, "{")) {
            return afterClosing(at);
        }
        if (!isName(at) && !is(at, "(")) {
            return at + 1; // a string, number or the like
        }
        // After the name or bracket come any number of suffixes, so `Common.pick(list)[1]:upper()`
        // is one operand. A string or a table right after a name is a call argument without
        // parentheses.
        at = is(at, "(") ? afterClosing(at) : at + 1;
        // Fields, indexes, method names and call arguments.
        while (at < tokens.size()) {
            if ((is(at, ".") || is(at, ":")) && isName(at + 1)) {
                at += 2;
            } else if (is(at, "(") || is(at, "[") || is(at, "{")) {
                at = afterClosing(at);
            } else if (tokens[at].kind == Token::Kind::String) {
                ++at;
            } else {
                break;
            }
        }
        return at;
    }

    Texts pieceTexts(std::size_t from, std::size_t to) const
    {
        if (to == from + 1 && tokens[from].kind == Token::Kind::String) {
            return {tokens[from].text};
        }
        if (is(from, "(") && afterClosing(from) == to) {
            return textsOf(from + 1, to - 1);
        }
        // One of a list, picked as the script runs.
        if (is(from, "Common") && is(from + 1, ".") && is(from + 2, "pick") && is(from + 3, "(") &&
            afterClosing(from + 3) == to) {
            return flatten(elementsOf(from + 4, to - 1));
        }
        if (isName(from)) {
            const auto& named = tokens[from].text;
            const auto local = localValue(named, from);
            if (local.first < local.second) {
                // An element of a local table: any of them.
                if (is(from + 1, "[") && afterClosing(from + 1) == to && is(local.first, "{")) {
                    // Which index the script will use is not known, so every element counts as a
                    // possible text.
                    return flatten(elementsOf(local.first, local.second));
                }
                if (to == from + 1 && !is(local.first, "{")) {
                    return textsOf(local.first, local.second);
                }
            }
        }
        return {Unknown};
    }

    static Texts flatten(const std::vector<Texts>& elements)
    {
        Texts all;
        for (const auto& element : elements) {
            all.insert(all.end(), element.begin(), element.end());
        }
        return all.empty() ? Texts{Unknown} : all;
    }

    // The expression a `local named = ...` gives it: the last one before
    // `before`, or else the first in the script; empty when there is none.
    std::pair<std::size_t, std::size_t> localValue(const std::string& named, std::size_t before) const
    {
        // Scopes are not followed, only the order of the tokens. With declarations at tokens 10,
        // 50 and 90 and a use at 70, the one at 50 is taken; with only the one at 90, that one is.
        // The empty range {0, 0} means none was found, and only the form with a single name is
        // matched.
        std::pair<std::size_t, std::size_t> found{0, 0};
        for (std::size_t index = 0; index + 3 < tokens.size(); ++index) {
            if (is(index, "local") && is(index + 1, named) && is(index + 2, "=")) {
                if (found.first < found.second && index > before) {
                    break;
                }
                found = {index + 3, expressionEnd(index + 3)};
            }
        }
        return found;
    }
};

Script readScript(const fs::path& file)
{
    std::ifstream stream(file.string());
    std::stringstream source;
    source << stream.rdbuf();
    return Script(file.filename().string(), Lexer(source.str()).tokens());
}

// One call of a window helper, with one version of its texts.
struct HelperCall {
    // All versions of one call share this index, so putting the indexes into a set counts the
    // calls in the source and not their versions.
    std::size_t site; // where the call starts among the script's tokens
    std::string where; // "Zarvello.lua:49"
    std::string helper;
    std::string text;               // message, choose and ask
    std::vector<std::string> pages; // messages
    std::vector<std::string> options;
};

// Compares bytes and takes the first of equals. The list must not be empty, which textsOf()
// ensures.
std::string longest(const Texts& versions)
{
    return *std::max_element(versions.begin(), versions.end(),
                             [](const auto& one, const auto& other) { return one.size() < other.size(); });
}

std::vector<HelperCall> helperCalls(const Script& script)
{
    std::vector<HelperCall> calls;
    const auto& tokens = script.tokens;
    for (std::size_t at = 0; at + 3 < tokens.size(); ++at) {
        // Matches the four tokens `Common`, `.`, a helper's name and `(`. With `function` in front
        // it is the definition of a helper, not a call.
        if (!script.is(at, "Common") || !script.is(at + 1, ".") || !script.isName(at + 2) ||
            WindowHelpers.count(tokens[at + 2].text) == 0 || !script.is(at + 3, "(") ||
            (at > 0 && script.is(at - 1, "function"))) {
            continue;
        }
        const std::string helper = tokens[at + 2].text;
        const auto arguments = script.split(at + 4, script.afterClosing(at + 3) - 1, {","});
        const std::string where = fmt::format("{}:{}", script.name, tokens[at].line);
        // The scene is the first argument and the text or the list of pages the second, so fewer
        // than two leave nothing to show.
        if (arguments.size() < 2) {
            ADD_FAILURE() << where << ": Common." << helper << " without a text";
            continue;
        }
        const auto [from, to] = arguments[1];
        if (helper == "messages") {
            // Every version of each page, the other pages at their first.
            const auto pages = script.elementsOf(from, to);
            std::vector<std::string> first;
            for (const auto& page : pages) {
                first.push_back(page.front());
            }
            calls.push_back({at, where, helper, {}, first, {}});
            // Varies one page at a time, which keeps the number of calls a sum instead of a
            // product. Pages with two and three versions give the first call plus one plus two, so
            // four calls and not six; each page still appears in every version.
            for (std::size_t page = 0; page < pages.size(); ++page) {
                for (std::size_t version = 1; version < pages[page].size(); ++version) {
                    auto varied = first;
                    varied[page] = pages[page][version];
                    calls.push_back({at, where, helper, {}, varied, {}});
                }
            }
            continue;
        }
        std::vector<std::string> options;
        // Each option is taken in its longest version only, so that the options do not multiply
        // the versions of the text.
        if (helper == "choose" && arguments.size() > 2) {
            for (const auto& option : script.elementsOf(arguments[2].first, arguments[2].second)) {
                options.push_back(longest(option));
            }
        }
        for (const auto& text : script.textsOf(from, to)) {
            calls.push_back({at, where, helper, text, {}, options});
        }
    }
    return calls;
}

// How often a scene script's source names a window helper, outside comment
// lines: the scan must have found a call for each.
std::size_t helperMentions(const fs::path& file)
{
    std::ifstream stream(file.string());
    std::size_t count = 0;
    // Counts in the plain text without using the lexer, so the two counts check each other: a
    // string or bracket that the lexer reads wrongly shows up as a difference.
    for (std::string line; std::getline(stream, line);) {
        const auto start = line.find_first_not_of(" \t");
        if (start != std::string::npos && line.compare(start, 2, "--") == 0) {
            continue;
        }
        for (const auto& helper : WindowHelpers) {
            // The bracket is part of the search, so "Common.message(" is not found in
            // "Common.messages(". Searching on from one past each find counts several calls on a
            // line.
            const std::string call = "Common." + helper + "(";
            for (auto found = line.find(call); found != std::string::npos; found = line.find(call, found + 1)) {
                ++count;
            }
        }
    }
    return count;
}

// What a helper did to the window it opened.
struct WindowCall {
    // The method's single argument lands in `text` or `number` according to its Lua type; the
    // other keeps its default.
    std::string method;
    std::string text;
    double number = 0.0;
};

struct OpenedWindow {
    int kind = -1;
    std::vector<WindowCall> calls;
};

// A stand-in scene whose windows record what is done to them.
const char* const StandInScene = R"lua(
ModalType = { Default = 0, Messages = 1, Options = 2, Inventory = 3 }
Opened = {}
StandInScene = {}
function StandInScene:createModal(kind)
    local window = { kind = kind, calls = {} }
    for _, method in ipairs({ "setText", "setHeight", "setWidth", "setAlignment", "pushMessage", "addOption" }) do
        window[method] = function(self, value)
            table.insert(self.calls, { method, value })
        end
    end
    function window:exec() end
    function window:getSelection() return nil end
    table.insert(Opened, window)
    return window
end
)lua";

// common.lua in a Lua state of its own, its helpers called with the stand-in.
class Helpers {
public:
    // The state is a member with its own deleter, so it is closed even when this constructor
    // throws.
    Helpers() : state(luaL_newstate(), &lua_close)
    {
        luaL_openlibs(L());
        // common.lua requires the files it builds on from the script folder,
        // as the game's own require does.
        lua_pushstring(L(), (ScriptFolder + "/?").c_str());
        lua_setglobal(L(), "ScriptPath");
        const std::string helpers = ScriptFolder + "/" + HelperFile;
        if (luaL_dostring(L(), StandInScene) != LUA_OK
            || luaL_dostring(L(), "package.path = ScriptPath; function require(name) dofile((ScriptPath:gsub('%?', name))) end") != LUA_OK
            || luaL_dofile(L(), helpers.c_str()) != LUA_OK) {
            throw std::runtime_error(lua_tostring(L(), -1));
        }
    }

    OpenedWindow run(const HelperCall& call)
    {
        // A fresh list for each call, so that the windows counted afterwards are those of this
        // call alone.
        lua_newtable(L());
        lua_setglobal(L(), "Opened");
        // Leaves only the helper function on the stack: the Common table is pushed to fetch it and
        // then removed from underneath. The scene follows as the first argument.
        lua_getglobal(L(), "Common");
        lua_getfield(L(), -1, call.helper.c_str());
        lua_remove(L(), -2);
        lua_getglobal(L(), "StandInScene");
        // The scene and the text or pages make two arguments; only choose has a third, its
        // options.
        int arguments = 2;
        if (call.helper == "messages") {
            pushList(call.pages);
        } else {
            lua_pushstring(L(), call.text.c_str());
            if (call.helper == "choose") {
                pushList(call.options);
                ++arguments;
            }
        }
        if (lua_pcall(L(), arguments, 0, 0) != LUA_OK) {
            // The message is copied before it is popped, because Lua may free the string once it
            // has left the stack. With the stack cleared, the state can go on to the next call.
            const std::string error = lua_tostring(L(), -1);
            lua_pop(L(), 1);
            throw std::runtime_error(error);
        }
        return opened();
    }

private:
    lua_State* L() const { return state.get(); }

    // Leaves the new table on top of the stack, ready to be an argument. Lua lists count from 1,
    // hence the index plus one.
    void pushList(const std::vector<std::string>& values)
    {
        lua_newtable(L());
        for (std::size_t index = 0; index < values.size(); ++index) {
            lua_pushstring(L(), values[index].c_str());
            lua_rawseti(L(), -2, static_cast<lua_Integer>(index + 1));
        }
    }

    // The one window the helper opened.
    OpenedWindow opened()
    {
        OpenedWindow window;
        lua_getglobal(L(), "Opened");
        // The replay handles one window, so a helper that opened none or several is reported
        // instead of being checked in part.
        if (luaL_len(L(), -1) != 1) {
            lua_pop(L(), 1);
            throw std::runtime_error("the helper did not open exactly one window");
        }
        lua_rawgeti(L(), -1, 1);
        lua_getfield(L(), -1, "kind");
        window.kind = static_cast<int>(lua_tointeger(L(), -1));
        lua_pop(L(), 1);
        lua_getfield(L(), -1, "calls");
        const auto count = luaL_len(L(), -1);
        for (lua_Integer index = 1; index <= count; ++index) {
            lua_rawgeti(L(), -1, index);
            WindowCall call;
            // Each record is a pair of method name and value. Once the name is pushed the record
            // lies at -2, which is where the value is fetched from; value, name and record are
            // then popped together.
            lua_rawgeti(L(), -1, 1);
            call.method = lua_tostring(L(), -1);
            lua_rawgeti(L(), -2, 2);
            // Looks at the exact type because lua_isnumber also accepts strings that read as
            // numbers, and a text such as "12" would then be lost as a text.
            if (lua_type(L(), -1) == LUA_TNUMBER) {
                call.number = lua_tonumber(L(), -1);
            } else if (lua_type(L(), -1) == LUA_TSTRING) {
                call.text = lua_tostring(L(), -1);
            }
            lua_pop(L(), 3);
            window.calls.push_back(call);
        }
        // Takes off the calls, the window and the list, so the stack is as it was before and does
        // not grow over many calls.
        lua_pop(L(), 3);
        return window;
    }

    std::unique_ptr<lua_State, decltype(&lua_close)> state;
};

std::unique_ptr<dz::ModalWindow> openWindow(int kind, dz::Screen& parent)
{
    switch (kind) {
    case 0:
        return std::make_unique<dz::ModalWindow>(parent);
    case 1:
        return std::make_unique<dz::MessagesWindow>(parent);
    case 2:
        return std::make_unique<dz::OptionsWindow>(parent);
    default:
        return nullptr;
    }
}

// Does to `window` what the helper did to the stand-in's.
void replay(dz::ModalWindow& window, const OpenedWindow& opened)
{
    // Keeps the order in which the helper made the calls, since a size or an alignment may act
    // differently before and after the text is set.
    for (const auto& call : opened.calls) {
        if (call.method == "setText") {
            window.setText(call.text);
        } else if (call.method == "setHeight") {
            window.setHeight(static_cast<float>(call.number));
        } else if (call.method == "setWidth") {
            window.setWidth(static_cast<float>(call.number));
        } else if (call.method == "setAlignment") {
            window.setAlignment(static_cast<dz::ModalWindow::Alignment>(static_cast<int>(call.number)));
        } else if (call.method == "pushMessage") {
            // The cast to a reference throws when the window is of another kind, so a helper that
            // calls a method its window lacks fails the test instead of being passed over.
            dynamic_cast<dz::MessagesWindow&>(window).pushMessage(call.text);
        } else if (call.method == "addOption") {
            dynamic_cast<dz::OptionsWindow&>(window).addOption(call.text);
        } else {
            ADD_FAILURE() << "the test does not know the window method " << call.method;
        }
    }
}

// What leaves its place in `window`, each as a line of its own.
std::vector<std::string> overflows(dz::ModalWindow& window, const sf::FloatRect& canvas)
{
    std::vector<std::string> found;
    const auto check = [&found](const sf::FloatRect& inner, const sf::FloatRect& outer, const std::string& what) {
        if (const auto inside = dz::test::isInside(inner, outer); !inside) {
            found.push_back(what + " " + inside.message());
        }
    };
    const auto box = window.getBox().getGlobalBounds();
    check(window.getBorder().getGlobalBounds(), canvas, "the box");
    // Every page a messages window shows, then closes.
    auto* options = dynamic_cast<dz::OptionsWindow*>(&window);
    auto* pager = dynamic_cast<dz::MessagesWindow*>(&window);
    for (int page = 0;; ++page) {
        check(window.getText().getGlobalBounds(), box, fmt::format("page {}", page));
        if (dz::test::lettersOf(window.getText().getString()) != dz::test::lettersOf(window.getMessage())) {
            found.push_back(fmt::format("page {} is cut", page));
        }
        if (pager != nullptr) {
            check(pager->getPageMarker().getGlobalBounds(), box, fmt::format("the page marker on page {}", page));
        }
        if (pager == nullptr ||
            pager->poll(dz::test::keyPressed(sf::Keyboard::Space)).action == dz::ScreenAction::CloseWindow) {
            break;
        }
        // A held key turns no more pages: let go before the next press.
        pager->poll(dz::test::keyReleased(sf::Keyboard::Space));
    }
    // Every option, chosen in turn.
    const std::size_t count = options != nullptr ? options->getOptions().size() : 0;
    for (std::size_t option = 0; option < count; ++option) {
        check(options->getOptions()[option]->getGlobalBounds(), box, fmt::format("option {}", option + 1));
        check(options->getSelector().getGlobalBounds(), box, fmt::format("the arrow at option {}", option + 1));
        options->poll(dz::test::keyPressed(sf::Keyboard::Down));
    }
    return found;
}

std::string shown(const HelperCall& call)
{
    if (call.helper != "messages") {
        std::string all = call.text;
        for (const auto& option : call.options) {
            all += "\n  [" + option + "]";
        }
        return all;
    }
    std::string all;
    for (const auto& page : call.pages) {
        all += (all.empty() ? "" : "\n  --\n") + page;
    }
    return all;
}

TEST(WindowTextsFit, EveryScriptTextStaysInItsWindowAtEveryCanvasSize)
{
    dz::test::HeldDisplay display;
    dz::ResourceManager resources{DZ_RESOURCE_DIR, nullptr};

    // Windows open only through the helpers this test knows: none in the
    // scene scripts themselves, and in common.lua only in those helpers.
    const auto helpers = readScript(fs::path(ScriptFolder) / HelperFile);
    for (std::size_t at = 0; at < helpers.tokens.size(); ++at) {
        if (!helpers.is(at, "createModal")) {
            continue;
        }
        std::string opener;
        for (std::size_t back = at; back-- > 3 && opener.empty();) {
            if (helpers.is(back - 3, "function") && helpers.is(back - 2, "Common") && helpers.is(back - 1, ".")) {
                opener = helpers.tokens[back].text;
            }
        }
        EXPECT_EQ(WindowHelpers.count(opener), 1u)
            << HelperFile << ":" << helpers.tokens[at].line << ": a window helper the test does not read: Common."
            << opener;
    }

    std::vector<HelperCall> calls;
    for (const auto& entry : fs::directory_iterator(ScriptFolder)) {
        const auto& file = entry.path();
        if (file.extension() != ".lua" || file.filename() == HelperFile) {
            continue;
        }
        const auto script = readScript(file);
        const auto found = helperCalls(script);
        std::set<std::size_t> sites;
        for (const auto& call : found) {
            sites.insert(call.site);
        }
        EXPECT_EQ(sites.size(), helperMentions(file)) << script.name << ": the scan missed a window helper call";
        for (std::size_t at = 0; at < script.tokens.size(); ++at) {
            EXPECT_FALSE(script.is(at, "createModal"))
                << script.name << ":" << script.tokens[at].line << " opens a window the test does not read";
        }
        calls.insert(calls.end(), found.begin(), found.end());
    }
    ASSERT_FALSE(calls.empty()) << "no window texts in " << ScriptFolder;

    std::vector<std::unique_ptr<dz::test::SizedCanvas>> canvases;
    for (const auto size : dz::test::PlayerCanvasSizes) {
        canvases.push_back(std::make_unique<dz::test::SizedCanvas>(resources, size));
    }
    Helpers common;
    for (const auto& call : calls) {
        OpenedWindow opened;
        try {
            opened = common.run(call);
        } catch (const std::exception& error) {
            ADD_FAILURE() << call.where << ": Common." << call.helper << " failed: " << error.what();
            continue;
        }
        // At every text size a player can choose; a window takes it when it opens.
        for (const auto percent : dz::test::PlayerTextSizes) {
            resources.settings = dz::test::textSizeSettings(percent);
            for (const auto& canvas : canvases) {
                auto window = openWindow(opened.kind, canvas->parent);
                ASSERT_NE(window, nullptr) << call.where << ": a window of kind " << opened.kind;
                replay(*window, opened);
                for (const auto& overflow : overflows(*window, canvas->area())) {
                    ADD_FAILURE() << call.where << " at " << dz::test::sizeName(canvas->texture.getSize()) << " and "
                                  << percent << "%: " << overflow << "\n"
                                  << shown(call);
                }
            }
        }
        resources.settings = nullptr;
    }
}

} // namespace
