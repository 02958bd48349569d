/*
 * Stores C++ ScriptObjects inside Lua userdata and tells their types apart by metatable. A type
 * must be registered before objects of it are pushed, since pushObject only looks the metatable up
 * by name. The same metatable carries the finalizer that runs the C++ destructor when Lua collects
 * the userdata.
 */
#include "scripting/ScriptObject.hpp"

#include <new>

namespace dz::lua {

namespace {

int collect(lua_State* L)
{
    // Only userdata made by pushObject carry this metamethod.
    auto* object = static_cast<ScriptObject*>(lua_touserdata(L, 1));
    if (object != nullptr) {
        object->~ScriptObject();
    }
    return 0;
}

} // namespace

void registerObjectType(lua_State* L, const char* typeName, const luaL_Reg* methods)
{
    luaL_newmetatable(L, typeName);
    lua_pushvalue(L, -1);
    // The metatable is its own __index, so methods added to it below are found directly on the
    // objects.
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, collect);
    lua_setfield(L, -2, "__gc");
    if (methods != nullptr) {
        luaL_setfuncs(L, methods, 0);
    }
    lua_pop(L, 1);
}

void pushObject(lua_State* L, const char* typeName, ScriptObject object)
{
    void* memory = lua_newuserdatauv(L, sizeof(ScriptObject), 0);
    new (memory) ScriptObject(std::move(object));
    // Set last, so that the finalizer can never meet memory in which no ScriptObject has been
    // built yet.
    luaL_setmetatable(L, typeName);
}

ScriptObject* testObject(lua_State* L, int index, const char* typeName)
{
    return static_cast<ScriptObject*>(luaL_testudata(L, index, typeName));
}

int makeReference(lua_State* L)
{
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

void releaseReference(lua_State* L, int reference)
{
    luaL_unref(L, LUA_REGISTRYINDEX, reference);
}

} // namespace dz::lua
