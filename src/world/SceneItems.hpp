#pragma once

#include "bridge/LuaReference.hpp"
#include "world/ItemBatch.hpp"
#include "world/ItemGrid.hpp"
#include "world/ItemInfo.hpp"
#include "world/SavedGame.hpp"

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

namespace sf {
class RenderTarget;
}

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

    // The map's blocked areas in world pixels: an item placed on a random
    // tile lands on open ground, where the player can reach it.
    void setBlocked(std::vector<sf::FloatRect> areas) { blocked = std::move(areas); }
    // Places every instance of the map file's "items", type by type in key order.
    void createFromMap();
    // Puts the item on its tile, fits it to the grid, gives it a script
    // object and appends it. Throws when the placement lacks "x" or "y".
    void place(const std::shared_ptr<Item>& item);
    // The most items scripts may add to a scene beyond those its map
    // placed: a script adding without end would otherwise take the
    // machine's memory.
    static constexpr std::size_t ScriptItemLimit = 20000;
    // Appends the item as it is (scripts use it). Without a placement of
    // its own it does not come back after a pickup. A scene that holds
    // ScriptItemLimit items more than its map placed takes no more: false
    // then, and the first such refusal is logged.
    bool add(const std::shared_ptr<Item>& item);
    // Takes the entry holding this very item out of the list; false when none does.
    // These three take the item by value: a caller may pass the very entry
    // of items() that is erased, which must not end the item under them.
    bool remove(std::shared_ptr<Item> item);
    // Removes an item for good (a script took it away); one of the map's
    // items stays away in a saved game.
    void discard(std::shared_ptr<Item> item);
    // Removes an item the player took and queues its return `now` plus its
    // delay, when it has a delay and a placement to be rebuilt from.
    void takeAway(std::shared_ptr<Item> item, sf::Time now);
    // Places again every queued item due strictly before `time`; one that
    // cannot be built is logged and dropped.
    void respawnDue(sf::Time time);

    // The place in the list of the first item whose hit box overlaps `reach`.
    std::optional<std::size_t> indexUnder(const sf::FloatRect& reach) const;
    // The item A acts on for a body at `body` facing `facing` (a Direction
    // bit): the first one it overlaps, otherwise the nearest whose hit box is
    // at most `reach` pixels away in front of it or beside it, never behind.
    // A tie goes to the one in front.
    std::optional<std::size_t> indexInReach(const sf::FloatRect& body, int facing, float reach) const;
    // The item's script object, made on first need for items that came
    // into the list without one.
    int reference(const std::shared_ptr<Item>& item);

    // One animation tick for every item.
    void update();
    // One animation tick for the items that touch `area` (the view and a
    // margin round it): the others show nobody a frame, and a map with ten
    // times the items costs the frame no more.
    void update(const sf::FloatRect& area);
    // Draws the items that touch `area` as drawing them one by one in the
    // list's order would, with one draw call per sheet where they allow.
    void draw(sf::RenderTarget& target, const sf::FloatRect& area) const;
    // The hit boxes of the solid items that touch `area`, into `boxes`.
    void solidBoxesNear(const sf::FloatRect& area, std::vector<sf::FloatRect>& boxes) const;
    void toggleHighlight();
    const List& items() const { return list; }

    // The map's items that were taken or removed and are not back yet, with
    // the seconds left until each returns (none: it never does).
    std::vector<SavedTakenItem> taken(sf::Time now) const;
    // Takes the saved items out of the list again (matched by type and
    // placement tile; one no longer there is skipped) and queues their return.
    void restoreTaken(const std::vector<SavedTakenItem>& saved, sf::Time now);

private:
    // A new item for a placement of the map file; errors name the item's file.
    std::shared_ptr<Item> createPlacedItem(const ItemInstanceInfo& placement) const;
    // Whether a picked-up item with this placement can be rebuilt later.
    static bool canRespawn(const ItemInstanceInfo& placement);
    void fitToGrid(Item& item) const;
    // The tile for a placement whose "x" or "y" may be "random" (-1): a
    // random one whose square touches no blocked area when one turns up
    // within a fair number of draws.
    sf::Vector2f tileFor(sf::Vector2f placement) const;
    // Whether a placement of the map puts an item of `type` on `tile`.
    static bool samePlace(const ItemInstanceInfo& placement, const std::string& type, sf::Vector2f tile);
    // Takes one entry with this type and tile off the list of gone items.
    void forgetGone(const ItemInstanceInfo& placement);
    void makeReference(const std::shared_ptr<Item>& item);
    // The places in the list of the items that may touch `area`, ascending;
    // the answer lives until the next call.
    const std::vector<std::size_t>& near(const sf::FloatRect& area) const;

    std::string sceneName;
    std::shared_ptr<Background> background;
    // Kept by share rather than by address: the items point into its cache,
    // so it must outlive them.
    std::shared_ptr<ItemFactory> factory;
    lua_State* luaState; // not owned
    std::shared_ptr<spdlog::logger> logger;
    List list;
    // How many items the map placed, and whether a script was told the
    // scene is full.
    std::size_t mapItems = 0;
    bool fullLogged = false;
    // The script objects of the listed items. The item keeps the number for
    // the scripts' callbacks.
    std::map<const Item*, lua::Reference> references;
    std::map<sf::Time, ItemInstanceInfo> respawnQueue;
    // The map's items that left the list for good (taken without a respawn
    // delay or removed by a script): a saved game keeps them away.
    std::vector<ItemInstanceInfo> gone;
    std::vector<sf::FloatRect> blocked;
    // Where the listed items are, rebuilt on the first question after the
    // list changed (every change goes through the list's own functions).
    mutable ItemGrid grid;
    mutable std::size_t gridItems = 0;
    mutable bool gridStale = true;
    mutable std::vector<std::size_t> nearby;
    // The items in view, drawn with one call per sheet where they do not
    // overlap; kept to reuse its memory.
    mutable ItemBatch batch;
};

} // namespace dz
