// The scripts' global table ItemFactory: items made by scripts.

#include "scripting/LuaApi.hpp"
#include "bridge/LuaRegistry.hpp"
#include "scripting/ScriptArguments.hpp"
#include "world/ItemFactory.hpp"

#include <stdexcept>

namespace dz {

namespace {

// The new item belongs to the script object until the script hands it to
// the player or a scene, which then share it.
int ItemFactory_createItem(lua_State* L)
{
    auto* factory = static_cast<ItemFactory*>(lua::registryPointer(L, lua::RegistrySlot::ItemFactory));
    if (factory == nullptr) {
        throw std::logic_error("the interpreter has no item factory");
    }
    const auto item = factory->createItem(lua::stringArgument(L, 1));
    lua::pushShared(L, lua::ItemType, item);
    return 1;
}

} // namespace

const luaL_Reg ItemFactory::LuaMethods[] = {
    {"createItem", lua::protect<&ItemFactory_createItem>},
    {nullptr, nullptr},
};

} // namespace dz
