/*
 * Runs real scene scripts through the C++ bridge and checks the results, exceptions, log lines and
 * stack height that come back. A script is written into a temporary lua folder and loaded as a
 * scene, which puts its definitions into a table named after the scene; CallLuaFunction then looks
 * a function up by table and name, or among the globals when the table name is empty. Three
 * outcomes are kept apart: a list of results, possibly empty; an empty optional when nothing was
 * called or the script failed; and a C++ exception for a value the bridge cannot convert. Loading
 * writes to the log as well, so tests that compare whole log lists clear the capture first.
 */
#include "bridge/LuaBridge.hpp"

#include <gtest/gtest.h>
#include <lua.hpp>

#include "resources/ResourceManager.hpp"
#include "bridge/LuaBoundary.hpp"
#include "bridge/LuaRegistry.hpp"
#include "support/TempDir.hpp"
#include "bridge/LuaTestSupport.hpp"

namespace {

using dz::CallLuaFunction;
using dz::GetLuaValue;
using dz::LuaValue;
using dz::LuaValues;

// The scene loader is given an object whose getName() supplies the name of the script's table, so
// a name is enough to load a scene here.
struct FakeScene {
    std::string sceneName;
    const std::string& getName() const { return sceneName; }
};

// An interpreter set up like the game's: standard libraries, the resource
// manager in the registry and the game's require.
class LuaBridge : public ::testing::Test {
protected:
    LuaBridge()
    {
        // Has to happen before a script calls require, which finds the resource folder through
        // this registry slot and raises a script error when the slot was not filled.
        dz::lua::registerPointer(L, dz::lua::RegistrySlot::ResourceManager, &resources);
        // Replaces the standard require that LuaState opened with the other libraries, so that
        // names are resolved in the lua folder of the resource manager.
        lua_register(L, "require", dz::dz_lua_require);
    }

    // Runs before the members are destroyed, so the interpreter is still open when its stack is
    // measured.
    void TearDown() override { EXPECT_EQ(lua_gettop(L), 0) << "the stack must be empty after every test"; }

    // Gives back the full path, which the scene loader needs and which the expected log messages
    // quote. Names passed to require are looked up in the same lua folder, so a file written here
    // is found under its bare name.
    std::string writeScript(const std::string& name, const std::string& code) const
    {
        return dir.write("lua/" + name, code).string();
    }

    // One name serves twice: "city" is written to lua/city.lua and also becomes the global table
    // city. The result is the loader's own, false when the script could not be loaded or failed
    // while running.
    bool loadScene(const std::string& name, const std::string& code)
    {
        return dz::loadSceneLuaFile(FakeScene{name}, writeScript(name + ".lua", code), L);
    }

    // Runs a chunk called "test" in the global environment, for set-up and
    // checks from the script side.
    void run(const std::string& code)
    {
        // The call is tried only if the chunk compiled; either failure leaves its message on top
        // of the stack. The "=" makes Lua use the rest of the name unchanged, which is why errors
        // read "test:1:".
        const bool ran = luaL_loadbufferx(L, code.data(), code.size(), "=test", "t") == LUA_OK
                         && lua_pcall(L, 0, 0, 0) == LUA_OK;
        // The message is evaluated only when the expectation fails, so a successful run does not
        // read from an empty stack.
        EXPECT_TRUE(ran) << lua_tostring(L, -1);
        lua_settop(L, 0);
    }

