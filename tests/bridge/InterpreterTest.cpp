#include "bridge/Interpreter.hpp"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "scripting/LuaApiTestSupport.hpp"
#include "bridge/LuaBoundary.hpp"
#include "bridge/LuaBridge.hpp"
#include "bridge/LuaTestSupport.hpp"
#include "support/LogCapture.hpp"
#include "world/Scene.hpp"

namespace {

using namespace std::chrono_literals;
using TimePoint = std::chrono::steady_clock::time_point;

// Limits whose clock moves on by a millisecond every time it is read (and
// whenever the test moves `now` on): a script that runs forever spends a
// budget of 200 ms in 200 looks at the clock, a few milliseconds of real time.
dz::lua::Limits tickingLimits(const std::shared_ptr<TimePoint>& now)
{
    dz::lua::Limits limits;
    limits.callTime = 200ms;
    limits.clock = [now] { return *now += 1ms; };
    return limits;
}

// The game's time budget with a smaller memory cap.
dz::lua::Limits memoryLimits(std::size_t memory)
{
    dz::lua::Limits limits;
    limits.memory = memory;
    return limits;
}

// Whether one of the lines contains `text`.
bool anyHas(const std::vector<std::string>& lines, const std::string& text)
{
    for (const auto& line : lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const auto& line : lines) {
        all += line + "\n";
    }
    return all;
}

// An interpreter of the game's kind with the standard libraries, and a scene
// table "Testland" whose functions the tests define and call as callbacks.
class Sandbox {
public:
    explicit Sandbox(dz::lua::Limits limits) : interpreter(std::make_unique<dz::lua::Interpreter>(std::move(limits)))
    {
        luaL_openlibs(L());
        run("Testland = {}");
    }

    lua_State* L() const { return interpreter->state(); }

    // Runs a chunk outside any call; must succeed.
    void run(const std::string& chunk)
    {
        if (luaL_dostring(L(), chunk.c_str()) != LUA_OK) {
            ADD_FAILURE() << dz::lua::errorText(L(), -1);
        }
        lua_settop(L(), 0);
    }

    // Defines Testland[name] with `body` and calls it as a scene callback.
    std::optional<dz::LuaValues> call(const std::string& name, const std::string& body)
    {
        run("function Testland." + name + "()\n" + body + "\nend");
        return dz::CallLuaFunction(L(), name, "Testland", {});
    }

