/*
 * Checks that the Lua table Game.state can be turned into a JSON document and built again from
 * one, and that what has no place in the document is left out and named. A test fills the table
 * with a script, reads it through the fixture, and compares the document and the refusals gathered
 * in one shared list. Tests that restore a document write it into a second Lua state or over the
 * old table, then read or evaluate it there.
 */
#include "scripting/ScriptState.hpp"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lua.hpp>
#include <nlohmann/json.hpp>

#include "bridge/Interpreter.hpp"
#include "bridge/LuaTestSupport.hpp"

namespace {

using Json = nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// An interpreter with the standard libraries and an empty Game.state.
class ScriptState : public ::testing::Test {
protected:
    void SetUp() override { dz::ScriptState::install(L); }

    // A failing chunk is recorded without ending the test, so the checks after it still run. The
    // stack is emptied either way, which the stack check in write counts on.
    void run(lua_State* state, const std::string& chunk)
    {
        if (luaL_dostring(state, chunk.c_str()) != LUA_OK) {
            ADD_FAILURE() << lua_tostring(state, -1);
        }
        lua_settop(state, 0);
    }
    void run(const std::string& chunk) { run(L, chunk); }

    // The value of a Lua expression, as text.
    static std::string eval(lua_State* state, const std::string& expression)
    {
        const std::string chunk = "return tostring(" + expression + ")";
        if (luaL_dostring(state, chunk.c_str()) != LUA_OK) {
            // Copied before the stack is cleared, because the pointer from lua_tostring belongs to
            // a Lua string that may be collected once it is popped.
            const std::string message = lua_tostring(state, -1);
            lua_settop(state, 0);
            return "error: " + message;
        }
        std::string value = lua_tostring(state, -1);
        lua_settop(state, 0);
        return value;
    }

    // Refusals go into the member refused, which this helper does not empty, so a test that reads
    // again after a refusal clears it first.
    Json read(lua_State* state)
    {
        const int top = lua_gettop(state);
        auto state_ = dz::ScriptState::read(state, refused);
        EXPECT_EQ(lua_gettop(state), top) << "read left the stack changed";
        return state_;
    }
    Json read() { return read(L); }

    // Demands success and an empty stack afterwards, so it must be called with nothing left on the
    // stack.
    void write(lua_State* state, const Json& document)
    {
        std::string failure;
        EXPECT_TRUE(dz::ScriptState::write(state, document, failure)) << failure;
        EXPECT_EQ(lua_gettop(state), 0);
    }

