/*
 * Checks what a script sees when a C++ function it calls throws. Each small body below throws a
 * different kind of exception or returns normally, and the fixture registers it, wrapped in
 * protect, as a global of a fresh interpreter. A test passes a call to errorOf, which runs it
 * under the script's own pcall and hands back the caught message for an exact comparison. A shared
 * counter of destroyed objects shows that the C++ stack was unwound on the way.
 */
#include "bridge/LuaBoundary.hpp"

#include <gtest/gtest.h>

#include "bridge/LuaBridge.hpp"
#include "bridge/LuaTestSupport.hpp"

namespace {

using dz::lua::ArgumentError;
using dz::lua::protect;

// Lives outside the fixture because the bodies are plain functions that cannot reach it. It
// carries over between tests, so the fixture's constructor sets it back to zero.
int destroyed = 0;

struct Witness {
    ~Witness() { ++destroyed; }
};

int throwsEngineError(lua_State*)
{
    const Witness witness;
    throw std::out_of_range("sound 'horn.wav' was never cached");
}

int throwsTypeError(lua_State*)
{
    const Witness witness;
    throw ArgumentError::type(2, "Item");
}

int throwsArgumentMessage(lua_State*)
{
    throw ArgumentError::message(1, "no such state 'flying'");
}

int throwsSomethingOdd(lua_State*)
{
    throw 42;
}

int throwsLongMessage(lua_State*)
{
    // At 2000 characters this is far longer than the 511 that the test expects to survive.
    throw std::runtime_error(std::string(2000, 'x'));
}

int echoesText(lua_State* L)
{
    const auto text = dz::lua::stringArgument(L, 1);
    lua_pushstring(L, (text + "!").c_str());
    return 1;
}

class LuaBoundary : public ::testing::Test {
protected:
    LuaBoundary()
    {
        destroyed = 0;
        lua_register(L, "engineError", protect<&throwsEngineError>);
        lua_register(L, "typeError", protect<&throwsTypeError>);
        lua_register(L, "argumentMessage", protect<&throwsArgumentMessage>);
        lua_register(L, "oddError", protect<&throwsSomethingOdd>);
        lua_register(L, "longError", protect<&throwsLongMessage>);
        lua_register(L, "echo", protect<&echoesText>);
    }

    // Runs `code` as the chunk "test", leaving its results on the stack.
    void run(const std::string& code)
    {
        // The leading '=' makes Lua use "test" as it stands in messages, which gives prefixes such
        // as "test:1:". Mode "t" accepts source text only.
        ASSERT_EQ(luaL_loadbufferx(L, code.data(), code.size(), "=test", "t"), LUA_OK);
        ASSERT_EQ(lua_pcall(L, 0, LUA_MULTRET, 0), LUA_OK) << lua_tostring(L, -1);
    }

    // The message of the error `call` raises, caught by a script.
    std::string errorOf(const std::string& call)
    {
        run("local ok, message = pcall(function() " + call + " end) assert(not ok) return message");
        // The text is copied before the stack is cleared, because the pointer from lua_tostring is
        // only good while Lua still holds the string.
        std::string message = lua_gettop(L) == 1 ? lua_tostring(L, -1) : "";
        lua_settop(L, 0);
        return message;
    }

    dz::test::LuaState L;
};

TEST_F(LuaBoundary, EngineErrorsBecomeScriptErrorsWithTheirMessage)
{
    // Like the interpreter's own functions, the message starts with the
    // place in the script that made the call.
    EXPECT_EQ(errorOf("engineError()"), "test:1: sound 'horn.wav' was never cached");
    EXPECT_EQ(destroyed, 1) << "the body's objects are destroyed before the error is raised";
    EXPECT_EQ(errorOf("oddError()"), "test:1: unknown engine error");
    // The limit applies to the exception's text alone: 511 characters remain after the "test:1: "
    // prefix.
    EXPECT_EQ(errorOf("longError()"), "test:1: " + std::string(511, 'x')) << "long messages are cut, not overrun";
}

TEST_F(LuaBoundary, ArgumentErrorsUseTheInterpretersWording)
{
    struct Case {
        const char* call;
        const char* message;
    };
    const Case cases[] = {
        {"typeError(1, {})", "test:1: bad argument #2 to 'typeError' (Item expected, got table)"},
        {"typeError(1)", "test:1: bad argument #2 to 'typeError' (Item expected, got no value)"},
        {"argumentMessage('x')", "test:1: bad argument #1 to 'argumentMessage' (no such state 'flying')"},
        {"echo(nil)", "test:1: bad argument #1 to 'echo' (string expected, got nil)"},
        {"echo(true)", "test:1: bad argument #1 to 'echo' (string expected, got boolean)"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.call);
        EXPECT_EQ(errorOf(each.call), each.message);
    }
    // Only the two typeError rows create a Witness; the other bodies have none to destroy.
    EXPECT_EQ(destroyed, 2);
}

TEST_F(LuaBoundary, BodiesThatSucceedReturnTheirResults)
{
    run("return echo('hi'), echo(12)");
    ASSERT_EQ(lua_gettop(L), 2);
    EXPECT_STREQ(lua_tostring(L, 1), "hi!");
    EXPECT_STREQ(lua_tostring(L, 2), "12!") << "numbers are taken as their text";
    lua_settop(L, 0);
}

TEST_F(LuaBoundary, ErrorsInsideACallbackAreLoggedByTheBridge)
{
    dz::test::LogCapture log{"Lua"};
    // The failing call is on the chunk's second line, hence "test:2:" in the logged message.
    run("function onSelect()\n engineError()\n return true\nend");
    EXPECT_FALSE(dz::CallLuaFunction(L, "onSelect", "", {}).has_value());
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_EQ(log.at("error"),
              std::vector<std::string>{"error running lua function 'onSelect': test:2: sound 'horn.wav' was never cached"});
}

} // namespace