    std::unique_ptr<dz::lua::Interpreter> interpreter;
};

TEST(Interpreter, OnlyItsOwnStatesHaveLimits)
{
    dz::lua::Interpreter interpreter;
    EXPECT_EQ(dz::lua::Interpreter::of(interpreter.state()), &interpreter);
    lua_State* thread = lua_newthread(interpreter.state());
    EXPECT_EQ(dz::lua::Interpreter::of(thread), &interpreter);
    lua_pop(interpreter.state(), 1);
    dz::test::LuaState plain;
    EXPECT_EQ(dz::lua::Interpreter::of(plain), nullptr);
    EXPECT_EQ(dz::lua::Interpreter::of(nullptr), nullptr);
    // What an interpreter made without limits is bound by.
    EXPECT_EQ(dz::lua::Limits{}.callTime, 5s);
    EXPECT_EQ(dz::lua::Limits{}.memory, 256u << 20);
}

TEST(Interpreter, ACallbackThatNeverEndsIsStoppedNamingSceneAndCallback)
{
    // Ways a script can keep the engine waiting; every one is stopped, also
    // where it catches the error or runs in a coroutine (which inherits the hook).
    const std::vector<std::string> endless{
        "while true do end",
        "local function again() return again() end again()",
        "while true do pcall(function() while true do end end) end",
        "while true do pcall(error) end",
        "while true do xpcall(function() while true do end end, function(message) return message end) end",
        "coroutine.wrap(function() while true do end end)()",
        "while true do coroutine.resume(coroutine.create(function() while true do end end)) end",
        "string.gsub(string.rep('x', 10), 'x', function() while true do end end)",
        "table.sort({3, 2, 1}, function(a, b) while true do end end)",
        "local t = setmetatable({}, {__index = function() while true do end end}) return t.x",
    };
    const auto now = std::make_shared<TimePoint>();
    Sandbox sandbox(tickingLimits(now));
    for (const auto& body : endless) {
        SCOPED_TRACE(body);
        dz::test::LogCapture log("Lua");
        EXPECT_FALSE(sandbox.call("onTileUpdate", body).has_value());
        const auto errors = log.at("error");
        ASSERT_EQ(errors.size(), 1u) << joined(log.lines());
        EXPECT_EQ(errors[0].rfind("error running lua function 'onTileUpdate': ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find("scene 'Testland': callback 'onTileUpdate' took too long (stopped after 0.2 s)"),
                  std::string::npos)
            << errors[0];
        // The next call has its own budget.
        const auto answer = sandbox.call("onEnter", "for i = 1, 100000 do end return 42");
        ASSERT_TRUE(answer.has_value()) << joined(log.lines());
        ASSERT_EQ(answer->size(), 1u);
        EXPECT_EQ(dz::GetLuaValue<float>(answer->front()), 42.f);
        EXPECT_EQ(lua_gettop(sandbox.L()), 0);
    }
}

TEST(Interpreter, AScriptThatAllocatesWithoutBoundGetsAMemoryError)
{
    const std::vector<std::string> greedy{
        "local all = {} while true do all[#all + 1] = string.rep('x', 1000) .. #all end",
        "local text = 'x' while true do text = text .. text end",
        "return string.rep('x', 1 << 30)",
        "local all = {} while true do all[#all + 1] = string.rep('x', 100) .. #all end",
        "local parts = {} for i = 1, 1 << 20 do parts[i] = string.rep('x', 64) end return table.concat(parts)",
        "coroutine.wrap(function() local all = {} while true do all[#all + 1] = {} end end)()",
    };
    Sandbox sandbox(memoryLimits(32u << 20));
    for (const auto& body : greedy) {
        SCOPED_TRACE(body);
        dz::test::LogCapture log("Lua");
        EXPECT_FALSE(sandbox.call("onInit", body).has_value());
        const auto errors = log.at("error");
        ASSERT_EQ(errors.size(), 1u) << joined(log.lines());
        EXPECT_NE(errors[0].find("error running lua function 'onInit': not enough memory (scene 'Testland': "
                                 "callback 'onInit' went over the scripts' memory limit of 32 MiB)"),
                  std::string::npos)
            << errors[0];
        EXPECT_LE(sandbox.interpreter->memoryInUse(), std::size_t{32} << 20);
        // What the script held is garbage now: the scene plays on.
        EXPECT_TRUE(sandbox.call("onEnter", "local all = {} for i = 1, 1000 do all[i] = {} end return #all").has_value());
    }
}

// Answers with the length of a megabyte-long text it makes in the interpreter.
int makeLongText(lua_State* L)
{
    const std::string text(std::size_t{1} << 20, 'x');
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

TEST(Interpreter, TheEngineMeetsNoMemoryErrorWhenScriptsHaveUsedTheirShare)
{
    Sandbox sandbox(memoryLimits(32u << 20));
    lua_register(sandbox.L(), "makeLongText", dz::lua::protect<&makeLongText>);
    dz::test::LogCapture log("Lua");
    // The script keeps everything it got: the cap stays reached.
    const auto answer = sandbox.call("onInit", R"(
        hoard = {}
        pcall(function() while true do hoard = {next = hoard} end end)
        return #makeLongText())");
    ASSERT_TRUE(answer.has_value()) << "the engine's work for the script failed: " << joined(log.lines());
    EXPECT_EQ(dz::GetLuaValue<float>(answer->front()), static_cast<float>(1 << 20));
    // Outside any call the engine allocates freely: no memory error may end the game there.
    for (int index = 0; index < 1000; ++index) {
        lua_newtable(sandbox.L());
        lua_pushstring(sandbox.L(), ("an engine string " + std::to_string(index)).c_str());
        lua_setfield(sandbox.L(), -2, "name");
        lua_pop(sandbox.L(), 1);
    }
}

TEST(Interpreter, WarningsAreLoggedOnceAScriptSwitchesThemOn)
{
    dz::test::LogCapture log("Lua");
    dz::lua::Interpreter interpreter;
    luaL_openlibs(interpreter.state());
    ASSERT_EQ(luaL_dostring(interpreter.state(), "warn('not yet') warn('@on') warn('two ', 'parts') warn('@off') "
                                                 "warn('gone')"),
              LUA_OK);
    EXPECT_EQ(log.at("warning"), std::vector<std::string>{"Lua warning: two parts"});
}

// The time a window a script opened spends on screen is the player's, not
// the script's: every kind of window, answered an hour later.
class WindowTime : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.script("Testland = Testland or {}");
    }

    std::shared_ptr<TimePoint> now = std::make_shared<TimePoint>();
    // The scene's window runner: every window is answered an hour later.
    dz::test::LuaApiWorld world{tickingLimits(now), [clock = now](dz::ModalWindow&) { *clock += 1h; }};
};

TEST_F(WindowTime, DoesNotCountAgainstTheBudget)
{
    const std::vector<std::string> windows{
        "Utils.showModal(scene, 'The bridge is closed.')",
        "Utils.showYesNo(scene, 'Cross anyway?')",
        "scene:createModal(ModalType.Default):exec()",
        "local chooser = scene:createModal(ModalType.Options) chooser:addOption('Left') chooser:exec()",
    };
    for (const auto& window : windows) {
        SCOPED_TRACE(window);
        dz::test::LogCapture log("Lua");
        world.script("function Testland.onSelect()\n" + window + "\nfor i = 1, 100000 do end\nreturn true\nend");
        const auto answer = dz::CallLuaFunction(world.L, "onSelect", "Testland", {});
        EXPECT_TRUE(answer.has_value()) << joined(log.lines());
        // A script that then runs on forever is still stopped.
        world.script("function Testland.onTileUpdate()\n" + window + "\nwhile true do end\nend");
        EXPECT_FALSE(dz::CallLuaFunction(world.L, "onTileUpdate", "Testland", {}).has_value());
        EXPECT_TRUE(anyHas(log.at("error"), "callback 'onTileUpdate' took too long")) << joined(log.lines());
    }
}

TEST_F(WindowTime, TheTopLevelOfSceneScriptsAndRequiredFilesHasTheBudget)
{
    world.window.folder.write("lua/Spin.lua", "while true do end");
    world.window.folder.write("lua/Leaning.lua", "require('spin-forever.lua')\nLog.info('after require')");
    world.window.folder.write("lua/spin-forever.lua", "local turns = 0 while true do turns = turns + 1 end");
    dz::test::LogCapture log("Lua");
    EXPECT_FALSE(dz::loadSceneScript(world.L, "Spin", world.window.resources.getFilename("lua/Spin.lua")));
    EXPECT_TRUE(anyHas(log.at("error"), "scene 'Spin': the top level of its script took too long"))
        << joined(log.lines());

    EXPECT_FALSE(dz::loadSceneScript(world.L, "Leaning", world.window.resources.getFilename("lua/Leaning.lua")));
    EXPECT_TRUE(anyHas(log.at("error"), "could not load 'require' lua file"));
    EXPECT_TRUE(anyHas(log.at("error"), "required file 'spin-forever.lua' took too long")) << joined(log.lines());
    EXPECT_TRUE(anyHas(log.at("error"), "scene 'Leaning': the top level of its script took too long"))
        << joined(log.lines());
    EXPECT_EQ(lua_gettop(world.L), 0);
}

} // namespace
