/*
 * Checks how C++ objects are handed to scripts and when they are let go. A type is registered
 * under a name, with methods if it has them, and an object is then pushed by address, with shared
 * ownership or as a weak reference. testObject turns the script's value back into a holder whose
 * get() gives the object, or null once it is gone. Lifetimes are followed from outside with weak
 * pointers and use counts, since release happens when Lua collects the value or closes.
 */
#include "bridge/ScriptObject.hpp"

#include <gtest/gtest.h>

#include "bridge/LuaTestSupport.hpp"

namespace {

// The 7 is what scripts read through value(), which makes it easy to tell from the -1 the methods
// return when there is no object.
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
    // A value of another type gives null instead of raising a script error, so the caller decides
    // what to do. The same holds for the plain integer pushed next.
    EXPECT_EQ(dz::lua::testObject(L, -1, "Other"), nullptr);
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
    // From here on the script's global is the only owner, so the object's survival depends on it
    // alone.
    thing.reset();
    EXPECT_FALSE(watch.expired());
    lua_pushnil(L);
    lua_setglobal(L, "held");
    // Clearing the global only makes the value unreachable. The shared pointer is let go when a
    // collection runs the finaliser, so a full one is forced.
    lua_gc(L, LUA_GCCOLLECT);
    EXPECT_TRUE(watch.expired());
}

TEST(ScriptObject, ObjectsOfATypeRegisteredLaterAreStillReleased)
{
    auto thing = std::make_shared<Thing>();
    {
        dz::test::LuaState L;
        // Pushed before the type is registered: the value needs its finaliser from the start, and
        // the later registration must not take it away.
        dz::lua::pushShared(L, "Thing", thing);
        lua_setglobal(L, "held");
        dz::lua::registerObjectType(L, "Thing", nullptr);
        // One count is the test's and one the script's. Closing the interpreter at the end of the
        // block must bring it back to 1.
        EXPECT_EQ(thing.use_count(), 2);
    }
    EXPECT_EQ(thing.use_count(), 1);
}

TEST(ScriptObject, WatchedObjectsReadAsGoneAndCanBeShared)
{
    dz::test::LuaState L;
    dz::lua::registerObjectType(L, "Thing", nullptr);
    auto thing = std::make_shared<Thing>();
    dz::lua::pushWeak(L, "Thing", thing);
    // The holder belongs to the interpreter. It stays valid because its value remains on the stack
    // until the last check.
    auto* object = dz::lua::testObject(L, -1, "Thing");
    ASSERT_NE(object, nullptr);
    // The shared pointer returned here is a temporary that ends with the statement, so the reset
    // below really destroys the object.
    EXPECT_EQ(object->share<Thing>(), thing);
    thing.reset();
    EXPECT_EQ(object->get(), nullptr);
    EXPECT_EQ(object->share<Thing>(), nullptr);
    lua_settop(L, 0);
}

TEST(ScriptObject, MethodsAreFoundThroughTheMetatable)
{
    dz::test::LuaState L;
    // The lambdas capture nothing, so they convert to the plain function pointers Lua expects, and
    // the null pair ends the list. In thing:value() the object itself arrives as argument 1.
    static const luaL_Reg methods[] = {
        {"value",
            [](lua_State* state) {
                auto* object = dz::lua::testObject(state, 1, "Thing");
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

// Runs a chunk that must succeed; fails the test with the script's message otherwise.
void run(lua_State* L, const char* chunk)
{
    if (luaL_dostring(L, chunk) != LUA_OK) {
        ADD_FAILURE() << lua_tostring(L, -1);
    }
    lua_settop(L, 0);
}

// Also tests what get() returns, so calling the method on an object that has been released gives
// -1 instead of reading through a null pointer.
const luaL_Reg ThingMethods[] = {
    {"value",
        [](lua_State* state) {
            auto* object = dz::lua::testObject(state, 1, "Thing");
            auto* thing = object != nullptr ? static_cast<Thing*>(object->get()) : nullptr;
            lua_pushinteger(state, thing != nullptr ? thing->value : -1);
            return 1;
        }},
    {nullptr, nullptr}};

// Scripts that ask for the metatable get a table that names the type but has no __gc or __index.
// Writing to it must not reach the real finaliser, which the collection at the end shows to be
// working still.
TEST(ScriptObject, ScriptsCannotReachTheFinaliser)
{
    auto thing = std::make_shared<Thing>();
    const std::weak_ptr<Thing> watch = thing;
    {
        dz::test::LuaState L;
        dz::lua::registerObjectType(L, "Thing", ThingMethods);
        dz::lua::pushShared(L, "Thing", thing);
        lua_setglobal(L, "thing");
        thing.reset();
        // What used to free the object while the script still held it.
        run(L, R"lua(
            assert(thing.__gc == nil, "the finaliser is a method")
            assert(thing.__index == nil and thing.__metatable == nil, "metamethods are methods")
            local ok, message = pcall(function() return thing:__gc() end)
            assert(not ok and message:find("attempt to call a nil value %(method '__gc'%)"), tostring(message))
            local face = getmetatable(thing)
            assert(type(face) == "table" and face.__name == "Thing", "getmetatable does not name the type")
            assert(face.__gc == nil and face.__index == nil, "getmetatable hands out metamethods")
            face.__gc = "nothing"
            assert(thing:value() == 7, "the object stopped working"))lua");
        EXPECT_FALSE(watch.expired());
        lua_pushnil(L);
        lua_setglobal(L, "thing");
        lua_gc(L, LUA_GCCOLLECT);
        EXPECT_TRUE(watch.expired()) << "collecting the object no longer releases it";
    }
}

TEST(ScriptObject, TheFinaliserReleasesOnceHoweverOftenItRuns)
{
    dz::test::LuaState L;
    dz::lua::registerObjectType(L, "Thing", ThingMethods);
    dz::lua::registerObjectType(L, "Other", nullptr);
    auto thing = std::make_shared<Thing>();
    const std::weak_ptr<Thing> watch = thing;
    dz::lua::pushShared(L, "Thing", thing);
    lua_setglobal(L, "thing");
    // The temporary pointer leaves the script as sole owner, so a finaliser that acted on the
    // wrong type would destroy this object.
    dz::lua::pushShared(L, "Other", std::make_shared<Thing>());
    lua_setglobal(L, "other");
    thing.reset();
    // The debug library still reaches the real metatable: its finaliser, run
    // by hand on the wrong values and twice on the right one, does no harm.
    run(L, R"lua(
        local finalise = debug.getmetatable(thing).__gc
        finalise(other)
        finalise(io.stdout)
        finalise("text")
        finalise()
        assert(other ~= nil and io.type(io.stdout) == "file", "the finaliser touched what is not its own")
        finalise(thing)
        finalise(thing)
        assert(thing:value() == -1, "a released object still reaches its thing"))lua");
    // No collection has been forced yet: it was the finaliser called by hand that let the object
    // go.
    EXPECT_TRUE(watch.expired());
    lua_pushnil(L);
    lua_setglobal(L, "thing");
    // Lua now runs the finaliser itself on the emptied holder, which must not release a second
    // time. A finalised value is freed only in a later cycle, hence the second collection.
    lua_gc(L, LUA_GCCOLLECT);
    lua_gc(L, LUA_GCCOLLECT);
}

} // namespace
