/*
 * Checks what a script can reach after openScriptLibraries has set up the game's interpreter, and
 * that a callback cannot outlast its time budget. Time comes from a fake clock that advances only
 * when it is read, so a limit is reached by work and not by waiting. Chunks started with run go
 * straight to Lua and hand back their error text, while call defines a function in Testland and
 * goes through the bridge, which logs the failure.
 */
#include "bridge/ScriptLibraries.hpp"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "bridge/Interpreter.hpp"
#include "bridge/LuaBoundary.hpp"
#include "bridge/LuaBridge.hpp"
#include "support/LogCapture.hpp"

namespace {

using namespace std::chrono_literals;
using TimePoint = std::chrono::steady_clock::time_point;

// Puts the captured log into a failure message, one entry per line; an empty log gives an empty
// string.
std::string joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const auto& line : lines) {
        all += line + "\n";
    }
    return all;
}

// An interpreter of the game's kind with what scripts may reach, and a scene
// table "Testland" whose functions the tests define and call as callbacks.
// Its clock moves on by a millisecond at every look, so a budget of 200 ms
// is 200 looks: a few milliseconds of real time.
class ScriptLibraries : public ::testing::Test {
protected:
    ScriptLibraries()
    {
        dz::lua::Limits limits;
        limits.callTime = 200ms;
        // The lambda holds its own copy of the shared pointer, so the time point lives as long as
        // the interpreter's clock needs it. It moves the time first and returns the new value: the
        // first look reads 1 ms.
        limits.clock = [now = now] { return *now += 1ms; };
        interpreter = std::make_unique<dz::lua::Interpreter>(std::move(limits));
        dz::lua::openScriptLibraries(L());
        run("Testland = {}");
    }

    lua_State* L() const { return interpreter->state(); }

    // Runs a chunk outside any call; the error, or nothing when it ran.
    std::optional<std::string> run(const std::string& chunk)
    {
        std::optional<std::string> failure;
        if (luaL_loadbufferx(L(), chunk.data(), chunk.size(), "=test", "t") != LUA_OK
            || lua_pcall(L(), 0, 0, 0) != LUA_OK) {
            // The message has to be read before the stack is cleared below, as it exists only as
            // the top value.
            failure = dz::lua::errorText(L(), -1);
        }
        lua_settop(L(), 0);
        return failure;
    }

    // Defines Testland[name] with `body` and calls it as a scene callback.
    std::optional<dz::LuaValues> call(const std::string& name, const std::string& body)
    {
        // The body stands on lines of its own with end right after it, so it may finish with a
        // return statement, which Lua accepts only as the last one in a block. Defining the same
        // name again replaces the earlier function.
        const auto defined = run("function Testland." + name + "()\n" + body + "\nend");
        EXPECT_FALSE(defined.has_value()) << defined.value_or("");
        return dz::CallLuaFunction(L(), name, "Testland", {});
    }

    std::shared_ptr<TimePoint> now = std::make_shared<TimePoint>();
    std::unique_ptr<dz::lua::Interpreter> interpreter;
};

TEST_F(ScriptLibraries, ScriptsReachTheLanguageAndNotTheMachine)
{
    // Level 2 in expect's error makes the message point at the failing check rather than at the
    // helper. Exactly four fields in os means that nothing besides the four listed functions
    // remains there. xpcall's four results are true followed by 1, 2 and 3. In the last two checks
    // the coroutine yields 1, is resumed with 41 and returns 41 + 1 = 42 through xpcall.
    const auto failure = run(R"(
        local function expect(actual, expected, what)
            if actual ~= expected then
                error(string.format("%s: expected %s, got %s", what, tostring(expected), tostring(actual)), 2)
            end
        end
        for _, name in ipairs({"io", "debug", "package", "dofile", "loadfile", "require"}) do
            expect(_G[name], nil, name)
        end
        for _, name in ipairs({"exit", "execute", "remove", "rename", "getenv", "tmpname", "setlocale"}) do
            expect(os[name], nil, "os." .. name)
        end
        for _, name in ipairs({"clock", "time", "date", "difftime"}) do
            expect(type(os[name]), "function", "os." .. name)
        end
        local count = 0
        for _ in pairs(os) do count = count + 1 end
        expect(count, 4, "fields of os")
        for _, library in ipairs({"string", "table", "math", "utf8", "coroutine"}) do
            expect(type(_G[library]), "table", library)
        end
        expect(string.format("%d-%s", 4, "x"), "4-x", "string.format")
        expect(utf8.char(233), "\u{E9}", "utf8.char")
        expect(math.floor(2.5), 2, "math.floor")
        expect(coroutine.wrap(function() coroutine.yield(7) end)(), 7, "coroutines")
        expect(os.date("!%Y", 0), "1970", "os.date")
        expect(os.difftime(os.time(), os.time() - 60) >= 60, true, "os.difftime")
        expect(type(string.gsub), "function", "string.gsub")
        expect(load(string.dump(function() end)), nil, "load of a binary chunk")
        -- xpcall's guarded handler works as ever while there is time.
        expect(select(2, xpcall(error, function(m) return "handled " .. m end, "x")), "handled x", "xpcall's handler")
        expect(select("#", xpcall(function(...) return ... end, print, 1, 2, 3)), 4, "xpcall's results")
        local resumed = coroutine.wrap(function()
            return xpcall(function() return coroutine.yield(1) + 1 end, print)
        end)
        expect(resumed(), 1, "a yield inside xpcall")
        expect(select(2, resumed(41)), 42, "a resume into xpcall"))");
    EXPECT_FALSE(failure.has_value()) << *failure;
}

