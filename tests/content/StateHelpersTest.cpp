// Quest and Story of common.lua keep their state in Game.state, which a saved
// game hands back as it was saved. A state of the wrong type starts afresh,
// with a line in the log, instead of failing every script that reads it.

#include <memory>
#include <string>
#include <vector>

#include <boost/filesystem/path.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lua.hpp>

namespace {

// Runs common.lua in a bare Lua state and checks how Quest and Story treat a saved Game.state. A
// test sets the state with a chunk of Lua, reads it through an expression, and compares both the
// resulting text and the lines logged on the way. after() empties the log first, so logged() has
// to be called straight after it to see the lines of that step alone. The helpers leave the Lua
// stack empty.
const boost::filesystem::path ResourceFolder(DZ_RESOURCE_DIR);

// common.lua in a Lua state of its own, with Log writing into Logged.
class StateHelpers : public ::testing::Test {
protected:
    StateHelpers()
        : state(luaL_newstate(), &lua_close)
    {
        luaL_openlibs(L());
        lua_pushstring(L(), (ResourceFolder / "lua").string().c_str());
        lua_setglobal(L(), "ScriptFolder");
        const auto common = (ResourceFolder / "lua" / "common.lua").string();
        // These globals must exist before common.lua is loaded below. This require runs the file
        // again on each call and returns nothing, and all four log levels go to one list, so the
        // level is not recorded.
        run("function require(name) dofile(ScriptFolder .. '/' .. name) end\n"
            "Logged = {}\n"
            "local function keep(message) Logged[#Logged + 1] = message end\n"
            "Log = { info = keep, debug = keep, warn = keep, error = keep }\n"
            "Game = { state = {} }\n");
        // A script that fails to load is reported here, but the test body still runs.
        if (luaL_dofile(L(), common.c_str()) != LUA_OK) {
            ADD_FAILURE() << lua_tostring(L(), -1);
        }
        lua_settop(L(), 0);
    }

    // The text of `expression` after `chunk` has run.
    std::string after(const std::string& chunk, const std::string& expression)
    {
        // Emptied before the chunk, so lines logged by the chunk and by the expression are both
        // kept.
        run("Logged = {}; " + chunk);
        // tostring turns booleans and nil into text, for which lua_tostring would give a null
        // pointer.
        if (luaL_dostring(L(), ("return tostring(" + expression + ")").c_str()) != LUA_OK) {
            const std::string error = lua_tostring(L(), -1);
            lua_settop(L(), 0);
            return "error: " + error;
        }
        // Copied before the stack is cleared, as the characters belong to Lua.
        std::string value = lua_tostring(L(), -1);
        lua_settop(L(), 0);
        return value;
    }

    std::vector<std::string> logged()
    {
        std::vector<std::string> lines;
        lua_getglobal(L(), "Logged");
        // lua_rawgeti pushes the entry and returns its type. With two lines, index 3 pushes nil
        // and ends the loop; lua_settop then drops that nil and the table.
        for (lua_Integer index = 1; lua_rawgeti(L(), -1, index) == LUA_TSTRING; ++index) {
            lines.emplace_back(lua_tostring(L(), -1));
            lua_pop(L(), 1);
        }
        lua_settop(L(), 0);
        return lines;
    }

    void run(const std::string& chunk)
    {
        if (luaL_dostring(L(), chunk.c_str()) != LUA_OK) {
            ADD_FAILURE() << lua_tostring(L(), -1);
        }
        lua_settop(L(), 0);
    }

    lua_State* L() const { return state.get(); }

    std::unique_ptr<lua_State, decltype(&lua_close)> state;
};

TEST_F(StateHelpers, AStateOfTheWrongTypeStartsAfreshAndTheLogSaysSo)
{
    struct Case {
        const char* trace;
        const char* saved;
        const char* expression;
        const char* value;
        const char* logged;
    };
    // Only the bad field is replaced: with badgeFound = 1 and wishes = 2 the result is "false 2",
    // and a step of 'three' becomes 1 while the guest stays Africa.
    const Case cases[] = {
        {"quest a text", "Game.state.quest = 'done'", "Quest.badgeFound", "false",
            "Game.state.quest is a string, not a table; it starts afresh"},
        {"a quest flag a number", "Game.state.quest = {badgeFound = 1, wishes = 2}",
            "tostring(Quest.badgeFound) .. ' ' .. Quest.wishes", "false 2",
            "Game.state.quest.badgeFound is a number, not a boolean; it is set to false"},
        {"story a number", "Game.state.story = 5", "Story.guest().place", "Arizona",
            "Game.state.story is a number, not a table; it starts afresh"},
        {"story step a text", "Game.state.story = {step = 'three', guest = 'africa'}",
            "Story.guest().place .. ' ' .. Game.state.story.step", "Africa 1",
            "Game.state.story.step is a string, not a number; it is set to 1"},
        {"the whole state a text", "Game.state = 'lost'", "Quest.naps", "0",
            "Game.state is a string, not a table; it starts afresh"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.trace);
        // A fresh table for each case, so nothing mended in one reaches the next.
        run("Game.state = {}");
        EXPECT_EQ(after(entry.saved, entry.expression), entry.value);
        EXPECT_THAT(logged(), ::testing::ElementsAre(entry.logged));
        // Mended once: reading again logs nothing more.
        EXPECT_EQ(after("", entry.expression), entry.value);
        EXPECT_THAT(logged(), ::testing::IsEmpty());
    }
}

TEST_F(StateHelpers, AStateOfTheRightTypeIsKeptAsItWas)
{
    // The unknown field extra must survive too: true, x, 4 and Africa join to "truex4Africa".
    EXPECT_EQ(after("Game.state = {quest = {badgeFound = true, extra = 'x'}, story = {step = 4, guest = 'africa'}}",
                  "tostring(Quest.badgeFound) .. Game.state.quest.extra .. Game.state.story.step .. Story.guest().place"),
        "truex4Africa");
    EXPECT_THAT(logged(), ::testing::IsEmpty());
}

} // namespace
