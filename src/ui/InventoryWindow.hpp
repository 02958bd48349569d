#pragma once

#include <map>
#include <memory>
#include <string>

#include "ui/OptionsWindow.hpp"

struct luaL_Reg;

namespace dz {

class Item;
class Player;

// The player's inventory as a list of options, one per item type with the
// number carried; the box grows with the number of types.
class InventoryWindow : public OptionsWindow {
public:
    struct Group {
        unsigned count = 0;
        std::shared_ptr<Item> item; // the first carried item of the type
    };

    InventoryWindow(Screen& parent, const std::shared_ptr<Player>& player, bool debug);

    // The methods only the scripts' "InventoryWindow" objects have.
    static const luaL_Reg LuaMethods[];

    // With debug on the labels also show the item type ids.
    void setDebug(bool flag);
    bool getDebug() const { return debug; }
    // One option per group, in type id order.
    void updateOptions();

    const std::map<std::string, Group>& getGroups() const { return groups; }

private:
    bool debug;
    std::map<std::string, Group> groups;
};

} // namespace dz
