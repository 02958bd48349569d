// The scripts' "Scene" objects. Each scene makes its object once and keeps it
// in the registry; the object holds the scene's address.

#include <lua.hpp>

#include "bridge/Interpreter.hpp"
#include "scripting/LuaApi.hpp"
#include "bridge/LuaBoundary.hpp"
#include "scripting/ScriptArguments.hpp"
#include "ui/ModalWindow.hpp"
#include "world/Background.hpp"
#include "world/Item.hpp"
#include "world/Player.hpp"
#include "world/Scene.hpp"

namespace dz {

namespace {

// Argument 1 must be a Scene object; anything else throws ArgumentError before the calling
// function has changed anything.
Scene& self(lua_State* L)
{
    return lua::objectArgument<Scene>(L, 1, lua::SceneType);
}

// Leaves four values on the stack in the order left, top, width, height. Callers must return 4, or
// the script would lose some of them.
void pushRect(lua_State* L, const sf::FloatRect& rect)
{
    lua_pushnumber(L, rect.left);
    lua_pushnumber(L, rect.top);
    lua_pushnumber(L, rect.width);
    lua_pushnumber(L, rect.height);
}

int Scene_name(lua_State* L)
{
    const auto& name = self(L).getName();
    // The explicit length keeps names intact even if they contain zero bytes.
    lua_pushlstring(L, name.data(), name.size());
    return 1;
}

int Scene_getDescriptionWindow(lua_State* L)
{
    pushDescriptionText(L, self(L).getDescriptionText());
    return 1;
}

int Scene_getPlayer(lua_State* L)
{
    // A scene without a player yields nil, as pushPlayer handles the empty pointer.
    pushPlayer(L, self(L).getPlayer());
    return 1;
}

int Scene_setPlayerTile(lua_State* L)
{
    auto& scene = self(L);
    // A missing coordinate counts as 0, so setPlayerTile(5) moves the player to tile (5, 0).
    const auto x = static_cast<float>(lua::numberArgument(L, 2));
    const auto y = static_cast<float>(lua::numberArgument(L, 3));
    scene.setPlayerTile({x, y});
    return 0;
}

int Scene_getPlayerTile(lua_State* L)
{
    const sf::Vector2f tile = self(L).getPlayerTile();
    lua_pushnumber(L, tile.x);
    lua_pushnumber(L, tile.y);
    return 2;
}

int Scene_addItem(lua_State* L)
{
    auto& scene = self(L);
    // The scene's list keeps what it is given, so it needs a share of the item and not just its
    // address.
    scene.addItem(lua::sharedItemArgument(L, 2));
    return 0;
}

int Scene_removeItem(lua_State* L)
{
    auto& scene = self(L);
    scene.removeItem(lua::sharedItemArgument(L, 2));
    return 0;
}

int Scene_getItems(lua_State* L)
{
    // A snapshot: scripts may add or remove items while walking the table.
    const auto& items = self(L).getItems();
    // The size only reserves room; an empty scene gives an empty table, not nil.
    lua_createtable(L, static_cast<int>(items.size()), 0);
    lua_Integer index = 0;
    for (const auto& item : items) {
        pushPlacedItem(L, item);
        // Stores the item just pushed into the table beneath it and pops it, so the table is back
        // on top for the next round. The index is raised first because Lua lists start at 1: two
        // items get the keys 1 and 2.
        lua_rawseti(L, -2, ++index);
    }
    return 1;
}

int Scene_getTileRect(lua_State* L)
{
    pushRect(L, self(L).getBackground()->getWorldTileRect());
    return 4;
}

int Scene_getGlobalRect(lua_State* L)
{
    pushRect(L, self(L).getBackground()->getGlobalBounds());
    return 4;
}

int Scene_createModal(lua_State* L)
{
    auto& scene = self(L);
    // Text that is no number counts as type 0, like any other non-integer. The player is passed
    // along for the inventory window and may be empty.
    pushModal(L, scene, lua::integerArgument(L, 2), scene.getPlayer());
    return 1;
}

int Scene_showMainMenu(lua_State* L)
{
    self(L).requestMainMenu();
    return 0;
}

} // namespace

const luaL_Reg Scene::LuaMethods[] = {
    {"name", lua::protect<&Scene_name>},
    {"getDescriptionWindow", lua::protect<&Scene_getDescriptionWindow>},
    {"getPlayer", lua::protect<&Scene_getPlayer>},
    {"setPlayerTile", lua::protect<&Scene_setPlayerTile>},
    {"getPlayerTile", lua::protect<&Scene_getPlayerTile>},
    {"addItem", lua::protect<&Scene_addItem>},
    {"removeItem", lua::protect<&Scene_removeItem>},
    {"getItems", lua::protect<&Scene_getItems>},
    {"getWorldTileRect", lua::protect<&Scene_getTileRect>},
    {"getGlobalRect", lua::protect<&Scene_getGlobalRect>},
    {"createModal", lua::protect<&Scene_createModal>},
    {"showMainMenu", lua::protect<&Scene_showMainMenu>},
    {nullptr, nullptr},
};

const luaL_Reg* sceneLuaMethods()
{
    return Scene::LuaMethods;
}

// The address is cast back to Scene, the type it is stored as, and only then converted to its base
// Screen. Casting the untyped address straight to Screen would skip any pointer adjustment between
// the two.
Screen& sceneScreen(lua_State* L, int argument)
{
    return lua::objectArgument<Scene>(L, argument, lua::SceneType);
}

// Returns once the window has been run, so callers such as showYesNo can read the answer straight
// afterwards. The pause lasts until the function returns and covers both ways of showing the
// window.
void runWindow(lua_State* L, ModalWindow& window)
{
    // The player's time to answer is no script's time.
    const lua::Interpreter::Pause pause(L);
    // Windows over a scene run through the scene, which is where the game
    // (and its tests) decide how a window is shown.
    if (auto* scene = dynamic_cast<Scene*>(&window.getParent())) {
        scene->runModal(window);
        return;
    }
    // Reached only when the parent screen is not a scene; the window then runs itself.
    window.exec();
}

} // namespace dz
