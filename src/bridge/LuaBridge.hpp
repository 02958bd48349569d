#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/LuaValue.hpp"

struct lua_State;

namespace dz {

using LuaValues = std::vector<LuaValue>;

// Calls the function `function` of the global table `table` (a scene's script
// table) with `arguments` and returns its results, first to last. An empty
// `table` calls the global function of that name.
//
// Gives no result when the state is null, the name empty, the table or the
// function missing (nothing logged: a script need not define every
// callback), or when the script fails; the failure is logged on "Lua" as
// "error running lua function '{}': {}". Errors the engine raises inside the
// script's calls into the engine end up here too. A function that returns
// nothing gives an empty list.
//
// Throws std::runtime_error "unsupported parameter type" for an argument tag
// it cannot pass, boost::bad_any_cast for a payload that does not match its
// tag (the function is then not called), and "unsupported return type" for a
// result that is not nil, a boolean, a number or a string. The interpreter's stack is
// back at its height from before the call in every case.
std::optional<LuaValues> CallLuaFunction(lua_State* L, std::string_view function, std::string_view table,
                                         const LuaValues& arguments);

// Runs the script file `fileName` in an environment table of its own, which
// reads missing names from the globals, and publishes that table as the
// global `sceneName`. Returns false, logging "could not load scene lua file
// '{}' because: {}", when the file cannot be loaded or fails while running.
bool loadSceneScript(lua_State* L, const std::string& sceneName, const std::string& fileName);

// loadSceneScript for a scene object that tells its name through getName().
template <typename T>
bool loadSceneLuaFile(const T& scene, const std::string& fileName, lua_State* L)
{
    return loadSceneScript(L, std::string(scene.getName()), fileName);
}

// The scripts' `require`: runs "lua/<name>" from the resource folder in the
// global environment, on every call (nothing is remembered), so the globals
// it defines become visible to every script. Returns true to the script on
// success and nothing when the file fails to load or run (logged as "could
// not load 'require' lua file '{}' because: {}"). A name that leaves the
// resource folder is a script error ("resource name '…' leaves the resource
// folder"), which ends the running script. Install it as the global
// "require" after registering the resource manager in the interpreter.
int dz_lua_require(lua_State* L);

} // namespace dz
