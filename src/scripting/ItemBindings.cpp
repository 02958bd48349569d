// The scripts' "Item" objects: what an item is and which animation it plays.

#include "core/Messages.hpp"
#include "scripting/LuaApi.hpp"
#include "scripting/ScriptArguments.hpp"
#include "world/Item.hpp"

#include <stdexcept>
#include <string>

#include <fmt/format.h>

namespace dz {

namespace {

Item& self(lua_State* L)
{
    return lua::objectArgument<Item>(L, 1, lua::ItemType);
}

void pushText(lua_State* L, const std::string& text)
{
    lua_pushlstring(L, text.data(), text.size());
}

int Item_getId(lua_State* L)
{
    pushText(L, self(L).getDescription().id);
    return 1;
}

int Item_getName(lua_State* L)
{
    pushText(L, self(L).getDescription().name);
    return 1;
}

int Item_getDescription(lua_State* L)
{
    pushText(L, self(L).getDescription().description);
    return 1;
}

int Item_isObtainable(lua_State* L)
{
    lua_pushboolean(L, self(L).isObtainable() ? 1 : 0);
    return 1;
}

int Item_setObtainable(lua_State* L)
{
    self(L).setObtainable(lua::booleanArgument(L, 2));
    return 0;
}

int Item_setState(lua_State* L)
{
    auto& item = self(L);
    item.setBaseState(lua::stringArgument(L, 2));
    return 0;
}

// The animation switches to interrupting and queued states on a later tick,
// outside any script call, where a name the sheet lacks would fail every
// frame. Such a name is refused now, as setBaseState refuses it.
std::string knownState(lua_State* L, const Item& item)
{
    std::string name = lua::stringArgument(L, 2);
    if (!item.hasState(name)) {
        throw std::runtime_error(message::missingState(item.getDescription().id, name));
    }
    return name;
}

int Item_interruptState(lua_State* L)
{
    auto& item = self(L);
    item.interruptState(knownState(L, item));
    return 0;
}

int Item_queueState(lua_State* L)
{
    auto& item = self(L);
    item.queueState(knownState(L, item));
    return 0;
}

} // namespace

const luaL_Reg Item::LuaMethods[] = {
    {"id", lua::protect<&Item_getId>},
    {"name", lua::protect<&Item_getName>},
    {"description", lua::protect<&Item_getDescription>},
    {"obtainable", lua::protect<&Item_isObtainable>},
    {"setObtainable", lua::protect<&Item_setObtainable>},
    {"setBaseState", lua::protect<&Item_setState>},
    {"interruptState", lua::protect<&Item_interruptState>},
    {"queueState", lua::protect<&Item_queueState>},
    {nullptr, nullptr},
};

void pushPlacedItem(lua_State* L, const std::shared_ptr<Item>& item)
{
    lua::pushWeak(L, lua::ItemType, item);
}

} // namespace dz
