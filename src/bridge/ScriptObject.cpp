#include "bridge/ScriptObject.hpp"

#include <new>

namespace dz::lua {

namespace {

// The finaliser of every script object. Scripts cannot reach it through the
// object (the methods live in a table of their own, and getmetatable answers
// a stand-in that only names the type), but the debug library still can, and
// call it with any value, any number of times. So it acts only on a userdata
// of the type it was registered for (whose metatable is its upvalue), and it
// empties the object instead of destroying it: a second run finds nothing
// left to release, and the object's methods find it gone.
int collect(lua_State* L)
{
    auto* object = static_cast<ScriptObject*>(lua_touserdata(L, 1));
    if (object == nullptr || lua_rawlen(L, 1) != sizeof(ScriptObject) || !lua_getmetatable(L, 1)) {
        return 0;
    }
    const bool ours = lua_rawequal(L, -1, lua_upvalueindex(1)) != 0;
    lua_pop(L, 1);
    if (ours) {
        *object = ScriptObject{};
    }
    return 0;
}

} // namespace

void registerObjectType(lua_State* L, const char* typeName, const luaL_Reg* methods)
{
    if (luaL_newmetatable(L, typeName) != 0) {
        // Metamethods stay in the metatable; scripts look methods up in a
        // table that holds nothing else.
        lua_newtable(L);
        lua_setfield(L, -2, "__index");
        lua_pushvalue(L, -1);
        lua_pushcclosure(L, collect, 1);
        lua_setfield(L, -2, "__gc");
        // What getmetatable gives scripts: the type's name and nothing to call.
        lua_createtable(L, 0, 1);
        lua_pushstring(L, typeName);
        lua_setfield(L, -2, "__name");
        lua_setfield(L, -2, "__metatable");
    }
    if (methods != nullptr) {
        lua_getfield(L, -1, "__index");
        luaL_setfuncs(L, methods, 0);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

void pushObject(lua_State* L, const char* typeName, ScriptObject object)
{
    // An object whose type is not registered yet would get no metatable, so
    // no finaliser, and what it holds would never be released: register the
    // type (without methods; they can still be added) first.
    registerObjectType(L, typeName, nullptr);
    void* memory = lua_newuserdatauv(L, sizeof(ScriptObject), 0);
    new (memory) ScriptObject(std::move(object));
    luaL_setmetatable(L, typeName);
}

ScriptObject* testObject(lua_State* L, int index, const char* typeName)
{
    return static_cast<ScriptObject*>(luaL_testudata(L, index, typeName));
}

} // namespace dz::lua
