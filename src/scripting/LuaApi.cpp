/*
 * Fits out a Lua interpreter in one run of initLuaState: libraries, registry pointers, global
 * function tables, the script state, object types and, last, the enum constants. The function
 * lists belong to the classes they act on and are only bound to names here. The helpers that make
 * globals work through the Lua stack and leave it as high as they found it; pushFunctionTable
 * instead leaves its table on top for the caller to store.
 */
#include "scripting/LuaApi.hpp"

#include "audio/AudioLocator.hpp"
#include "core/Logging.hpp"
#include "bridge/LuaBridge.hpp"
#include "bridge/LuaRegistry.hpp"
#include "bridge/ScriptLibraries.hpp"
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

// ---------------------------------------------------------------- tables

void pushFunctionTable(lua_State* L, const luaL_Reg* functions)
{
    // The caller must take the table off the stack with lua_setfield or lua_setglobal.
    // luaL_setfuncs reads up to the {nullptr, nullptr} entry, so each list has to end with one.
    lua_newtable(L);
    luaL_setfuncs(L, functions, 0);
}

void createGlobalTables(lua_State* L)
{
    // Audio stays on the stack while its parts are built above it: with a part at -1, Audio is at
    // -2. Each lua_setfield pops its part, so Audio is on top again for lua_setglobal.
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
    // These shared methods work on all four window types because they find their window through
    // anyWindow. The second call uses the same type name and has to add to this list, not replace
    // it.
    lua::registerObjectType(L, typeName, ModalWindow::LuaMethods);
    if (ownMethods != nullptr) {
        lua::registerObjectType(L, typeName, ownMethods);
    }
}

void registerObjectTypes(lua_State* L)
{
    // Objects are recognised by these type names: objectAddress and windowOf look for the same
    // constants, so a type must be registered under the name its objects are pushed with.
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
    // No list slots and one named slot for each constant, four for ModalType, so the table need
    // not grow while it is filled.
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
    lua::openScriptLibraries(L);
    // Set after the libraries, so this require is the one that stays if they define a global of
    // that name.
    lua_register(L, "require", dz_lua_require);

    lua::registerPointer(L, lua::RegistrySlot::ItemFactory, &itemFactory);
    lua::registerPointer(L, lua::RegistrySlot::ResourceManager, &resourceManager);

    createGlobalTables(L);
    // Game.state starts out empty, so a saved state has to be put back with ScriptState::write
    // after this point.
    ScriptState::install(L);
    registerObjectTypes(L);

    // The numbers come from the enum itself because pushModal casts a script's integer straight
    // back to ModalType.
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
