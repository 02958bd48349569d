#pragma once

#include <memory>
#include <string>

#include <lua.hpp>

namespace dz {

class DescriptionText;
class Item;
class ItemFactory;
class Player;
class ResourceManager;
class Screen;
struct Zone;

// The scripts' global tables Utils and Log.
extern const luaL_Reg Utils_LuaMethods[];
extern const luaL_Reg Logger_LuaMethods[];

// Furnishes a fresh interpreter with everything a scene script can call:
// the libraries scripts may reach (lua::openScriptLibraries), our `require`, the item factory and resource
// manager in the registry (in that order), the global tables Audio (Music,
// Sound), ItemFactory, Utils, Log and Game (Game.state, ScriptState), the script object types, and the
// constants ModalType and ModalAlignment. The two objects must outlive the
// interpreter.
void initLuaState(lua_State* L, ItemFactory& itemFactory, ResourceManager& resourceManager);

// The kinds of window a script can make, as the constants ModalType give them.
enum class ModalType : lua_Integer {
    Default = 0,
    Messages = 1,
    Options = 2,
    Inventory = 3,
};

// Making script objects. Each pushes one new value onto the stack.
//
// A "Player" object, or nil when there is no player (a scene that is not
// current has none). The object reads as gone once the player is destroyed.
void pushPlayer(lua_State* L, const std::shared_ptr<Player>& player);
// A "DescriptionText" object for a scene's caption box, which outlives every
// script call of its scene.
void pushDescriptionText(lua_State* L, DescriptionText& text);
// An "Item" object for an item the scene owns (a placed item): it does not
// keep the item alive, and reads as gone once the item is destroyed (it has
// left the scene and nothing else, such as the inventory, holds it).
void pushPlacedItem(lua_State* L, const std::shared_ptr<Item>& item);
// A "Zone" object: pushZone (world/Zone.hpp).
// A new window over `parent` held by the script: type 0 a "ModalWindow",
// 1 a "MessagesWindow", 2 an "OptionsWindow", 3 an "InventoryWindow" of
// `player`'s inventory (debug off; empty without a player). Any other type
// pushes nil and makes no window.
void pushModal(lua_State* L, Screen& parent, lua_Integer type, const std::shared_ptr<Player>& player);

// A message box over `parent` showing `text`, run (as runWindow) until it is dismissed.
void showModal(lua_State* L, Screen& parent, const std::string& text);
// A question over `parent` with the options "Yes" and "No", run (as
// runWindow) until it is dismissed; true only when "Yes" was chosen.
bool showYesNo(lua_State* L, Screen& parent, const std::string& text);

class ModalWindow;

// Runs a window a script of `L` opened until it is dismissed: through its
// scene's runModal when the window is over a scene, otherwise with exec.
// The script's time budget stands still meanwhile (Interpreter::Pause).
void runWindow(lua_State* L, ModalWindow& window);

// What scenes bring to the script interface (SceneBindings.cpp).
//
// The methods of "Scene" objects.
const luaL_Reg* sceneLuaMethods();
// The screen of the scene behind the "Scene" object at `argument`: windows
// opened from a script are drawn over it. Throws
// lua::ArgumentError::type(argument, "Scene") for any other value.
Screen& sceneScreen(lua_State* L, int argument);

} // namespace dz
