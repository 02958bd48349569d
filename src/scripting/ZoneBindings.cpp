// The scripts' "Zone" objects.

#include "scripting/LuaApi.hpp"
#include "scripting/ScriptArguments.hpp"
#include "world/Zone.hpp"

#include <memory>

namespace dz {

namespace {

int Zone_name(lua_State* L)
{
    // Throws when argument 1 is not a Zone object or its zone is gone, so the name below is read
    // from a live zone.
    const auto& zone = lua::objectArgument<Zone>(L, 1, lua::ZoneType);
    // Passing the length keeps any zero bytes in the name.
    lua_pushlstring(L, zone.name.data(), zone.name.size());
    return 1;
}

} // namespace

const luaL_Reg Zone::LuaMethods[] = {
    {"getName", lua::protect<&Zone_name>},
    {nullptr, nullptr},
};

} // namespace dz
