/*
 * Runs Lua pattern searches so that long backtracking still meets the time budget. A search fills
 * a MatchState with prepare, then tries start positions in turn, calling restart before match.
 * match walks the pattern and hands repetitions, captures, balanced pairs and back references to
 * helpers, several of which call match again for the rest of the pattern; null tells the caller to
 * backtrack. They share the MatchState, which holds the captures and the step counter that decides
 * when the clock is read. After a match, pushCaptures or the gsub replacement code turns the
 * captures into Lua values.
 */
#include "bridge/BoundedPatterns.hpp"

#include <array>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include <lua.hpp>

#include "bridge/Interpreter.hpp"

// Lua's pattern matching, with a step count. The functions here are plain
// C: no frame holds a C++ object with a destructor and nothing throws, so
// the interpreter's errors (malformed patterns, a script error in a gsub
// replacement function, the end of the time budget) may unwind through them
// as they do through the standard library.

namespace dz::lua {

namespace {

constexpr char Escape = '%';
// Without any of these a pattern is literal text, and find can take the plain search. ']' is
// absent because it means something only after a '['.
constexpr const char* Specials = "^$*+?.([%-";
// Deeper than this the pattern is refused, as the standard matcher does.
constexpr int MaxDepth = 200;
// As many captures as the standard matcher allows.
constexpr int MaxCaptures = 32;
// Steps between two looks at the clock: cheap enough to be free, often
// enough to stop within a hair of the budget.
constexpr int StepsPerLook = 4096;
// Both markers are negative, so they cannot be mistaken for a real capture length, which is zero
// or more.
constexpr std::ptrdiff_t Unfinished = -1;
constexpr std::ptrdiff_t Position = -2;

// A capture points into the subject and copies nothing; length is a byte count or one of the two
// markers above.
struct Capture {
    const char* init;
    std::ptrdiff_t length;
};

struct MatchState {
    const char* subjectStart;
    const char* subjectEnd;
    const char* patternEnd;
    lua_State* L;
    // Nested calls of match still allowed; counts down from MaxDepth.
    int depth;
    // Captures opened so far, closed or not. Entries at this index and beyond are leftovers and
    // must not be read.
    int level;
    int stepsLeft;
    std::array<Capture, MaxCaptures> captures;
};
// gmatch keeps one in a full userdata without a finaliser.
static_assert(std::is_trivially_destructible_v<MatchState>);

// The <cctype> functions accept only unsigned char values and EOF. Where char is signed, a byte
// such as 0xE9 would reach them as a negative number.
unsigned char byte(char c)
{
    return static_cast<unsigned char>(c);
}

// One step of work; every StepsPerLook of them the clock is read, and a call
// past its budget is stopped here.
void step(MatchState& ms)
{
    if (--ms.stepsLeft > 0) {
        return;
    }
    // Refilled before the look at the clock: 4095 calls return early and the 4096th asks.
    ms.stepsLeft = StepsPerLook;
    const char* late = Interpreter::timeIsUp(ms.L);
    if (late != nullptr) {
        // luaL_error does not return, so the matching under way is abandoned here. The message
        // goes through "%s" because it may hold a script's own text, percent signs included.
        luaL_error(ms.L, "%s", late);
    }
}

// Sets what stays the same over a whole search. level and depth are left to restart, which must
// run before each attempt.
void prepare(MatchState& ms, lua_State* L, const char* subject, std::size_t subjectLength, const char* pattern,
             std::size_t patternLength)
{
    ms.L = L;
    ms.subjectStart = subject;
    ms.subjectEnd = subject + subjectLength;
    ms.patternEnd = pattern + patternLength;
    ms.stepsLeft = StepsPerLook;
}

// Forgets the captures of the previous attempt. stepsLeft is deliberately kept: if it were
// refilled here, a search of many short attempts would never count far enough to read the clock.
void restart(MatchState& ms)
{
    ms.level = 0;
    ms.depth = MaxDepth;
}

// Turns the digit of a back reference into an index: '1' gives 0, and '0' gives -1, which is
// refused. A capture that is still open is refused too, as in "(a%1)", because it has no length
// yet.
int checkCapture(MatchState& ms, int index)
{
    index -= '1';
    if (index < 0 || index >= ms.level || ms.captures[index].length == Unfinished) {
        return luaL_error(ms.L, "invalid capture index %%%d", index + 1);
    }
    return index;
}

// Searches from the newest capture down, so a ')' closes the innermost one still open. In "((a)b)"
// the second ')' finds index 1 already closed and returns 0.
int captureToClose(MatchState& ms)
{
    int level = ms.level;
    for (level--; level >= 0; level--) {
        if (ms.captures[level].length == Unfinished) {
            return level;
        }
    }
    return luaL_error(ms.L, "invalid pattern capture");
}

// Returns the place just after one single-character item, where a quantifier may stand: the '+' in
// "%a+", the '*' in "[a-z]*". Malformed items raise an error here, before matchSet or matchClass
// read them.
const char* classEnd(MatchState& ms, const char* p)
{
    switch (*p++) {
    case Escape:
        if (p == ms.patternEnd) {
            luaL_error(ms.L, "malformed pattern (ends with '%%')");
        }
        return p + 1;
    case '[':
        if (*p == '^') {
            p++;
        }
        // Look for the closing ']'; a ']' right after '[' or '[^' belongs to the set.
        do {
            if (p == ms.patternEnd) {
                luaL_error(ms.L, "malformed pattern (missing ']')");
            }
            // An escaped character is skipped whole, so the first ']' in "[%]]" does not close the
            // set. At the end of the pattern nothing is skipped, and the check above raises the
            // error on the next round.
            if (*(p++) == Escape && p < ms.patternEnd) {
                p++;
            }
        } while (*p != ']');
        return p + 1;
    default:
        return p;
    }
}

// An upper-case class letter is the complement of the lower-case one: for '7', "%d" is true and
// "%D" is false. Any character that is not a class letter stands for itself, so "%." matches a
// dot; that case returns before the complement is applied.
bool matchClass(int c, int cl)
{
    bool result = false;
    switch (std::tolower(cl)) {
    case 'a': result = std::isalpha(c) != 0; break;
    case 'c': result = std::iscntrl(c) != 0; break;
    case 'd': result = std::isdigit(c) != 0; break;
    case 'g': result = std::isgraph(c) != 0; break;
    case 'l': result = std::islower(c) != 0; break;
    case 'p': result = std::ispunct(c) != 0; break;
    case 's': result = std::isspace(c) != 0; break;
    case 'u': result = std::isupper(c) != 0; break;
    case 'w': result = std::isalnum(c) != 0; break;
    case 'x': result = std::isxdigit(c) != 0; break;
    // Old scripts' way of writing "\0".
    case 'z': result = c == 0; break;
    default: return cl == c;
    }
    return std::isupper(cl) != 0 ? !result : result;
}

// `p` at the '[' of a set whose ']' is at `last`.
bool matchSet(int c, const char* p, const char* last)
{
    bool wanted = true;
    // Leaves p on the '^', so that the increment in the loop below lands on the first member.
    if (*(p + 1) == '^') {
        wanted = false;
        p++;
    }
    while (++p < last) {
        if (*p == Escape) {
            p++;
            if (matchClass(c, byte(*p))) {
                return wanted;
            }
        } else if (*(p + 1) == '-' && p + 2 < last) {
            // p moves to the upper end of the range, which puts the lower end at p - 2. A '-'
            // right before the closing ']' fails the p + 2 < last test and is an ordinary member,
            // so "[a-]" holds 'a' and '-'.
            p += 2;
            if (byte(*(p - 2)) <= c && c <= byte(*p)) {
                return wanted;
            }
        } else if (byte(*p) == c) {
            return wanted;
        }
    }
    return !wanted;
}

// Tests one subject character against the item from p to ep, ignoring any quantifier. It fails at
// the end of the subject, which keeps the repetition loops from running past it. The end is found
// by pointer because a Lua string may contain zero bytes.
bool singleMatch(const MatchState& ms, const char* s, const char* p, const char* ep)
{
    if (s >= ms.subjectEnd) {
        return false;
    }
    const int c = byte(*s);
    switch (*p) {
    case '.': return true;
    case Escape: return matchClass(c, byte(*(p + 1)));
    case '[': return matchSet(c, p, ep - 1);
    default: return byte(*p) == c;
    }
}

// Declared early because match and the helpers below call each other.
const char* match(MatchState& ms, const char* s, const char* p);

// Here p is at the two delimiters after "%b". For "()" on "(a(b)c)d" the depth goes 1, 2, 1, 0 and
// the result points at 'd'.
const char* matchBalance(MatchState& ms, const char* s, const char* p)
{
    if (p >= ms.patternEnd - 1) {
        luaL_error(ms.L, "malformed pattern (missing arguments to '%%b')");
    }
    if (s >= ms.subjectEnd || *s != *p) {
        return nullptr;
    }
    const char open = *p;
    const char close = *(p + 1);
    int depth = 1;
    while (++s < ms.subjectEnd) {
        // This scan can cross the whole subject without calling match, so it counts its own steps.
        step(ms);
        // The closing character is tested first, so that with two equal delimiters the next
        // occurrence closes the pair instead of nesting deeper.
        if (*s == close) {
            if (--depth == 0) {
                return s + 1;
            }
        } else if (*s == open) {
            depth++;
        }
    }
    return nullptr;
}

// Greedy repetition: measures the longest run, then gives characters back until the rest of the
// pattern fits. For "a*ab" on "aaab" the run is 3, where "ab" fails; with 2 it fits and the match
// ends at offset 4.
const char* maxExpand(MatchState& ms, const char* s, const char* p, const char* ep)
{
    std::ptrdiff_t count = 0;
    while (singleMatch(ms, s + count, p, ep)) {
        step(ms);
        count++;
    }
    // Try with as many repetitions as possible, then one fewer each time.
    while (count >= 0) {
        const char* result = match(ms, s + count, ep + 1);
        if (result != nullptr) {
            return result;
        }
        count--;
    }
    return nullptr;
}

// Lazy repetition: tries the rest of the pattern first and takes one more character only when that
// fails. No step is needed here, because match counts one whenever pattern remains, and succeeds
// at once when none does.
const char* minExpand(MatchState& ms, const char* s, const char* p, const char* ep)
{
    for (;;) {
        const char* result = match(ms, s, ep + 1);
        if (result != nullptr) {
            return result;
        }
        if (!singleMatch(ms, s, p, ep)) {
            return nullptr;
        }
        s++;
    }
}

// Records a capture and matches the rest of the pattern from p. A position capture is complete
// from the start, so no later ')' looks for it.
const char* startCapture(MatchState& ms, const char* s, const char* p, std::ptrdiff_t what)
{
    const int level = ms.level;
    if (level >= MaxCaptures) {
        luaL_error(ms.L, "too many captures");
    }
    ms.captures[level].init = s;
    ms.captures[level].length = what;
    ms.level = level + 1;
    const char* result = match(ms, s, p);
    if (result == nullptr) {
        // Takes the capture back, so that the next alternative sees the captures as they were
        // before this one.
        ms.level--;
    }
    return result;
}

// Closes a capture and matches what follows. On failure it is opened again, because a repetition
// inside may retry with another length: for "(a*)ab" on "aaab" it closes with length 3, fails,
// reopens, then closes with 2.
const char* endCapture(MatchState& ms, const char* s, const char* p)
{
    const int level = captureToClose(ms);
    ms.captures[level].length = s - ms.captures[level].init;
    const char* result = match(ms, s, p);
    if (result == nullptr) {
        ms.captures[level].length = Unfinished;
    }
    return result;
}

// Matches the captured text again at s. An empty capture matches without consuming anything. A
// position capture's negative marker becomes a huge unsigned length, so it fails the size test and
// memcmp is not reached.
const char* matchCapture(MatchState& ms, const char* s, int index)
{
    const int level = checkCapture(ms, index);
    const auto length = static_cast<std::size_t>(ms.captures[level].length);
    if (static_cast<std::size_t>(ms.subjectEnd - s) >= length
        && std::memcmp(ms.captures[level].init, s, length) == 0) {
        return s + length;
    }
    return nullptr;
}

// The pattern item at `p` and what follows it, against the subject from `s`:
// the end of the match, or null.
const char* matchItem(MatchState& ms, const char* s, const char*& p, bool& more)
{
    // p changes only on the paths that also set more; match then carries on from the new p and the
    // returned s. On the other paths the result is final for the whole rest of the pattern.
    more = false;
    const char* ep = classEnd(ms, p);
    const char quantifier = ep < ms.patternEnd ? *ep : '\0';
    if (!singleMatch(ms, s, p, ep)) {
        if (quantifier == '*' || quantifier == '?' || quantifier == '-') {
            // Accepts no repetition.
            p = ep + 1;
            more = true;
            return s;
        }
        return nullptr;
    }
    switch (quantifier) {
    case '?': {
        // Tries with the character taken first. If the rest then fails, the item is skipped and s
        // stays where it was.
        const char* result = match(ms, s + 1, ep + 1);
        if (result != nullptr) {
            return result;
        }
        p = ep + 1;
        more = true;
        return s;
    }
    // The first repetition is already known to match, so maxExpand starts after it and may go down
    // to zero further ones.
    case '+': return maxExpand(ms, s + 1, p, ep);
    case '*': return maxExpand(ms, s, p, ep);
    case '-': return minExpand(ms, s, p, ep);
    default:
        // An item without a quantifier goes on in match's loop instead of a nested call, so long
        // literal text uses up no depth.
        p = ep;
        more = true;
        return s + 1;
    }
}

// Matches the whole pattern from p against the subject from s and returns the end of the match, or
// null. The loop handles items that need no backtracking; the others recurse. With MaxDepth at
// 200, the 201st nested call raises the error. Errors skip the increment at the end, which does no
// harm because restart sets depth anew.
const char* match(MatchState& ms, const char* s, const char* p)
{
    if (ms.depth-- == 0) {
        luaL_error(ms.L, "pattern too complex");
    }
    bool more = true;
    while (more && s != nullptr && p != ms.patternEnd) {
        step(ms);
        // Cleared each round because helpers such as startCapture have already matched the rest of
        // the pattern when they return. Looping again would match that rest twice.
        more = false;
        switch (*p) {
        case '(':
            if (p + 1 < ms.patternEnd && *(p + 1) == ')') {
                s = startCapture(ms, s, p + 2, Position);
            } else {
                s = startCapture(ms, s, p + 1, Unfinished);
            }
            break;
        case ')':
            s = endCapture(ms, s, p + 1);
            break;
        case '$':
            // '$' is an anchor only as the last character of the pattern; elsewhere it is an
            // ordinary character.
            if (p + 1 == ms.patternEnd) {
                s = s == ms.subjectEnd ? s : nullptr;
                break;
            }
            s = matchItem(ms, s, p, more);
            break;
        case Escape: {
            // After a lone '%' at the end, next is '\0', which leads to matchItem, where classEnd
            // raises the error.
            const char next = p + 1 < ms.patternEnd ? *(p + 1) : '\0';
            if (next == 'b') {
                s = matchBalance(ms, s, p + 2);
                if (s != nullptr) {
                    // Skips all of "%bxy", four characters.
                    p += 4;
                    more = true;
                }
            } else if (next == 'f') {
                p += 2;
                if (p >= ms.patternEnd || *p != '[') {
                    luaL_error(ms.L, "missing '[' after '%%f' in pattern");
                }
                const char* ep = classEnd(ms, p);
                // Both edges of the subject count as '\0'. "%f[%a]" therefore matches before the
                // 't' of "the" at the very start: '\0' is outside the set and 't' is in it. A
                // frontier consumes nothing, so s stays put.
                const char previous = s == ms.subjectStart ? '\0' : *(s - 1);
                const char current = s < ms.subjectEnd ? *s : '\0';
                if (!matchSet(byte(previous), p, ep - 1) && matchSet(byte(current), p, ep - 1)) {
                    p = ep;
                    more = true;
                } else {
                    s = nullptr;
                }
            } else if (std::isdigit(byte(next)) != 0) {
                s = matchCapture(ms, s, byte(next));
                if (s != nullptr) {
                    p += 2;
                    more = true;
                }
            } else {
                s = matchItem(ms, s, p, more);
            }
            break;
        }
        default:
            s = matchItem(ms, s, p, more);
            break;
        }
    }
    ms.depth++;
    return s;
}

// ---------------------------------------------------------------- captures

// Pushes capture `index` (the whole match from `s` to `e` when the pattern
// has no captures); its length, or Position for a position capture.
void pushCapture(MatchState& ms, int index, const char* s, const char* e)
{
    if (index >= ms.level) {
        // Without captures, index 0 stands for the whole match, which is why "%1" works in a gsub
        // replacement for such a pattern.
        if (index != 0) {
            luaL_error(ms.L, "invalid capture index %%%d", index + 1);
        }
        lua_pushlstring(ms.L, s, static_cast<std::size_t>(e - s));
        return;
    }
    const Capture& capture = ms.captures[index];
    // A pattern such as "(a" matches to its end with the capture still open, and is reported only
    // here.
    if (capture.length == Unfinished) {
        luaL_error(ms.L, "unfinished capture");
    } else if (capture.length == Position) {
        lua_pushinteger(ms.L, (capture.init - ms.subjectStart) + 1);
    } else {
        lua_pushlstring(ms.L, capture.init, static_cast<std::size_t>(capture.length));
    }
}

int pushCaptures(MatchState& ms, const char* s, const char* e)
{
    // A null s comes from find, which has already pushed the match's bounds and wants explicit
    // captures only. Otherwise a pattern without captures yields the whole match as one value.
    const int count = (ms.level == 0 && s != nullptr) ? 1 : ms.level;
    luaL_checkstack(ms.L, count, "too many captures");
    for (int index = 0; index < count; index++) {
        pushCapture(ms, index, s, e);
    }
    return count;
}

// ---------------------------------------------------------------- find and match

std::size_t startOffset(lua_Integer position, std::size_t length)
{
    if (position > 0) {
        return static_cast<std::size_t>(position);
    }
    if (position == 0 || position < -static_cast<lua_Integer>(length)) {
        return 1;
    }
    // The unsigned sum wraps to the right value: for length 5, position -2 gives 4. Earlier, -9
    // and 0 both gave 1. A positive position may still lie past the end, which callers check.
    return length + static_cast<std::size_t>(position) + 1;
}

bool hasSpecials(const char* pattern, std::size_t length)
{
    // strpbrk stops at a zero byte, which a pattern may contain, so the search resumes after each
    // one. In "a\0%d" the first round sees only "a" and the second starts at offset 2 and finds
    // '%'.
    std::size_t upto = 0;
    do {
        if (std::strpbrk(pattern + upto, Specials) != nullptr) {
            return true;
        }
        upto += std::strlen(pattern + upto) + 1;
    } while (upto <= length);
    return false;
}

// A plain search, counting its comparisons too (a long needle of one
// repeated letter in a long haystack of it is slow without any pattern).
const char* findPlain(MatchState& ms, const char* haystack, std::size_t haystackLength, const char* needle,
                      std::size_t needleLength)
{
    if (needleLength == 0) {
        return haystack;
    }
    if (needleLength > haystackLength) {
        return nullptr;
    }
    // The last place where the whole needle still fits; memchr and memcmp stay within the haystack
    // because of it.
    const char* last = haystack + (haystackLength - needleLength);
    const char* at = haystack;
    while (at <= last) {
        const void* found = std::memchr(at, *needle, static_cast<std::size_t>(last - at) + 1);
        if (found == nullptr) {
            return nullptr;
        }
        at = static_cast<const char*>(found);
        // One step for each 4096 bytes of needle, rounded up, so a needle of 10000 bytes costs 3
        // steps per comparison.
        for (std::size_t compared = 0; compared < needleLength; compared += StepsPerLook) {
            step(ms);
        }
        if (std::memcmp(at, needle, needleLength) == 0) {
            return at;
        }
        at++;
    }
    return nullptr;
}

int findOrMatch(lua_State* L, bool find)
{
    std::size_t subjectLength = 0;
    std::size_t patternLength = 0;
    const char* subject = luaL_checklstring(L, 1, &subjectLength);
    const char* pattern = luaL_checklstring(L, 2, &patternLength);
    const std::size_t init = startOffset(luaL_optinteger(L, 3, 1), subjectLength) - 1;
    // An offset equal to the length is allowed, since an empty match can stand at the end: for
    // "abc", position 4 is searched and position 5 fails.
    if (init > subjectLength) {
        luaL_pushfail(L);
        return 1;
    }
    MatchState ms{};
    prepare(ms, L, subject, subjectLength, pattern, patternLength);
    if (find && (lua_toboolean(L, 4) != 0 || !hasSpecials(pattern, patternLength))) {
        const char* found = findPlain(ms, subject + init, subjectLength - init, pattern, patternLength);
        if (found != nullptr) {
            lua_pushinteger(L, (found - subject) + 1);
            // Lua positions are 1-based and inclusive, so the offset just past the match is also
            // its last position: "lo" in "hello" gives 4 and 5.
            lua_pushinteger(L, static_cast<lua_Integer>(static_cast<std::size_t>(found - subject) + patternLength));
            return 2;
        }
        luaL_pushfail(L);
        return 1;
    }
    const char* start = subject + init;
    // The '^' is handled here and removed, because match would take it for an ordinary character.
    const bool anchored = *pattern == '^';
    if (anchored) {
        pattern++;
        patternLength--;
        prepare(ms, L, subject, subjectLength, pattern, patternLength);
    }
    do {
        restart(ms);
        const char* end = match(ms, start, pattern);
        if (end != nullptr) {
            if (find) {
                lua_pushinteger(L, (start - subject) + 1);
                lua_pushinteger(L, end - subject);
                return pushCaptures(ms, nullptr, nullptr) + 2;
            }
            return pushCaptures(ms, start, end);
        }
    } while (start++ < ms.subjectEnd && !anchored);
    luaL_pushfail(L);
    return 1;
}

int boundedFind(lua_State* L)
{
    return findOrMatch(L, true);
}

int boundedMatch(lua_State* L)
{
    return findOrMatch(L, false);
}

// ---------------------------------------------------------------- gmatch

struct MatchIteration {
    const char* next;
    const char* pattern;
    // Where the previous match ended, or null before the first.
    const char* lastMatch;
    MatchState ms{};
};
static_assert(std::is_trivially_destructible_v<MatchIteration>);

int nextMatch(lua_State* L)
{
    auto* iteration = static_cast<MatchIteration*>(lua_touserdata(L, lua_upvalueindex(3)));
    MatchState& ms = iteration->ms;
    // The iterator may be resumed from another coroutine than the one that made it; results and
    // errors belong to the thread running now.
    ms.L = L;
    for (const char* start = iteration->next; start <= ms.subjectEnd; start++) {
        restart(ms);
        const char* end = match(ms, start, iteration->pattern);
        // A match ending where the last one did is passed over, so an empty match cannot repeat
        // forever. "a*" on "ba" yields "" and then "a"; the empty match at the end is dropped.
        if (end != nullptr && end != iteration->lastMatch) {
            iteration->next = end;
            iteration->lastMatch = end;
            return pushCaptures(ms, start, end);
        }
    }
    return 0;
}

int boundedGmatch(lua_State* L)
{
    std::size_t subjectLength = 0;
    std::size_t patternLength = 0;
    const char* subject = luaL_checklstring(L, 1, &subjectLength);
    const char* pattern = luaL_checklstring(L, 2, &patternLength);
    std::size_t init = startOffset(luaL_optinteger(L, 3, 1), subjectLength) - 1;
    if (init > subjectLength) {
        // Puts next past the end of the subject, so the iterator's first call finds nothing and
        // ends the loop.
        init = subjectLength + 1;
    }
    // The subject and the pattern stay alive as upvalues of the iterator.
    lua_settop(L, 2);
    auto* iteration = static_cast<MatchIteration*>(lua_newuserdatauv(L, sizeof(MatchIteration), 0));
    prepare(iteration->ms, L, subject, subjectLength, pattern, patternLength);
    iteration->next = subject + init;
    // A leading '^' is not removed here, so match treats it as an ordinary character.
    iteration->pattern = pattern;
    iteration->lastMatch = nullptr;
    // Takes the three values off the stack as upvalues 1 to 3, which makes the userdata the third,
    // where nextMatch looks for it.
    lua_pushcclosure(L, nextMatch, 3);
    return 1;
}

// ---------------------------------------------------------------- gsub

void addReplacementText(MatchState& ms, luaL_Buffer& buffer, const char* s, const char* e)
{
    lua_State* L = ms.L;
    std::size_t length = 0;
    const char* text = lua_tolstring(L, 3, &length);
    const char* percent = nullptr;
    while ((percent = static_cast<const char*>(std::memchr(text, Escape, length))) != nullptr) {
        step(ms);
        luaL_addlstring(&buffer, text, static_cast<std::size_t>(percent - text));
        // After a '%' at the very end this reads the string's terminating zero, which falls
        // through to the error below.
        percent++;
        if (*percent == Escape) {
            luaL_addchar(&buffer, *percent);
        } else if (*percent == '0') {
            luaL_addlstring(&buffer, s, static_cast<std::size_t>(e - s));
        } else if (std::isdigit(byte(*percent)) != 0) {
            // Position captures are numbers; the buffer takes their text.
            pushCapture(ms, *percent - '1', s, e);
            luaL_addvalue(&buffer);
        } else {
            luaL_error(L, "invalid use of '%c' in replacement string", Escape);
        }
        // Drops the text up to and including the character after '%'. For "<%1>" the length goes
        // from 4 to 1, leaving ">".
        length -= static_cast<std::size_t>(percent + 1 - text);
        text = percent + 1;
    }
    luaL_addlstring(&buffer, text, length);
}

// Adds the replacement for the match from `s` to `e`; whether it changed
// the text.
bool addReplacement(MatchState& ms, luaL_Buffer& buffer, const char* s, const char* e, int kind)
{
    lua_State* L = ms.L;
    switch (kind) {
    case LUA_TFUNCTION: {
        lua_pushvalue(L, 3);
        const int count = pushCaptures(ms, s, e);
        lua_call(L, count, 1);
        break;
    }
    case LUA_TTABLE:
        pushCapture(ms, 0, s, e);
        lua_gettable(L, 3);
        break;
    default:
        addReplacementText(ms, buffer, s, e);
        return true;
    }
    if (lua_toboolean(L, -1) == 0) {
        // false or nil keeps the original text.
        lua_pop(L, 1);
        luaL_addlstring(&buffer, s, static_cast<std::size_t>(e - s));
        return false;
    }
    // lua_isstring accepts numbers too, and luaL_addvalue adds their text.
    if (lua_isstring(L, -1) == 0) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    luaL_addvalue(&buffer);
    return true;
}

int boundedGsub(lua_State* L)
{
    std::size_t subjectLength = 0;
    std::size_t patternLength = 0;
    const char* subject = luaL_checklstring(L, 1, &subjectLength);
    const char* pattern = luaL_checklstring(L, 2, &patternLength);
    const int kind = lua_type(L, 3);
    // By default the limit is one match per position, the end included: an empty pattern on "abc"
    // matches 4 times.
    const lua_Integer most = luaL_optinteger(L, 4, static_cast<lua_Integer>(subjectLength) + 1);
    luaL_argexpected(L, kind == LUA_TNUMBER || kind == LUA_TSTRING || kind == LUA_TFUNCTION || kind == LUA_TTABLE,
                     3, "string/function/table");
    const bool anchored = *pattern == '^';
    if (anchored) {
        pattern++;
        patternLength--;
    }
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    MatchState ms{};
    prepare(ms, L, subject, subjectLength, pattern, patternLength);
    const char* at = subject;
    const char* lastMatch = nullptr;
    lua_Integer count = 0;
    bool changed = false;
    while (count < most) {
        restart(ms);
        const char* end = match(ms, at, pattern);
        if (end != nullptr && end != lastMatch) {
            count++;
            // addReplacement stands first because || would otherwise skip the call once something
            // had changed, and the replacement would be lost.
            changed = addReplacement(ms, buffer, at, end, kind) || changed;
            at = lastMatch = end;
        } else if (at < ms.subjectEnd) {
            // No new match starts here, so one character is copied unchanged and the search moves
            // on.
            luaL_addchar(&buffer, *at++);
        } else {
            break;
        }
        if (anchored) {
            break;
        }
    }
    // When no replacement was made, the original string is returned and the buffer's contents are
    // dropped.
    if (!changed) {
        lua_pushvalue(L, 1);
    } else {
        // Adds what the loop did not reach, after an anchored attempt or once the limit was met.
        luaL_addlstring(&buffer, at, static_cast<std::size_t>(ms.subjectEnd - at));
        luaL_pushresult(&buffer);
    }
    // Counts matches, including those whose text a false or nil replacement left as it was.
    lua_pushinteger(L, count);
    return 2;
}

} // namespace

void installBoundedPatterns(lua_State* L)
{
    const luaL_Reg functions[] = {
        {"find", boundedFind},
        {"match", boundedMatch},
        {"gmatch", boundedGmatch},
        {"gsub", boundedGsub},
        {nullptr, nullptr},
    };
    lua_getglobal(L, "string");
    // Writes into the existing table, so its other functions stay and the string metatable, which
    // indexes that same table, finds the new ones.
    luaL_setfuncs(L, functions, 0);
    lua_pop(L, 1);
}

} // namespace dz::lua
