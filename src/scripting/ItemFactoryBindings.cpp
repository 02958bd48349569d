// The scripts' global table ItemFactory: items made by scripts.

#include "scripting/LuaApi.hpp"
#include "bridge/LuaRegistry.hpp"
#include "core/Logging.hpp"
#include "scripting/LiveCount.hpp"
#include "scripting/ScriptArguments.hpp"
#include "world/ItemFactory.hpp"

#include <stdexcept>
#include <string>

namespace dz {

namespace {

// The most items made by scripts that may be alive at once, wherever they
// are: in a script's table, in a scene, in the inventory.
constexpr std::size_t ScriptItemLimit = 20000;

lua::LiveCount& scriptItems()
{
    static lua::LiveCount count(ScriptItemLimit);
    return count;
}

// The new item belongs to the script object until the script hands it to
// the player or a scene, which then share it. Past the cap the script gets
// nil, and is told once.
int ItemFactory_createItem(lua_State* L)
{
    auto* factory = static_cast<ItemFactory*>(lua::registryPointer(L, lua::RegistrySlot::ItemFactory));
    if (factory == nullptr) {
        throw std::logic_error("the interpreter has no item factory");
    }
    const std::string id = lua::stringArgument(L, 1);
    auto& made = scriptItems();
    if (!made.roomFor(L)) {
        if (made.firstRefusal()) {
            log::initializeLogger("Lua")->error(
                "script error in ItemFactory.createItem: too many items ({} made by scripts are alive, the most "
                "there may be); it gives nil until some are gone",
                made.cap());
        }
        lua_pushnil(L);
        return 1;
    }
    lua::pushShared(L, lua::ItemType, made.track(factory->createItem(id)));
    return 1;
}

} // namespace

const luaL_Reg ItemFactory::LuaMethods[] = {
    {"createItem", lua::protect<&ItemFactory_createItem>},
    {nullptr, nullptr},
};

} // namespace dz