    // Members are destroyed in reverse order: the interpreter closes before the resource manager
    // its registry points to, and the folder goes last.
    dz::test::TempDir dir;
    dz::ResourceManager resources{dir.path(), nullptr};
    dz::test::LuaState L;
    dz::test::LogCapture log{"Lua"};
};

// A scene need not define a callback, so a failed lookup is quiet. That sets it apart from a
// function that was found and then raised an error, which is logged.
TEST_F(LuaBridge, MissingTableOrFunctionGivesNoResultAndLogsNothing)
{
    ASSERT_TRUE(loadScene("city", "notAFunction = 3\nfunction onEnter() return true end\n"));
    // Loading the scene has already written a debug line, which would break the check for an empty
    // log at the end.
    log.clear();
    struct Case {
        const char* what;
        lua_State* state;
        const char* function;
        const char* table;
    };
    // The last row names a function that does exist in city. With an empty table name the search
    // goes to the globals, where scene definitions do not appear, so it finds nothing.
    const Case cases[] = {
        {"no interpreter", nullptr, "onEnter", "city"},
        {"empty function name", L, "", "city"},
        {"table missing", L, "onEnter", "nowhere"},
        {"function missing", L, "onExit", "city"},
        {"field is not a function", L, "notAFunction", "city"},
        {"no global function of that name", L, "onEnter", ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        EXPECT_FALSE(CallLuaFunction(each.state, each.function, each.table, {}).has_value());
        EXPECT_EQ(lua_gettop(L), 0);
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(LuaBridge, ResultsComeBackTypedAndInOrder)
{
    ASSERT_TRUE(loadScene("city", R"(
        function yes() return true end
        function nothing() end
        function half() return 2.5 end
        function whole() return 7 end
        function several() return false, 1.25, "text" end
    )"));

    const auto yes = CallLuaFunction(L, "yes", "city", {});
    ASSERT_TRUE(yes.has_value());
    ASSERT_EQ(yes->size(), 1U);
    EXPECT_TRUE(GetLuaValue<bool>(yes->front()));

    const auto nothing = CallLuaFunction(L, "nothing", "city", {});
    ASSERT_TRUE(nothing.has_value()) << "a function that returns nothing was still called";
    EXPECT_TRUE(nothing->empty());

    const auto half = CallLuaFunction(L, "half", "city", {});
    ASSERT_TRUE(half.has_value());
    ASSERT_EQ(half->size(), 1U);
    EXPECT_EQ(half->front().type, LUA_TNUMBER);
    EXPECT_FLOAT_EQ(GetLuaValue<float>(half->front()), 2.5F);
    // The inner handler checks the message and then throws again, because EXPECT_THROW has to see
    // the exception itself to check its type.
    EXPECT_THROW(
        {
            try {
                GetLuaValue<bool>(half->front());
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "Lua valid is not a boolean");
                throw;
            }
        },
        std::runtime_error);

    const auto whole = CallLuaFunction(L, "whole", "city", {});
    ASSERT_TRUE(whole.has_value());
    // The script returns the integer 7, yet it reads as a float just as 2.5 does: callers need not
    // care which kind of Lua number they were given.
    EXPECT_FLOAT_EQ(GetLuaValue<float>(whole->at(0)), 7.0F);

    const auto several = CallLuaFunction(L, "several", "city", {});
    ASSERT_TRUE(several.has_value());
    ASSERT_EQ(several->size(), 3U);
    EXPECT_FALSE(GetLuaValue<bool>(several->at(0)));
    EXPECT_FLOAT_EQ(GetLuaValue<float>(several->at(1)), 1.25F);
    EXPECT_EQ(GetLuaValue<std::string>(several->at(2)), "text");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaBridge, ArgumentsArriveInOrderWithTheirTypes)
{
    ASSERT_TRUE(loadScene("city", R"(
        function describe(flag, pointer, number, text, object)
            return tostring(flag), type(pointer), number, text, object.marker
        end
        function first(flag) return tostring(flag) end
    )"));
    lua_newtable(L);
    lua_pushstring(L, "the scene");
    lua_setfield(L, -2, "marker");
    // luaL_ref pops the table and returns the number it is stored under, so the stack is empty
    // again before the call.
    const int reference = luaL_ref(L, LUA_REGISTRYINDEX);
    int somewhere = 0;

    // Each payload must have the exact C++ type its tag expects, hence the cast to void* and the
    // double 0.5. LUA_REGISTRYINDEX is used as a tag here: its int names a registry entry, and the
    // script receives the table stored there. The text is given its length, 6 + 1 + 5 = 12,
    // because the std::string constructor would otherwise stop at the NUL itself and the bridge
    // would never see it.
    const LuaValues arguments{
        {LUA_TBOOLEAN, true},
        {LUA_TLIGHTUSERDATA, static_cast<void*>(&somewhere)},
        {LUA_TNUMBER, 0.5},
        {LUA_TSTRING, std::string("before\0after", 12)},
        {LUA_REGISTRYINDEX, reference},
    };
    const auto results = CallLuaFunction(L, "describe", "city", arguments);
    ASSERT_TRUE(results.has_value());
    ASSERT_EQ(results->size(), 5U);
    EXPECT_EQ(GetLuaValue<std::string>(results->at(0)), "true");
    EXPECT_EQ(GetLuaValue<std::string>(results->at(1)), "userdata");
    EXPECT_FLOAT_EQ(GetLuaValue<float>(results->at(2)), 0.5F);
    EXPECT_EQ(GetLuaValue<std::string>(results->at(3)), "before") << "strings end at their first NUL";
    EXPECT_EQ(GetLuaValue<std::string>(results->at(4)), "the scene");

    // A false flag has to arrive as a boolean: if it were dropped or turned into nil, tostring
    // would give "nil".
    const auto single = CallLuaFunction(L, "first", "city", LuaValues{{LUA_TBOOLEAN, false}});
    ASSERT_TRUE(single.has_value());
    EXPECT_EQ(GetLuaValue<std::string>(single->at(0)), "false");
    // The test made the registry entry and gives it back itself, after the last call that uses its
    // number.
    luaL_unref(L, LUA_REGISTRYINDEX, reference);
}

TEST_F(LuaBridge, BadArgumentsThrowWithoutCallingTheFunction)
{
    ASSERT_TRUE(loadScene("city", "function touch() called = true end\n"));
    // The valid boolean in front means that the bad argument is met after a good one. The stack
    // check then shows that whatever had been pushed by that point was removed before the
    // exception left the bridge.
    const auto expectThrows = [this](const LuaValue& argument, const std::string& message) {
        try {
            CallLuaFunction(L, "touch", "city", LuaValues{{LUA_TBOOLEAN, true}, argument});
            ADD_FAILURE() << "no exception";
        } catch (const std::exception& error) {
            EXPECT_EQ(error.what(), message);
        }
        EXPECT_EQ(lua_gettop(L), 0);
    };
    {
        SCOPED_TRACE("tag the bridge does not pass");
        expectThrows({LUA_TTABLE, 1}, "unsupported parameter type");
    }
    {
        SCOPED_TRACE("payload of the wrong type for its tag");
        // 1.5F is a float while the number tag expects a double, and boost::any does not convert
        // between them. The expected text is taken from boost itself, so its wording is not fixed
        // here.
        expectThrows({LUA_TNUMBER, 1.5F}, boost::bad_any_cast().what());
    }
    EXPECT_THROW(CallLuaFunction(L, "touch", "city", LuaValues{{LUA_TSTRING, 5}}), boost::bad_any_cast);
    EXPECT_EQ(lua_gettop(L), 0);

    // An assignment in a scene function lands in the scene's table, so city.called is where a call
    // would show; the global is checked too in case it went there.
    run("assert(city.called == nil and called == nil, 'the function ran')");
    EXPECT_TRUE(CallLuaFunction(L, "touch", "city", {}).has_value()) << "the next call works";
    // Bad arguments are reported to the C++ caller as exceptions and do not appear as errors in
    // the log.
    EXPECT_TRUE(log.at("error").empty());
}

TEST_F(LuaBridge, UnsupportedResultsThrowAfterTheStackIsCleared)
{
    ASSERT_TRUE(loadScene("city", R"(
        function giveNil() return nil end
        function giveTable() return true, {} end
        function giveFunction() return print end
        function fine() return "ok" end
    )"));
    // giveTable returns true before its table, so the conversion fails with one good value already
    // read; giveFunction fails on its first.
    for (const auto* function : {"giveTable", "giveFunction"}) {
        SCOPED_TRACE(function);
        try {
            CallLuaFunction(L, function, "city", {});
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "unsupported return type");
        }
        EXPECT_EQ(lua_gettop(L), 0);
    }
    const auto fine = CallLuaFunction(L, "fine", "city", {});
    ASSERT_TRUE(fine.has_value());
    EXPECT_EQ(GetLuaValue<std::string>(fine->at(0)), "ok");
    // A nil is a value of the script's own: it is handed over as one.
    const auto nil = CallLuaFunction(L, "giveNil", "city", {});
    ASSERT_TRUE(nil.has_value());
    // One nil result is a list of one, unlike a function without a return value, which gives an
    // empty list.
    ASSERT_EQ(nil->size(), 1u);
    EXPECT_EQ(nil->at(0).type, LUA_TNIL);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaBridge, ScriptErrorsAreLoggedAndTheNextCallWorks)
{
    ASSERT_TRUE(loadScene("city", R"(
        count = 0
        function onSelect()
            count = count + 1
            if count == 1 then error("the door is locked", 0) end
            if count == 2 then error({}) end
            return count
        end
    )"));
    // The counter is a field of the city table and survives a failed call: the first call raises a
    // string, the second a table, and the third returns 3.
    log.clear();
    EXPECT_FALSE(CallLuaFunction(L, "onSelect", "city", {}).has_value());
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_FALSE(CallLuaFunction(L, "onSelect", "city", {}).has_value());
    EXPECT_EQ(lua_gettop(L), 0);
    const auto third = CallLuaFunction(L, "onSelect", "city", {});
    ASSERT_TRUE(third.has_value());
    EXPECT_FLOAT_EQ(GetLuaValue<float>(third->at(0)), 3.0F);

    // Level 0 in the script's error call keeps the file and line out of the first message. The
    // second error object is a table without text, so its type is reported instead.
    const std::vector<std::string> expected{
        "error running lua function 'onSelect': the door is locked",
        "error running lua function 'onSelect': (error object is a table value)",
    };
    EXPECT_EQ(log.at("error"), expected);
}

TEST_F(LuaBridge, ScenesWithTheSameFunctionNameKeepTheirOwn)
{
    // Despite its name, local_to_city is assigned without the local keyword. It becomes a field of
    // city because the script's global assignments go to the scene's table.
    ASSERT_TRUE(loadScene("city", "function onEnter() return 'city' end\nlocal_to_city = 1\n"));
    ASSERT_TRUE(loadScene("bar", "function onEnter() return 'bar' end\n"));

    for (const auto* scene : {"city", "bar"}) {
        SCOPED_TRACE(scene);
        const auto result = CallLuaFunction(L, "onEnter", scene, {});
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(GetLuaValue<std::string>(result->at(0)), scene);
    }
    run("assert(onEnter == nil and local_to_city == nil, 'scene definitions leaked into the globals')");
    // Also shows that one scene's table does not read through to another's.
    run("assert(bar.local_to_city == nil and city.local_to_city == 1)");
}

TEST_F(LuaBridge, SceneScriptsReadGlobalsFromRequiredFiles)
{
    // The required file runs against the real globals, not the table of the scene that asks for
    // it. The scene's function still reads GREETING, because names missing from its table are
    // looked up in the globals.
    writeScript("greetings.lua", "GREETING = 'hello'\n");
    ASSERT_TRUE(loadScene("city", R"(
        loaded = require("greetings.lua")
        function greet() return GREETING, loaded end
    )"));
    const auto result = CallLuaFunction(L, "greet", "city", {});
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->size(), 2U);
    EXPECT_EQ(GetLuaValue<std::string>(result->at(0)), "hello");
    EXPECT_TRUE(GetLuaValue<bool>(result->at(1)));
    // The scene's own loading line was written first, so the line from require is the last one.
    EXPECT_EQ(log.at("debug").back(), "loading 'require' file '" + (dir / "lua/greetings.lua").string() + "'");
}

// Standard Lua remembers a loaded module and would leave VERSION at 1; this require runs the
// changed file, which makes it 2.
TEST_F(LuaBridge, RequireReadsTheFileAgainOnEveryCall)
{
    writeScript("counter.lua", "VERSION = 1\n");
    run("require('counter.lua')");
    writeScript("counter.lua", "VERSION = 2\n");
    run("require('counter.lua')");
    run("assert(VERSION == 2, 'the file was not read again')");
}

TEST_F(LuaBridge, RequireFailuresAreLoggedAndGiveNothing)
{
    writeScript("broken.lua", "this is not lua\n");
    writeScript("throws.lua", "error('cannot start', 0)\n");
    struct Case {
        const char* name;
        std::string because;
    };
    // Both reasons end up in the same log message: one comes from opening the file, the other is
    // the text the script raised.
    const Case cases[] = {
        {"missing.lua", "cannot open " + (dir / "lua/missing.lua").string() + ": No such file or directory"},
        {"throws.lua", "cannot start"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        log.clear();
        // The table constructor collects what require returns, so the true of a successful load
        // would make the length 1. That the chunk runs to its end also shows that these failures
        // do not raise a script error.
        run(std::string("result = { require('") + each.name + "') }; assert(#result == 0, 'require gave a value')");
        const std::vector<std::string> expected{"could not load 'require' lua file '" + (dir / "lua").string() + "/"
                                                + each.name + "' because: " + each.because};
        EXPECT_EQ(log.at("error"), expected);
    }
    log.clear();
    run("require('broken.lua')");
    ASSERT_EQ(log.at("error").size(), 1U);
    // The rest of the message is the interpreter's own wording, so only the start is compared:
    // rfind with position 0 gives 0 exactly when the text begins with the prefix.
    EXPECT_EQ(log.at("error")[0].rfind("could not load 'require' lua file '" + (dir / "lua/broken.lua").string()
                                           + "' because: ",
                                       0),
              0U);
}

TEST(LuaBridgeRequire, FilesOutsideTheResourceFolderAreRefusedNamingTheScriptLine)
{
    // The resource folder is placed one level down, so that outside.lua is a real file next to it
    // and the refusal cannot be mistaken for a missing file.
    dz::test::TempDir outer;
    outer.write("outside.lua", "OUTSIDE = true\n");
    outer.write("Resources/inside.lua", "INSIDE = true\n");
    // Names are resolved from the lua folder, so a system that walks the path needs it to exist,
    // even though it stays empty.
    boost::filesystem::create_directories(outer / "Resources/lua");
    dz::ResourceManager resources{outer / "Resources", nullptr};
    dz::test::LuaState L;
    dz::lua::registerPointer(L, dz::lua::RegistrySlot::ResourceManager, &resources);
    lua_register(L, "require", dz::dz_lua_require);
    dz::test::LogCapture log{"Lua"};

    // The first name becomes lua/../inside.lua, which is Resources/inside.lua and allowed. The
    // second becomes lua/../../outside.lua, one level above Resources.
    const std::string code = "local a = require('../inside.lua')\n"
                             "results = select('#', require('../../outside.lua'))\n";
    ASSERT_EQ(luaL_loadbufferx(L, code.data(), code.size(), "=scene", "t"), LUA_OK);
    // A name out of the folder is a script error, which ends the script.
    ASSERT_NE(lua_pcall(L, 0, 0, 0), LUA_OK);
    EXPECT_EQ(dz::lua::errorText(L, -1), "scene:2: resource name 'lua/../../outside.lua' leaves the resource folder");
    lua_settop(L, 0);
    // luaL_tolstring also turns booleans and nil into text. The text is copied into a std::string
    // before the stack is cleared, since the pointer is valid only while Lua keeps the value.
    const auto global = [&L](const char* name) {
        lua_getglobal(L, name);
        const std::string text = luaL_tolstring(L, -1, nullptr);
        lua_settop(L, 0);
        return text;
    };
    EXPECT_EQ(global("INSIDE"), "true") << "a name that only visits the parent folder is still inside";
    EXPECT_EQ(global("OUTSIDE"), "nil");
    // The assignment was never reached: the error came from the call on its right-hand side.
    EXPECT_EQ(global("results"), "nil");
    EXPECT_TRUE(log.at("error").empty());
}

TEST_F(LuaBridge, RequireArgumentErrorsEndTheCallback)
{
    // The functions stand on separate lines so that each message can be told apart by its
    // position, test:1 and test:2.
    run("function onInit() require({}) end\nfunction onEnter() require() end\n");
    log.clear();
    EXPECT_FALSE(CallLuaFunction(L, "onInit", "", {}).has_value());
    EXPECT_FALSE(CallLuaFunction(L, "onEnter", "", {}).has_value());
    const std::vector<std::string> expected{
        "error running lua function 'onInit': test:1: bad argument #1 to 'require' (string expected, got table)",
        "error running lua function 'onEnter': test:2: bad argument #1 to 'require' (string expected, got no value)",
    };
    EXPECT_EQ(log.at("error"), expected);
}

TEST(LuaBridgeWithoutResources, RequireFailsAsAScriptError)
{
    dz::test::LogCapture log{"Lua"};
    dz::test::LuaState L;
    // No resource manager is registered here, which is the one difference from the fixture's
    // set-up. Loading the chunk works; only the call to require fails.
    lua_register(L, "require", dz::dz_lua_require);
    const std::string code = "function needsHelpers() require('helpers.lua') return true end";
    ASSERT_EQ(luaL_loadbufferx(L, code.data(), code.size(), "=test", "t"), LUA_OK);
    ASSERT_EQ(lua_pcall(L, 0, 0, 0), LUA_OK);
    EXPECT_FALSE(CallLuaFunction(L, "needsHelpers", "", {}).has_value());
    EXPECT_EQ(lua_gettop(L), 0);
    const std::vector<std::string> expected{
        "error running lua function 'needsHelpers': test:1: require: the interpreter has no resource folder"};
    EXPECT_EQ(log.at("error"), expected);
}

TEST_F(LuaBridge, BrokenSceneScriptIsReportedOnceAndTheGameGoesOn)
{
    const auto file = writeScript("bar.lua", "function onEnter(\n  return 1\nend\n");
    log.clear();
    EXPECT_FALSE(dz::loadSceneLuaFile(FakeScene{"bar"}, file, L));
    EXPECT_EQ(lua_gettop(L), 0);
    const auto errors = log.at("error");
    ASSERT_EQ(errors.size(), 1U);
    const auto prefix = "could not load scene lua file '" + file + "' because: ";
    EXPECT_EQ(errors[0].rfind(prefix, 0), 0U) << errors[0];
    EXPECT_NE(errors[0].find("bar.lua:2:"), std::string::npos) << "the interpreter's message with the line";
    EXPECT_EQ(log.at("debug"), std::vector<std::string>{"loading scene lua file " + file});

    log.clear();
    // The failed scene left no table behind, so this is the quiet case of a missing table: the
    // broken script was reported at loading and is not reported again for each callback.
    EXPECT_FALSE(CallLuaFunction(L, "onEnter", "bar", {}).has_value());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(loadScene("city", "function onEnter() return true end\n")) << "other scenes still load";
}

TEST_F(LuaBridge, SceneScriptFailingWhileRunningHasNoTable)
{
    log.clear();
    // onEnter is defined before the error, yet the scene gets no table: a half-run script must not
    // leave callbacks that could be called.
    EXPECT_FALSE(loadScene("bar", "function onEnter() end\nerror('no barkeeper', 0)\n"));
    EXPECT_EQ(log.at("error"),
              std::vector<std::string>{"could not load scene lua file '" + (dir / "lua/bar.lua").string()
                                       + "' because: no barkeeper"});
    run("assert(bar == nil)");

    const auto missing = (dir / "lua/nowhere.lua").string();
    EXPECT_FALSE(dz::loadSceneLuaFile(FakeScene{"nowhere"}, missing, L));
    EXPECT_FALSE(dz::loadSceneLuaFile(FakeScene{"nowhere"}, missing, nullptr));
}

TEST_F(LuaBridge, ScriptsThatBreakTheLookupAreReportedNotFatal)
{
    ASSERT_TRUE(loadScene("city", "function onEnter() return true end\n"));
    // A number under a scene's name, and globals that refuse unknown names.
    run("bar = 5");
    // Has to come after bar is set, since __newindex refuses new globals from here on. Looking up
    // a scene's table can now raise an error, and outside a protected call that would end the
    // process, so the bridge must do its lookups inside one.
    run("setmetatable(_G, { __index = function(_, name) error('undeclared ' .. name, 0) end,"
        "                   __newindex = function(_, name) error('assignment to ' .. name, 0) end })");
    log.clear();
    EXPECT_FALSE(CallLuaFunction(L, "onEnter", "bar", {}).has_value());
    EXPECT_FALSE(CallLuaFunction(L, "onEnter", "nowhere", {}).has_value());
    EXPECT_FALSE(loadScene("house", "function onEnter() end\n"));
    EXPECT_EQ(lua_gettop(L), 0);
    const auto errors = log.at("error");
    ASSERT_EQ(errors.size(), 3U);
    // Indexing the number gives a message in the interpreter's own words, so only the bridge's
    // prefix is compared; the other two texts come from the handlers above.
    EXPECT_EQ(errors[0].rfind("error running lua function 'onEnter': ", 0), 0U) << errors[0];
    EXPECT_EQ(errors[1], "error running lua function 'onEnter': undeclared nowhere");
    EXPECT_EQ(errors[2], "could not load scene lua file '" + (dir / "lua/house.lua").string()
                             + "' because: assignment to house");
    // city already exists as a real field of the globals, so its lookup does not reach __index.
    EXPECT_TRUE(CallLuaFunction(L, "onEnter", "city", {}).has_value());
}

} // namespace
