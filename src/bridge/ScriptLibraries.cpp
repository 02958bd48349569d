#include "bridge/ScriptLibraries.hpp"

#include <cstring>
#include <initializer_list>

#include <lua.hpp>
#include <spdlog/spdlog.h>

#include "bridge/BoundedPatterns.hpp"
#include "bridge/Interpreter.hpp"
#include "bridge/LuaBoundary.hpp"
#include "core/Logging.hpp"

namespace dz::lua {

namespace {

// The C functions below that take the standard function as an upvalue are
// plain C: they hold no C++ object and throw nothing, and the standard
// functions' errors are ordinary Lua errors. Upvalues of C functions are
// out of the scripts' reach without the debug library.

// Makes argument `mode` "t", keeping the arguments after it as given (an
// absent environment stays absent).
void pinTextMode(lua_State* L, int mode)
{
    if (lua_gettop(L) < mode) {
        lua_settop(L, mode);
    }
    lua_pushliteral(L, "t");
    lua_replace(L, mode);
}

// load(chunk [, chunkname [, mode [, env]]]): a precompiled chunk is not
// checked by the interpreter and a doctored one corrupts it.
int textOnlyLoad(lua_State* L)
{
    pinTextMode(L, 3);
    return lua_tocfunction(L, lua_upvalueindex(1))(L);
}

// setmetatable(table, metatable) without finalisers. Lua marks a table for
// finalisation only when its metatable has __gc at this moment, so a field
// added later never runs.
int setmetatableWithoutFinaliser(lua_State* L)
{
    if (lua_type(L, 2) == LUA_TTABLE) {
        // Looked up raw, as the interpreter does; any value counts (a false
        // __gc replaced by a function later would run).
        lua_pushliteral(L, "__gc");
        if (lua_rawget(L, 2) != LUA_TNIL) {
            return luaL_error(L, "setmetatable: scripts cannot give a table a finaliser (__gc)");
        }
    }
    lua_settop(L, 2);
    return lua_tocfunction(L, lua_upvalueindex(1))(L);
}

// The message handler a script gives xpcall, guarded. An error the time
// budget raises comes from the interpreter's hook, and the interpreter runs
// the handler for it with hooks still off: a handler that loops would never
// be stopped. Once the call is out of time the handler is not run at all and
// the message stays "took too long".
int guardedHandler(lua_State* L)
{
    if (Interpreter::timeIsUp(L) != nullptr) {
        lua_settop(L, 1);
        return 1;
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

// xpcall(f, msgh, ...) with the handler guarded. The standard xpcall runs in
// this function's frame, so a yield inside f resumes into its continuation.
int xpcallWithGuardedHandler(lua_State* L)
{
    luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_pushvalue(L, 2);
    lua_pushcclosure(L, guardedHandler, 1);
    lua_replace(L, 2);
    return lua_tocfunction(L, lua_upvalueindex(1))(L);
}

int logPrinted(lua_State* L)
{
    std::size_t length = 0;
    const char* line = lua_tolstring(L, -1, &length);
    log::initializeLogger("LuaScript")->info(spdlog::string_view_t(line, length));
    return 0;
}

// print(...): the values as tostring gives them, separated by tabs, as one
// line of the game's log (a player has no console to read).
int printToLog(lua_State* L)
{
    const int count = lua_gettop(L);
    luaL_Buffer line;
    luaL_buffinit(L, &line);
    for (int index = 1; index <= count; ++index) {
        if (index > 1) {
            luaL_addchar(&line, '\t');
        }
        luaL_tolstring(L, index, nullptr);
        luaL_addvalue(&line);
    }
    luaL_pushresult(&line);
    return protect<&logPrinted>(L);
}

// Replaces the global `name` by `replacement`, which gets the standard
// function as its upvalue.
void wrapGlobal(lua_State* L, const char* name, lua_CFunction replacement)
{
    lua_getglobal(L, name);
    lua_pushcclosure(L, replacement, 1);
    lua_setglobal(L, name);
}

void removeFields(lua_State* L, const char* table, std::initializer_list<const char*> names)
{
    lua_getglobal(L, table);
    for (const char* name : names) {
        lua_pushnil(L);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 1);
}

bool isOneOf(const char* name, std::initializer_list<const char*> names)
{
    for (const char* each : names) {
        if (std::strcmp(each, name) == 0) {
            return true;
        }
    }
    return false;
}

// Keeps only the fields `kept` of the global table `table`, in the table
// itself: the interpreter's record of loaded modules holds the same one.
void keepFields(lua_State* L, const char* table, std::initializer_list<const char*> kept)
{
    lua_getglobal(L, table);
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        lua_pop(L, 1);
        if (lua_type(L, -1) != LUA_TSTRING || !isOneOf(lua_tostring(L, -1), kept)) {
            // Clearing a field while traversing the table is allowed.
            lua_pushvalue(L, -1);
            lua_pushnil(L);
            lua_rawset(L, -4);
        }
    }
    lua_pop(L, 1);
}

} // namespace

void openScriptLibraries(lua_State* L)
{
    const luaL_Reg libraries[] = {
        {LUA_GNAME, luaopen_base},          {LUA_STRLIBNAME, luaopen_string}, {LUA_TABLIBNAME, luaopen_table},
        {LUA_MATHLIBNAME, luaopen_math},    {LUA_UTF8LIBNAME, luaopen_utf8},  {LUA_COLIBNAME, luaopen_coroutine},
        {LUA_OSLIBNAME, luaopen_os},
    };
    for (const auto& library : libraries) {
        luaL_requiref(L, library.name, library.func, 1);
        lua_pop(L, 1);
    }
    removeFields(L, LUA_GNAME, {"dofile", "loadfile"});
    wrapGlobal(L, "load", textOnlyLoad);
    wrapGlobal(L, "setmetatable", setmetatableWithoutFinaliser);
    wrapGlobal(L, "xpcall", xpcallWithGuardedHandler);
    lua_register(L, "print", printToLog);
    keepFields(L, LUA_OSLIBNAME, {"clock", "time", "date", "difftime"});
    installBoundedPatterns(L);
}

} // namespace dz::lua
