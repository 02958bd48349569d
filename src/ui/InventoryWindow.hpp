#pragma once

#include <map>
#include <string>
#include <vector>

#include "ui/OptionsWindow.hpp"

struct luaL_Reg;

namespace dz {

// One carried item as the inventory shows it: its type id and display name.
// The player lists what it carries this way (Player::getInventoryEntries),
// so the window needs nothing of the world's item types.
struct InventoryEntry {
    std::string id;
    std::string name;

    bool operator==(const InventoryEntry&) const = default;
};

// The player's inventory as a list of options, one per item type with the
// number carried; the box grows with the number of types, and a list longer
// than the box holds scrolls.
class InventoryWindow : public OptionsWindow {
public:
    // `carried` in the order the player took the items; each type shows the
    // name of its first item.
    InventoryWindow(Screen& parent, const std::vector<InventoryEntry>& carried, bool debug);

    // The methods only the scripts' "InventoryWindow" objects have.
    static const luaL_Reg LuaMethods[];

    // With debug on the labels also show the item type ids.
    void setDebug(bool flag);
    bool getDebug() const { return debug; }
    // One option per group, in type id order.
    void updateOptions();

private:
    struct Group {
        unsigned count = 0;
        std::string name; // of the first carried item of the type
    };

    bool debug;
    std::map<std::string, Group> groups;
};

} // namespace dz
