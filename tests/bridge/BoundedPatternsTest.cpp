/*
 * Checks that the bounded string-search functions cannot be told apart from Lua's own by results
 * or error messages. The fixture keeps the standard functions in a global Lua table, installs the
 * bounded ones in `string`, and defines Lua helpers that call both and compare the outcomes as
 * text. A test hands a chunk of cases to the fixture, and a difference raises a Lua error, which
 * becomes a test failure.
 */
#include "bridge/BoundedPatterns.hpp"

#include <string>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "bridge/LuaBoundary.hpp"
#include "bridge/LuaTestSupport.hpp"

namespace {

// The bounded functions next to the standard ones in one interpreter: every
// case runs through both, and results and error messages must be the same.
class BoundedPatterns : public ::testing::Test {
protected:
    BoundedPatterns()
    {
        luaL_openlibs(L);
        // The originals have to be saved before the install replaces the entries in `string`;
        // saved afterwards, both sides of a comparison would be the same function.
        run("standard = {find = string.find, match = string.match, gmatch = string.gmatch, gsub = string.gsub}");
        dz::lua::installBoundedPatterns(L);
        // `describe` records the number of results, so a trailing nil counts, and uses `math.type`
        // to tell integer from float: finding "o" in "hello world" gives "true | 2 | integer=5 |
        // integer=5". Function values become a bare word because their addresses differ. For
        // `gmatch` equal iterators prove nothing, so `compare` runs both to the end inside
        // `pcall`, which also catches errors raised while matching.
        run(R"lua(
            -- The results as text; argument errors name the function as
            -- the interpreter finds it, which differs between the two.
            function describe(ok, ...)
                local parts = {tostring(ok), tostring(select("#", ...))}
                for i = 1, select("#", ...) do
                    local value = select(i, ...)
                    if type(value) == "function" then
                        parts[#parts + 1] = "function"
                    else
                        parts[#parts + 1] = (math.type(value) or type(value)) .. "=" .. tostring(value)
                    end
                end
                return (standard.gsub(table.concat(parts, " | "), "to '[^']*'", "to '?'"))
            end
            function collect(iterator)
                local seen = {}
                for a, b, c in iterator do seen[#seen + 1] = tostring(a) .. "," .. tostring(b) .. "," .. tostring(c) end
                return table.concat(seen, ";")
            end
            function compare(name, ...)
                local theirs = describe(pcall(standard[name], ...))
                local ours = describe(pcall(string[name], ...))
                if name == "gmatch" and theirs:sub(1, 4) == "true" then
                    theirs = describe(pcall(collect, standard.gmatch(...)))
                    ours = describe(pcall(collect, string.gmatch(...)))
                end
                if theirs ~= ours then
                    error(string.format("string.%s(%s): standard %s, bounded %s", name,
                                        table.concat({...}, ", "), theirs, ours), 0)
                end
            end)lua");
    }

    // A failing chunk is reported without ending the test, but the chunk itself stops at its first
    // error, so cases after a mismatch do not run.
    void run(const std::string& chunk)
    {
        if (luaL_dostring(L, chunk.c_str()) != LUA_OK) {
            ADD_FAILURE() << dz::lua::errorText(L, -1);
        }
        // Drops the error message or any values the chunk returned, so the next chunk starts with
        // an empty stack.
        lua_settop(L, 0);
    }

    dz::test::LuaState L;
};

// Start positions cover both ends: -3 in the 11-character "hello world" means position 9, past
// both "o"s, so there is no match. Malformed patterns are included for their error messages, and
// 33 captures go one over Lua's default limit of 32. The raw string needs its `lua` delimiter
// because patterns such as "()ll()" contain the sequence that would end a plain one.
TEST_F(BoundedPatterns, BehaveAsTheStandardFunctions)
{
    // Subject, pattern, and the further arguments each function takes.
    run(R"lua(
        local cases = {
            {"hello world", "o"}, {"hello world", "o", 6}, {"hello world", "o", -3}, {"hello world", "o", 100},
            {"hello world", "o", -100}, {"hello world", "l+"}, {"hello world", "(h)(e)(l)"}, {"hello", "()ll()"},
            {"hello", ""}, {"", ""}, {"", "a*"}, {"abc", "^b"}, {"abc", "^a"}, {"abc", "c$"}, {"a$c", "$c"},
            {"x = 10, y = 20", "(%w+)%s*=%s*(%d+)"}, {"THE (quick) fox", "%((%a+)%)"}, {"f(a(b)c)d", "%b()"},
            {"THE (quick) fox", "%f[%a]%a+"}, {"hello", "%f[%l]"}, {"aaa", "a-b"}, {"aaab", "a-b"},
            {"aaab", "a*?"}, {"key=val", "(%w+)=(%w*)"}, {"abcabc", "(abc)%1"}, {"a.b", "%."}, {"a.b", ".", 1, true},
            {"a+b", "+", 1, true}, {"a]b", "[]]"}, {"a^b", "[%^]"}, {"a-b", "[a-]"}, {"z9", "[^%d]"},
            {"Az", "[A-Z]+"}, {"\0a\0", "%z?a"}, {"a\0b", "\0", 1, true}, {"tab\there", "%c"}, {"x1_y", "[%w_]+"},
            {"  trim  ", "^%s*(.-)%s*$"}, {"hello", "(l)(l)"}, {"hello", "[a-"}, {"hello", "%"}, {"hello", "(()"},
            {"hello", "%b"}, {"hello", "%f"}, {"hello", "%1"}, {"hello", "(h)%2"}, {"hello", ")"},
            {"hello", "%g+"}, {"HeLLo", "%u%l"}, {"a,b,,c", "([^,]*)"}, {"12.5e3", "%x+"}, {"!?", "%p+"},
            {string.rep("a", 40), string.rep("(a)", 33)}, {"café", "[\128-\255]+"}, {"abc", "b", 2}, {"abc", "b", 3},
        }
        for _, case in ipairs(cases) do
            for _, name in ipairs({"find", "match", "gmatch"}) do
                compare(name, table.unpack(case))
            end
        end
        local replacements = {
            {"hello world", "o", "0"}, {"hello world", "(o)", "[%1]"}, {"hello world", "o", "%0%0"},
            {"hello", "l", "%%"}, {"hello", "l", "%2"}, {"hello", "l", "%"}, {"hello", "l", "%x"},
            {"hello", "()l", "%1"}, {"hello world", "%w+", "<%0>", 1}, {"hello world", "", "-"},
            {"abc", "^a", "A"}, {"abc", "^b", "B"}, {"hello", "l", {l = "L"}}, {"hello", "(h)(e)", {h = 1}},
            {"hello", "l", {}}, {"hello", "l", {l = true}}, {"hello", "(l)", string.upper}, {"hello", "l", 7},
            {"hello", "l", function() return false end}, {"hello", "l", function() return {} end},
            {"hello", "l", true}, {"hello", "(l)(l)", function(a, b) return b .. a end}, {"abc", "%w", "%1%1", 2},
            {"abc", "x*", "-"}, {"abc", "b*", "-"}, {"a b", "%s", "\0"},
        }
        for _, case in ipairs(replacements) do
            compare("gsub", table.unpack(case))
        end
        compare("find", {}, "x")
        compare("gsub", "x", "x")
        compare("match", "x", nil))lua");
}

// Also guards the comparisons above: had the install left `string.find` alone, they would pass by
// comparing it with itself.
TEST_F(BoundedPatterns, StringMethodsUseThem)
{
    run(R"(
        assert(("x"):find("x") and string.find ~= standard.find)
        local meta = getmetatable("").__index
        assert(meta.find == string.find and meta.gsub == string.gsub and meta.match == string.match
               and meta.gmatch == string.gmatch))");
}

} // namespace