    dz::test::LuaState L;
    std::vector<std::string> refused;
};

TEST_F(ScriptState, InstallMakesAnEmptyTable)
{
    EXPECT_EQ(eval(L, "type(Game.state) .. ' ' .. tostring(next(Game.state))"), "table nil");
    EXPECT_EQ(read(), Json::object());
    EXPECT_THAT(refused, IsEmpty());
}

TEST_F(ScriptState, PlainValuesAndNestedTablesSurviveTheRoundTrip)
{
    // The raw string leaves the backslash of \0 for Lua to read, so the chunk holds no zero byte
    // that would end it early at c_str. The name then has 5 + 1 + 8 = 14 bytes.
    run(R"(
        Game.state.yes = true
        Game.state.no = false
        Game.state.count = 42
        Game.state.most = math.maxinteger
        Game.state.least = math.mininteger
        Game.state.ratio = -0.25
        Game.state.whole = 2.0
        Game.state.name = "Dabbo\0Zarvello"
        Game.state.shop = {visits = 3, owner = {name = "Zarvello", stock = {"gem", "key"}}}
        Game.state.list = {1, 2.5, "three", {4}, {deep = true}}
        Game.state.empty = {}
    )");
    // A braced list of pairs that start with a text becomes a JSON object and other lists become
    // arrays, so {4} is an array and {{"deep", true}} an object. A bare {} would be null.
    const Json expected = {
        {"yes", true},
        {"no", false},
        {"count", 42},
        {"most", std::numeric_limits<std::int64_t>::max()},
        {"least", std::numeric_limits<std::int64_t>::min()},
        {"ratio", -0.25},
        {"whole", 2.0},
        {"name", std::string("Dabbo\0Zarvello", 14)},
        {"shop", {{"visits", 3}, {"owner", {{"name", "Zarvello"}, {"stock", {"gem", "key"}}}}}},
        {"list", {1, 2.5, "three", {4}, {{"deep", true}}}},
        {"empty", Json::object()},
    };
    const auto saved = read();
    EXPECT_THAT(refused, IsEmpty());
    EXPECT_EQ(saved, expected);
    // Integers and floats stay apart in the text, so they come back as they were.
    const auto text = saved.dump();

    dz::test::LuaState other;
    dz::ScriptState::install(other);
    write(other, Json::parse(text));
    // nlohmann holds 2 and 2.0 equal, so comparing documents cannot show that the kinds were kept.
    // The dump writes 2.0 with its point, and math.type sees the difference after the way back.
    EXPECT_EQ(eval(other, "math.type(Game.state.count) .. ' ' .. math.type(Game.state.whole)"), "integer float");
    EXPECT_EQ(eval(other, "Game.state.most == math.maxinteger and Game.state.least == math.mininteger"), "true");
    EXPECT_EQ(eval(other, "#Game.state.name .. ' ' .. Game.state.list[3] .. ' ' .. #Game.state.list"), "14 three 5");
    EXPECT_EQ(eval(other, "Game.state.shop.owner.stock[2] .. ' ' .. tostring(Game.state.list[5].deep)"), "key true");
    EXPECT_EQ(eval(other, "tostring(Game.state.no) .. ' ' .. Game.state.ratio"), "false -0.25");
    EXPECT_EQ(read(other), expected);
    EXPECT_THAT(refused, IsEmpty());
}

TEST_F(ScriptState, ValuesThatCannotBeSavedAreNamedAndTheRestIsSaved)
{
    run(R"(
        Game.state.shop = {name = "Bakery", onBuy = function() end}
        Game.state.file = io.stdout
        Game.state.task = coroutine.create(function() end)
        Game.state.list = {1, print, 3}
        Game.state.broken = 0 / 0
        Game.state.endless = -math.huge
        Game.state.kept = 1
    )");
    // A script cannot make a light userdata, so the test pushes one. Lua names its type
    // "userdata", as it does for io.stdout.
    lua_pushlightuserdata(L, &refused);
    lua_setglobal(L, "pointer");
    run("Game.state.pointer = pointer");

    // A refused value under a text key drops the key, but in a list it leaves null, so that 3
    // stays at place 3.
    EXPECT_EQ(read(), Json({{"shop", {{"name", "Bakery"}}}, {"list", {1, nullptr, 3}}, {"kept", 1}}));
    EXPECT_THAT(refused,
        UnorderedElementsAre("Game.state.shop.onBuy: a function cannot be saved",
            "Game.state.file: a userdata cannot be saved", "Game.state.task: a thread cannot be saved",
            "Game.state.list[2]: a function cannot be saved", "Game.state.pointer: a userdata cannot be saved",
            "Game.state.broken: a number that is not finite cannot be saved",
            "Game.state.endless: a number that is not finite cannot be saved"));
}

TEST_F(ScriptState, AListWithAValueLeftOutKeepsItsPlacesAcrossSaves)
{
    run("Game.state.list = {1, print, 3}");
    const auto first = read();
    EXPECT_EQ(first, Json({{"list", {1, nullptr, 3}}}));
    EXPECT_THAT(refused, ElementsAre("Game.state.list[2]: a function cannot be saved"));

    // Loaded and saved again, the game keeps the list as it was saved.
    dz::test::LuaState other;
    dz::ScriptState::install(other);
    write(other, first);
    EXPECT_EQ(eval(other, "Game.state.list[1] .. ' ' .. tostring(Game.state.list[2]) .. ' ' .. Game.state.list[3]"),
        "1 nil 3");
    refused.clear();
    // This time place 2 is a hole and not a function, so null is written again but nothing is
    // refused.
    EXPECT_EQ(read(other), first);
    EXPECT_THAT(refused, IsEmpty());
}

TEST_F(ScriptState, ATableThatHoldsItselfIsRefusedWhereItComesRound)
{
    run("Game.state.gold = 5; Game.state.me = Game.state; Game.state.box = {inner = {}}; "
        "Game.state.box.inner.back = Game.state.box");
    // Just the link that leads back to a table still being read is dropped. The table inner stays,
    // empty, because back was all it held.
    EXPECT_EQ(read(), Json({{"gold", 5}, {"box", {{"inner", Json::object()}}}}));
    EXPECT_THAT(refused, UnorderedElementsAre("Game.state.me: a table that holds itself cannot be saved",
                             "Game.state.box.inner.back: a table that holds itself cannot be saved"));
}

TEST_F(ScriptState, TablesNestedTooDeepStopAtTheDepthLimit)
{
    run("local t = Game.state; for i = 1, 40 do t.next = {level = i}; t = t.next end");
    const auto saved = read();
    std::string path = "Game.state";
    const Json* level = &saved;
    // Game.state counts as the first table, so 31 steps along next lead to the 32nd, the last one
    // kept. The step after that is the one refused.
    for (int depth = 1; depth < dz::ScriptState::MaxDepth; ++depth) {
        path += ".next";
        ASSERT_TRUE(level->contains("next")) << path;
        level = &level->at("next");
        EXPECT_EQ(level->value("level", 0), depth) << path;
    }
    EXPECT_FALSE(level->contains("next"));
    EXPECT_THAT(refused, ElementsAre(path + ".next: tables nested deeper than 32 cannot be saved"));
}

TEST_F(ScriptState, AWebOfSharedTablesIsCutOffInsteadOfGrowingWithoutEnd)
{
    // Each level holds the next one twice: 2^30 paths to the bottom.
    run("local t = Game.state; for i = 1, 30 do local n = {}; t.a = n; t.b = n; t = n end");
    // With 30 levels the depth limit of 32 is not reached, and no table holds itself, so the count
    // of values is what ends the walk.
    const auto saved = read();
    // What was read before the cut is kept.
    EXPECT_TRUE(saved.contains("a") || saved.contains("b"));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_THAT(refused[0], testing::HasSubstr("more than 100000 values cannot be saved"));
}

TEST_F(ScriptState, TablesThatAreNeitherListsNorTextKeyedAreRefused)
{
    run(R"(
        Game.state.mixed = {1, 2, name = "x"}
        -- As many keys as its length: the text key must still not get lost.
        Game.state.holed = {1, nil, 3, name = "x"}
        Game.state.zero = {[0] = "zero", "one"}
        Game.state.flags = {[true] = 1}
        Game.state.fraction = {[1.5] = 1}
        Game.state.kept = {1, 2}
    )");
    // A table with unfit keys is dropped whole: mixed does not keep its 1 and 2, nor zero its
    // "one".
    EXPECT_EQ(read(), Json({{"kept", {1, 2}}}));
    const std::string reason = ": a table with keys other than texts that is not a list cannot be saved";
    EXPECT_THAT(refused,
        UnorderedElementsAre("Game.state.mixed" + reason, "Game.state.holed" + reason, "Game.state.zero" + reason,
            "Game.state.flags" + reason, "Game.state.fraction" + reason));
}

TEST_F(ScriptState, AStateThatIsNoLongerATableIsReported)
{
    struct Case {
        const char* chunk;
        const char* refusal;
    };
    const Case cases[] = {
        {"Game.state = 5", "Game.state: it is not a table, so nothing of it is saved"},
        {"Game.state = nil", "Game.state: it is not a table, so nothing of it is saved"},
        {"Game = 'over'", "Game.state: it is not a table, so nothing of it is saved"},
        {"Game.state = {'a', 'b'}", "Game.state: a list cannot be saved; it must be a table with text keys"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.chunk);
        // The chunks damage Game itself, so each case gets a Lua state of its own. The refusal
        // list is shared, though, and has to be cleared.
        dz::test::LuaState state;
        dz::ScriptState::install(state);
        run(state, entry.chunk);
        refused.clear();
        EXPECT_EQ(read(state), Json::object());
        EXPECT_THAT(refused, ElementsAre(entry.refusal));
    }
}

TEST_F(ScriptState, ReadingRunsNoScriptCode)
{
    // The metamethods count lookups of absent keys and calls to pairs. They sit on the state, on a
    // table inside it and on the globals, so a read that did not use raw access would show.
    run(R"(
        calls = 0
        local count = {__index = function() calls = calls + 1 end, __pairs = function() calls = calls + 1 end}
        setmetatable(Game.state, count)
        Game.state.inner = setmetatable({x = 1}, count)
        setmetatable(_G, count)
    )");
    EXPECT_EQ(read(), Json({{"inner", {{"x", 1}}}}));
    EXPECT_EQ(eval(L, "rawget(_G, 'calls')"), "0");
}

TEST_F(ScriptState, WriteReplacesTheStateWholesale)
{
    run(R"(
        Game.version = "1.0"
        Game.state.old = 1
        Game.state.shop = {open = true}
        before = Game.state
    )");
    write(L, {{"new", 3}, {"shop", {{"visits", 2}}}, {"skipped", nullptr}});

    EXPECT_EQ(read(), Json({{"new", 3}, {"shop", {{"visits", 2}}}}));
    // The state is a new table, not the old one refilled, and shop is replaced rather than merged,
    // so its open is gone.
    EXPECT_EQ(eval(L, "Game.state ~= before and Game.state.old == nil and Game.state.shop.open == nil"), "true");
    // Whoever kept the old table keeps what it held, and the rest of Game stays.
    EXPECT_EQ(eval(L, "before.old .. ' ' .. Game.version"), "1 1.0");
}

TEST_F(ScriptState, WriteMakesGameWhenItIsGone)
{
    struct Case {
        const char* chunk;
        Json document;
        Json expected;
    };
    const Case cases[] = {
        {"Game = nil", {{"a", 1}}, {{"a", 1}}},
        {"Game = 7", {{"a", 1}}, {{"a", 1}}},
        // Anything but an object leaves an empty state.
        {"", Json::array({1, 2}), Json::object()},
        {"", "text", Json::object()},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.chunk);
        dz::test::LuaState state;
        dz::ScriptState::install(state);
        run(state, entry.chunk);
        // The helper demands success, so a document that is an array or a text counts as written
        // and gives an empty state.
        write(state, entry.document);
        refused.clear();
        EXPECT_EQ(read(state), entry.expected);
        EXPECT_THAT(refused, IsEmpty());
    }
}

