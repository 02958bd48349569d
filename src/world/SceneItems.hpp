#pragma once

#include "bridge/LuaReference.hpp"
#include "world/ItemInfo.hpp"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Time.hpp>
#include <spdlog/logger.h>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct lua_State;

namespace dz {

class Background;
class Item;
class ItemFactory;

// The items lying around in one scene: placed from the map file, added and
// removed by scripts, taken by the player and brought back after their
// respawn delay. Each item the list holds may have a script object; its
// registry entry goes when the item leaves the list.
class SceneItems {
public:
    using List = std::vector<std::shared_ptr<Item>>;

    // `lua` may be null: the items then get no script objects.
    SceneItems(std::string sceneName, std::shared_ptr<Background> background, std::shared_ptr<ItemFactory> factory,
        lua_State* lua, std::shared_ptr<spdlog::logger> logger);
    ~SceneItems();
    SceneItems(const SceneItems&) = delete;
    SceneItems& operator=(const SceneItems&) = delete;

    // Places every instance of the map file's "items", type by type in key order.
    void createFromMap();
    // Puts the item on its tile, fits it to the grid, gives it a script
    // object and appends it. Throws when the placement lacks "x" or "y".
    void place(const std::shared_ptr<Item>& item);
    // Appends the item as it is (scripts use it). Without a placement of
    // its own it does not come back after a pickup.
    void add(const std::shared_ptr<Item>& item);
    // Takes the entry holding this very item out of the list; false when none does.
    bool remove(const std::shared_ptr<Item>& item);
    // Removes an item the player took and queues its return `now` plus its
    // delay, when it has a delay and a placement to be rebuilt from.
    void takeAway(const std::shared_ptr<Item>& item, sf::Time now);
    // Places again every queued item due strictly before `time`; one that
    // cannot be built is logged and dropped.
    void respawnDue(sf::Time time);

    // The place in the list of the first item whose hit box overlaps `reach`.
    std::optional<std::size_t> indexUnder(const sf::FloatRect& reach) const;
    // The item's script object, made on first need for items that came
    // into the list without one.
    int reference(const std::shared_ptr<Item>& item);

    void update();
    void toggleHighlight();
    const List& items() const { return list; }

private:
    // A new item for a placement of the map file; errors name the item's file.
    std::shared_ptr<Item> createPlacedItem(const ItemInstanceInfo& placement) const;
    // Whether a picked-up item with this placement can be rebuilt later.
    static bool canRespawn(const ItemInstanceInfo& placement);
    void fitToGrid(Item& item) const;
    void makeReference(const std::shared_ptr<Item>& item);

    std::string sceneName;
    std::shared_ptr<Background> background;
    // Kept by share rather than by address: the items point into its cache,
    // so it must outlive them.
    std::shared_ptr<ItemFactory> factory;
    lua_State* luaState; // not owned
    std::shared_ptr<spdlog::logger> logger;
    List list;
    // The script objects of the listed items. The item keeps the number for
    // the scripts' callbacks.
    std::map<const Item*, lua::Reference> references;
    std::map<sf::Time, ItemInstanceInfo> respawnQueue;
};

} // namespace dz