TEST_F(ScriptLibraries, PrintWritesOneLineToTheScriptLog)
{
    // Script output has a logger of its own, apart from the "Lua" logger that carries the bridge's
    // errors.
    dz::test::LogCapture script("LuaScript");
    EXPECT_FALSE(run("print('hello', 42, nil, true, setmetatable({}, {__tostring = function() return 'obj' end}))"));
    EXPECT_FALSE(run("print()"));
    // Values are separated by tabs, a nil in the middle keeps its place, and __tostring is
    // respected. A print without arguments still writes a line, an empty one.
    const std::vector<std::string> expected{"hello\t42\tnil\ttrue\tobj", ""};
    EXPECT_EQ(script.at("info"), expected);
}

TEST_F(ScriptLibraries, TablesCannotGetFinalisers)
{
    const auto refused = run("setmetatable({}, {__gc = function() end})");
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(*refused, "test:1: setmetatable: scripts cannot give a table a finaliser (__gc)");
    // Any value counts: a false one replaced by a function would run.
    EXPECT_TRUE(run("setmetatable({}, {__gc = false})").has_value());
    // A metatable that gains __gc afterwards never finalises the table.
    EXPECT_FALSE(run(R"(
        Finalised = false
        local meta = {}
        setmetatable({}, meta)
        meta.__gc = function() Finalised = true end
        collectgarbage()
        collectgarbage())"));
    // The script set this to false before the two collections; a finaliser that ran would have
    // made it true.
    lua_getglobal(L(), "Finalised");
    EXPECT_FALSE(lua_toboolean(L(), -1));
    lua_settop(L(), 0);
    // Metatables without a finaliser work as ever.
    EXPECT_FALSE(run("assert(setmetatable({}, {__index = {x = 1}}).x == 1)"));
    EXPECT_FALSE(run("assert(getmetatable(setmetatable({}, {__metatable = 'locked'})) == 'locked')"));
}

// Ways a script could keep the game waiting beyond its budget. Every one
// ends with the "took too long" error and the next callback runs as usual.
TEST_F(ScriptLibraries, NoScriptEscapesTheTimeBudget)
{
    // The first five loop in error handlers, in a __close handler or after an error was caught.
    // The rest spend their time inside the string library: thirty optional a's give up to 2^30
    // ways to fail, each of the 100000 brackets is scanned to the end of the text, and the plain
    // search can compare about 2^22 times 2^16 bytes. The last one catches the error and tries
    // again, which must not buy it more time.
    const std::vector<std::string> escapes{
        "xpcall(function() while true do end end, function() while true do end end)",
        "while true do xpcall(error, function() while true do end end) end",
        "while true do xpcall(error, function(m) return xpcall(error, function() while true do end end) end) end",
        "local t = setmetatable({}, {__close = function() while true do end end}) do local c <close> = t end",
        "local ok = pcall(setmetatable, {}, {__gc = function() while true do end end}) while true do end",
        // Pattern functions that backtrack inside one C call, where no
        // instruction runs.
        "string.find(string.rep('a', 20000), '.-.-.-.-b')",
        "return ('a'):rep(20000):match('.-.-.-.-b')",
        "for _ in string.gmatch(string.rep('a', 20000), '.-.-.-b') do end",
        "string.gsub(string.rep('a', 20000), '.-.-.-b', '')",
        "string.find(string.rep('a', 30), string.rep('a?', 30) .. string.rep('a', 30) .. 'b')",
        "string.find(string.rep('(', 100000), '%b()')",
        "string.find(string.rep('a', 1 << 22), string.rep('a', 1 << 16) .. 'b', 1, true)",
        "while true do pcall(string.find, string.rep('a', 20000), '.-.-.-.-b') end",
    };
    for (const auto& body : escapes) {
        SCOPED_TRACE(body);
        // A new capture for each body, so that the count of one error below belongs to this call
        // alone.
        dz::test::LogCapture log("Lua");
        EXPECT_FALSE(call("onTileUpdate", body).has_value());
        const auto errors = log.at("error");
        ASSERT_EQ(errors.size(), 1u) << joined(log.lines());
        EXPECT_EQ(errors[0].rfind("error running lua function 'onTileUpdate': ", 0), 0u) << errors[0];
        // The 0.2 s is the 200 ms limit set in the fixture. The text is searched for rather than
        // compared from the start, because a script position may stand before it.
        EXPECT_NE(errors[0].find("scene 'Testland': callback 'onTileUpdate' took too long (stopped after 0.2 s)"),
                  std::string::npos)
            << errors[0];
        // The next callback starts with a budget of its own. It uses a string method on purpose of
        // the loop's last bodies: gsub must still work after being stopped, and it returns two
        // values, "yyy" and the count 3.
        const auto answer = call("onEnter", "return ('x'):rep(3):gsub('x', 'y')");
        ASSERT_TRUE(answer.has_value()) << joined(log.lines());
        ASSERT_EQ(answer->size(), 2u);
        EXPECT_EQ(dz::GetLuaValue<std::string>(answer->front()), "yyy");
        EXPECT_EQ(lua_gettop(L()), 0);
    }
}

} // namespace
