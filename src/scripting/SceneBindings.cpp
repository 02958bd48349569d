// The scripts' "Scene" objects. Each scene makes its object once and keeps it
// in the registry; the object holds the scene's address.

#include "scripting/LuaApi.hpp"
#include "scripting/ScriptArguments.hpp"
#include "screens/Screen.hpp"

namespace dz {

namespace {

// Scene objects have no methods of their own yet.
const luaL_Reg SceneMethods[] = {
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* sceneLuaMethods()
{
    return SceneMethods;
}

Screen& sceneScreen(lua_State* L, int argument)
{
    return lua::objectArgument<Screen>(L, argument, lua::SceneType);
}

} // namespace dz