TEST_F(ScriptState, AWriteThatRunsOutOfMemoryLeavesTheStateAsItWas)
{
    dz::lua::Limits limits;
    // This is 4,194,304 bytes, while the values below come to 100,000 times 64, or 6,400,000
    // bytes. At 64 characters they are past the length up to which Lua by default shares equal
    // strings, so they are not merged into one.
    limits.memory = std::size_t{4} << 20;
    dz::lua::Interpreter interpreter(limits);
    lua_State* state = interpreter.state();
    dz::ScriptState::install(state);
    run(state, "Game.state.kept = 'yes'");

    Json huge = Json::object();
    for (int i = 0; i < 100'000; ++i) {
        huge["key" + std::to_string(i)] = std::string(64, 'x');
    }
    std::string failure;
    {
        const dz::lua::Interpreter::Call call(state, "restoring the saved game");
        EXPECT_FALSE(dz::ScriptState::write(state, huge, failure));
    }
    EXPECT_THAT(failure, ::testing::HasSubstr("not enough memory"));
    EXPECT_EQ(lua_gettop(state), 0);
    // The old table is still in place: nothing of huge has reached Game.state, not even what was
    // copied before the memory ran out.
    EXPECT_EQ(read(state), Json({{"kept", "yes"}}));
}


TEST_F(ScriptState, ATextCutInsideACharacterIsLeftOutAloneAndNamed)
{
    // In UTF-8 é takes two bytes and € three. So sub(1, 4) keeps "Caf" and half of é, sub(1, 2)
    // keeps two of the three bytes of €, and the key is the first byte of é.
    run(R"(
        Game.state.lastWords = ("Café au lait"):sub(1, 4)
        Game.state.list = {"whole", ("€"):sub(1, 2), "whole"}
        Game.state[("é"):sub(1, 1)] = 1
        Game.state.quest = {step = 3, name = "Founders' Day"}
    )");
    // By default nlohmann's dump throws on invalid UTF-8, so one such text let through would cost
    // the whole save. In the list null keeps the place.
    EXPECT_EQ(read(), Json({{"list", {"whole", nullptr, "whole"}}, {"quest", {{"step", 3}, {"name", "Founders' Day"}}}}));
    EXPECT_THAT(refused, UnorderedElementsAre("Game.state.lastWords: not valid UTF-8, left out of the save",
                             "Game.state.list[2]: not valid UTF-8, left out of the save",
                             ::testing::HasSubstr("a key that is not valid UTF-8, left out of the save")));
}

