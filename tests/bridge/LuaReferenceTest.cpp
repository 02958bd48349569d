#include "bridge/LuaReference.hpp"

#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include <lua.hpp>

#include "bridge/Interpreter.hpp"
#include "bridge/LuaTestSupport.hpp"

namespace {

// The registry entry `reference` as text, "-" when it holds no text.
std::string entry(lua_State* L, int reference)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
    std::string text = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "-";
    lua_pop(L, 1);
    return text;
}

// Whether the interpreter has the registry number back: a freed number keeps
// a link in the registry's free list rather than nil, but it is the next one
// handed out.
bool isFree(lua_State* L, int reference)
{
    lua_pushboolean(L, 1);
    const int next = luaL_ref(L, LUA_REGISTRYINDEX);
    luaL_unref(L, LUA_REGISTRYINDEX, next);
    return next == reference;
}

dz::lua::Reference keep(lua_State* L, const char* text)
{
    lua_pushstring(L, text);
    return dz::lua::Reference(L);
}

TEST(LuaReference, KeepsTheValueOnTopUntilReset)
{
    dz::test::LuaState L;
    lua_pushinteger(L, 7); // below the value: must stay where it is
    auto reference = keep(L, "kept");
    EXPECT_EQ(lua_gettop(L), 1);
    ASSERT_NE(reference.get(), 0);
    EXPECT_TRUE(reference);
    EXPECT_EQ(entry(L, reference.get()), "kept");

    const int number = reference.get();
    reference.reset();
    EXPECT_EQ(reference.get(), 0);
    EXPECT_FALSE(reference);
    EXPECT_NE(entry(L, number), "kept");
    EXPECT_TRUE(isFree(L, number));
    reference.reset(); // already empty: nothing happens
    EXPECT_EQ(dz::lua::Reference(nullptr).get(), 0);
}

TEST(LuaReference, IsReleasedExactlyOnceWhateverMovesIt)
{
    dz::test::LuaState L;
    auto first = keep(L, "first");
    const int number = first.get();
    {
        dz::lua::Reference moved(std::move(first));
        EXPECT_EQ(first.get(), 0);
        EXPECT_EQ(moved.get(), number);
        dz::lua::Reference assigned;
        assigned = std::move(moved);
        EXPECT_EQ(assigned.get(), number);
        EXPECT_EQ(entry(L, number), "first");
    } // `assigned` gives the entry back here, once

    // The interpreter hands the freed number out again; releasing the
    // moved-from references must not take the new value away.
    auto second = keep(L, "second");
    EXPECT_EQ(second.get(), number);
    first.reset();
    first = keep(L, "third");
    EXPECT_EQ(entry(L, second.get()), "second");

    // Assigning over a reference gives back the entry it held.
    const int third = first.get();
    first = keep(L, "fourth");
    EXPECT_NE(entry(L, third), "third");
    EXPECT_TRUE(isFree(L, third));
    EXPECT_EQ(entry(L, second.get()), "second");
}

TEST(LuaReference, ReleasesNothingOnceTheInterpreterIsClosed)
{
    auto interpreter = std::make_unique<dz::lua::Interpreter>();
    auto reference = keep(interpreter->state(), "kept");
    auto other = keep(interpreter->state(), "other");
    ASSERT_NE(reference.get(), 0);
    interpreter.reset();
    EXPECT_EQ(reference.get(), 0);
    EXPECT_FALSE(other);
    // Neither touches the closed interpreter (the sanitizer build would see it).
    reference.reset();
}

} // namespace
