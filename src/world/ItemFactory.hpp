#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "world/Item.hpp"
#include "world/ItemInfo.hpp"

struct luaL_Reg;

namespace dz {

class ResourceManager;

// Reads item descriptions "items/{}.json" once per type id and makes items
// of them. Cached descriptions keep their address for the factory's life.
class ItemFactory {
public:
    explicit ItemFactory(ResourceManager& resourceManager);

    ItemFactory(const ItemFactory&) = delete;
    ItemFactory& operator=(const ItemFactory&) = delete;

    // The scripts' global table ItemFactory.
    static const luaL_Reg LuaMethods[];

    // Reads and caches the description on first use. A failed read caches
    // nothing, so a later request tries the file again.
    const ItemInfo& getObjectInfoRef(const std::string& id);

    // Reads every cached description from disk again, in place: items made
    // from now on are made from the new ones, and the items already about
    // show the new name, description, flags and states. An item whose state
    // the new description lacks goes to its new default state, with a
    // warning on "Lua" naming the item and the state. A description that no
    // longer reads keeps the old one; the answer lists why, one line each.
    std::vector<std::string> reloadDescriptions();
    std::size_t cachedDescriptions() const { return descriptions.size(); }

    std::shared_ptr<Item> createItem(const std::string& id);
    // The resource name of the description of type `id`: "items/{id}.json".
    static std::string descriptionName(const std::string& id);
    // An item of the type the placement's id names, placed by that record.
    std::shared_ptr<Item> createItem(const ItemInstanceInfo& placement);

private:
    ItemInfo readDescription(const std::string& id) const;
    // A description made into one for items that draw nothing, for a
    // resource manager that makes no textures.
    ItemInfo withoutTexture(ItemInfo info, const std::string& filename) const;
    std::shared_ptr<Item> makeItem(const ItemInfo& description, const ItemInstanceInfo& placement, bool texturesMade);
    // Tells the items of the descriptions read again to take their new states.
    void updateItems(const std::set<const ItemInfo*>& reloaded);

    ResourceManager& resourceManager;
    std::map<std::string, ItemInfo> descriptions;
    // The states of descriptions read again: items made before point into
    // them (a map keeps its nodes where they are when it is moved).
    std::vector<std::map<std::string, ItemState>> retiredStates;
    // Every item made, to bring it up to date when its description is read
    // again; the ones gone are dropped now and then.
    std::vector<std::weak_ptr<Item>> madeItems;
    std::size_t pruneAt = 64;
};

} // namespace dz
