/*
 * Covers the userdata objects that carry engine objects into Lua, in their three kinds of
 * ownership: a bare address, a share that keeps the object alive, and a watch that does not. Each
 * test registers its types first, since the type's metatable is what `testObject` recognises an
 * object by and where its methods are found.
 */
#include "scripting/ScriptObject.hpp"

#include <gtest/gtest.h>

#include "scripting/LuaTestSupport.hpp"

namespace {

struct Thing {
    int value = 7;
};

TEST(ScriptObject, TypesAreCheckedByTheirMetatable)
{
    dz::test::LuaState L;
    dz::lua::registerObjectType(L, "Thing", nullptr);
    dz::lua::registerObjectType(L, "Other", nullptr);
    Thing thing;
    dz::lua::pushAddress(L, "Thing", &thing);
    ASSERT_NE(dz::lua::testObject(L, -1, "Thing"), nullptr);
    EXPECT_EQ(dz::lua::testObject(L, -1, "Thing")->get(), &thing);
    EXPECT_EQ(dz::lua::testObject(L, -1, "Other"), nullptr);
    // A value that is not an object at all gives null as well, rather than a Lua error.
    lua_pushinteger(L, 3);
    EXPECT_EQ(dz::lua::testObject(L, -1, "Thing"), nullptr);
    lua_settop(L, 0);
}

TEST(ScriptObject, SharedObjectsLiveUntilTheScriptDropsThem)
{
    dz::test::LuaState L;
    dz::lua::registerObjectType(L, "Thing", nullptr);
    auto thing = std::make_shared<Thing>();
    std::weak_ptr<Thing> watch = thing;
    dz::lua::pushShared(L, "Thing", thing);
    lua_setglobal(L, "held");
    thing.reset();
    EXPECT_FALSE(watch.expired());
    lua_pushnil(L);
    lua_setglobal(L, "held");
    // Clearing the global only makes the object unreachable; its share is released when the
    // collector finalises it.
    lua_gc(L, LUA_GCCOLLECT);
    EXPECT_TRUE(watch.expired());
}

TEST(ScriptObject, WatchedObjectsReadAsGoneAndCanBeShared)
{
    dz::test::LuaState L;
    dz::lua::registerObjectType(L, "Thing", nullptr);
    auto thing = std::make_shared<Thing>();
    dz::lua::pushWeak(L, "Thing", thing);
    auto* object = dz::lua::testObject(L, -1, "Thing");
    ASSERT_NE(object, nullptr);
    // The share is a temporary that ends with this statement, so the reset below really drops the
    // last owner.
    EXPECT_EQ(object->share<Thing>(), thing);
    thing.reset();
    EXPECT_EQ(object->get(), nullptr);
    EXPECT_EQ(object->share<Thing>(), nullptr);
    lua_settop(L, 0);
}

TEST(ScriptObject, MethodsAreFoundThroughTheMetatable)
{
    dz::test::LuaState L;
    static const luaL_Reg methods[] = {
        {"value",
            [](lua_State* state) {
                auto* object = dz::lua::testObject(state, 1, "Thing");
                // The -1 marks a wrong `self`, so getting 7 proves both the method lookup and the
                // type check.
                lua_pushinteger(state, object != nullptr ? static_cast<Thing*>(object->get())->value : -1);
                return 1;
            }},
        {nullptr, nullptr}};
    dz::lua::registerObjectType(L, "Thing", methods);
    Thing thing;
    dz::lua::pushAddress(L, "Thing", &thing);
    lua_setglobal(L, "thing");
    ASSERT_EQ(luaL_dostring(L, "return thing:value()"), LUA_OK);
    EXPECT_EQ(lua_tointeger(L, -1), 7);
    lua_settop(L, 0);
}

} // namespace