TEST_F(ScriptState, ATableTooLargeToSaveIsLeftOutAloneAndTheRestIsKept)
{
    struct Case {
        const char* trace;
        const char* chunk;
        Json kept;
        std::string refusedPath;
    };
    // Each large table is over the limit of 100,000 values by itself. The order in which Lua walks
    // text keys is not fixed, so aaa and zzz must be kept whether they come before or after big.
    const Case cases[] = {
        {"beside the quest",
            "Game.state.quest = {step = 4}; Game.state.aaa = {}; Game.state.zzz = {};"
            "local big = {}; for i = 1, 100001 do big[i] = i end; Game.state.big = big",
            {{"quest", {{"step", 4}}}, {"aaa", Json::object()}, {"zzz", Json::object()}}, "Game.state.big"},
        {"inside the quest",
            "local log = {}; for i = 1, 150000 do log['e' .. i] = true end;"
            "Game.state.quest = {step = 4, log = log, name = 'x'}",
            {{"quest", {{"step", 4}, {"name", "x"}}}}, "Game.state.quest.log"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.trace);
        refused.clear();
        run("Game.state = {}");
        run(entry.chunk);
        EXPECT_EQ(read(), entry.kept);
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_THAT(refused[0], ::testing::StartsWith(entry.refusedPath + ": a table of more values than the save"));
    }
}
} // namespace
