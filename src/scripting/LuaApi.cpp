#include "scripting/LuaApi.hpp"

#include "audio/AudioLocator.hpp"
#include "core/Logging.hpp"
#include "bridge/LuaBridge.hpp"
#include "bridge/LuaRegistry.hpp"
#include "files/RegularFile.hpp"
#include "scripting/ScriptArguments.hpp"
#include "scripting/ScriptState.hpp"
#include "ui/DescriptionText.hpp"
#include "ui/InventoryWindow.hpp"
#include "ui/MessagesWindow.hpp"
#include "ui/ModalWindow.hpp"
#include "ui/OptionsWindow.hpp"
#include "world/ItemFactory.hpp"
#include "world/Player.hpp"
#include "world/Zone.hpp"

#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace dz {

namespace {

using Constant = std::pair<const char*, lua_Integer>;

// ---------------------------------------------------------------- text-only loaders
//
// Scripts are text. A precompiled chunk is not checked by the interpreter
// and a doctored one corrupts it, so every loader a script can reach loads
// text only: a binary chunk gets the interpreter's own error "attempt to load
// a binary chunk (mode is 't')". The standard functions do the work; ours
// only pin the mode. They are plain C: they hold no C++ object and throw
// nothing, and the standard functions' errors are ordinary Lua errors.

// The standard library's own loaders, kept where scripts cannot reach them
// (not as a Lua value, which the debug library could dig out).
struct StandardLoaders {
    lua_CFunction load = nullptr;
    lua_CFunction loadfile = nullptr;
};

const StandardLoaders& standardLoaders(lua_State* L)
{
    // The base library is the same code in every interpreter.
    static const StandardLoaders loaders = [L] {
        StandardLoaders found;
        lua_getglobal(L, "load");
        found.load = lua_tocfunction(L, -1);
        lua_getglobal(L, "loadfile");
        found.loadfile = lua_tocfunction(L, -1);
        lua_pop(L, 2);
        return found;
    }();
    return loaders;
}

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

// load(chunk [, chunkname [, mode [, env]]])
int textOnlyLoad(lua_State* L)
{
    pinTextMode(L, 3);
    return standardLoaders(L).load(L);
}

// loadfile([filename [, mode [, env]]])
int textOnlyLoadfile(lua_State* L)
{
    // A FIFO would block the game for good.
    if (const char* name = lua_tostring(L, 1); name != nullptr && RegularFile::kindOf(name) == RegularFile::Kind::Other) {
        luaL_pushfail(L);
        lua_pushfstring(L, "cannot open %s: not a regular file", name);
        return 2;
    }
    pinTextMode(L, 2);
    return standardLoaders(L).loadfile(L);
}

int dofileResults(lua_State* L, int, lua_KContext)
{
    return lua_gettop(L) - 1;
}

// dofile([filename]): runs the file and returns what it returns.
int textOnlyDofile(lua_State* L)
{
    const char* name = luaL_optstring(L, 1, nullptr);
    lua_settop(L, 1);
    if (name != nullptr && RegularFile::kindOf(name) == RegularFile::Kind::Other) {
        return luaL_error(L, "cannot open %s: not a regular file", name);
    }
    if (luaL_loadfilex(L, name, "t") != LUA_OK) {
        return lua_error(L);
    }
    lua_callk(L, 0, LUA_MULTRET, 0, dofileResults);
    return dofileResults(L, 0, 0);
}

void installTextOnlyLoaders(lua_State* L)
{
    const auto& standard = standardLoaders(L);
    if (standard.load == nullptr || standard.loadfile == nullptr) {
        throw std::logic_error("the standard libraries must be open before the loaders are replaced");
    }
    lua_register(L, "load", textOnlyLoad);
    lua_register(L, "loadfile", textOnlyLoadfile);
    lua_register(L, "dofile", textOnlyDofile);
}

// ---------------------------------------------------------------- tables

void pushFunctionTable(lua_State* L, const luaL_Reg* functions)
{
    lua_newtable(L);
    luaL_setfuncs(L, functions, 0);
}

void createGlobalTables(lua_State* L)
{
    lua_newtable(L);
    pushFunctionTable(L, AudioLocator::MusicLuaMethods);
    lua_setfield(L, -2, "Music");
    pushFunctionTable(L, AudioLocator::SoundLuaMethods);
    lua_setfield(L, -2, "Sound");
    lua_setglobal(L, "Audio");

    pushFunctionTable(L, ItemFactory::LuaMethods);
    lua_setglobal(L, "ItemFactory");
    pushFunctionTable(L, Utils_LuaMethods);
    lua_setglobal(L, "Utils");
    pushFunctionTable(L, Logger_LuaMethods);
    lua_setglobal(L, "Log");
}

// Every window type has the methods of the plain window and its own.
void registerWindowType(lua_State* L, const char* typeName, const luaL_Reg* ownMethods)
{
    lua::registerObjectType(L, typeName, ModalWindow::LuaMethods);
    if (ownMethods != nullptr) {
        lua::registerObjectType(L, typeName, ownMethods);
    }
}

void registerObjectTypes(lua_State* L)
{
    lua::registerObjectType(L, lua::SceneType, sceneLuaMethods());
    lua::registerObjectType(L, lua::PlayerType, Player::LuaMethods);
    lua::registerObjectType(L, lua::DescriptionTextType, DescriptionText::LuaMethods);
    lua::registerObjectType(L, lua::ItemType, Item::LuaMethods);
    lua::registerObjectType(L, lua::ZoneType, Zone::LuaMethods);
    registerWindowType(L, lua::ModalWindowType, nullptr);
    registerWindowType(L, lua::MessagesWindowType, MessagesWindow::LuaMethods);
    registerWindowType(L, lua::OptionsWindowType, OptionsWindow::LuaMethods);
    registerWindowType(L, lua::InventoryWindowType, InventoryWindow::LuaMethods);
}

template <typename Enum>
lua_Integer number(Enum value)
{
    return static_cast<lua_Integer>(value);
}

void createConstants(lua_State* L, const char* name, std::initializer_list<Constant> constants)
{
    lua_createtable(L, 0, static_cast<int>(constants.size()));
    for (const auto& [key, value] : constants) {
        lua_pushinteger(L, value);
        lua_setfield(L, -2, key);
    }
    lua_setglobal(L, name);
}

} // namespace

void initLuaState(lua_State* L, ItemFactory& itemFactory, ResourceManager& resourceManager)
{
    log::initializeLogger("Lua")->info("initializing Lua subsystem");
    luaL_openlibs(L);
    installTextOnlyLoaders(L);
    lua_register(L, "require", dz_lua_require);

    lua::registerPointer(L, lua::RegistrySlot::ItemFactory, &itemFactory);
    lua::registerPointer(L, lua::RegistrySlot::ResourceManager, &resourceManager);

    createGlobalTables(L);
    ScriptState::install(L);
    registerObjectTypes(L);

    createConstants(L, "ModalType",
                    {{"Default", number(ModalType::Default)},
                     {"Messages", number(ModalType::Messages)},
                     {"Options", number(ModalType::Options)},
                     {"Inventory", number(ModalType::Inventory)}});
    createConstants(L, "ModalAlignment",
                    {{"Top", number(ModalWindow::Alignment::Top)},
                     {"Center", number(ModalWindow::Alignment::Center)},
                     {"Bottom", number(ModalWindow::Alignment::Bottom)}});
}

} // namespace dz
