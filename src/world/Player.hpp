#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>

#include "core/Clock.hpp"
#include "core/Direction.hpp"
#include "world/Item.hpp"

struct luaL_Reg;

namespace dz {

struct InventoryEntry;

// The character the user controls: an item with an inventory, health, cash,
// a facing direction and a walking clock that paces the scene's steps.
class Player : public Item {
public:
    using Item::Item;

    // The methods of the scripts' "Player" objects.
    static const luaL_Reg LuaMethods[];

    // Facing directions.
    static constexpr int Up = Direction::Up;
    static constexpr int Down = Direction::Down;
    static constexpr int Left = Direction::Left;
    static constexpr int Right = Direction::Right;

    // Every state the game asks of the player's sprite sheet: standing,
    // walking and the four actions, in each facing direction.
    static const std::vector<std::string>& stateNames();

    // A walking player takes at most one step per this many milliseconds.
    static constexpr int StepMilliseconds = 76;

    // Emitted with the new value after every change, also an unchanged one.
    boost::signals2::signal<void(unsigned)> healthChanged;
    boost::signals2::signal<void(float)> balanceChanged;
    // Emitted at most once per StepMilliseconds while walking.
    boost::signals2::signal<void()> animationStep;

    void addItem(std::shared_ptr<Item> item);
    // The by-name forms compare the item type id, not the display name.
    bool hasItem(const std::string& id) const;
    bool hasItem(const std::shared_ptr<Item>& item) const;
    void removeItem(const std::string& id);
    void removeItem(const std::shared_ptr<Item>& item);
    std::shared_ptr<Item> getItemByName(const std::string& id) const;
    const std::vector<std::shared_ptr<Item>>& getInventory() const { return inventory; }
    // What the inventory window shows of each carried item, in carrying order.
    std::vector<InventoryEntry> getInventoryEntries() const;

    int getHealth() const { return health; }
    float getBalance() const { return balance; }
    void setHealth(int value);
    void reduceHealth(unsigned amount);
    void increaseHealth(unsigned amount);
    void setBalance(float value);

    int getDirection() const { return direction; }
    void setDirection(int value) { direction = value; }
    bool walking() const { return walkingFlag; }
    void setWalking(bool flag);

    // Short action animations in the facing direction ("left_punch").
    void punch();
    void arrow();
    void spellcast();
    void dance();

    // The item's animation tick, then the walking step.
    bool update() override;

    sf::Vector2f getGlobalCenter() const;

private:
    std::string actionState(const std::string& action) const;

    std::vector<std::shared_ptr<Item>> inventory;
    int direction = Down;
    int health = 100;
    float balance = 40.f;
    Clock walkingClock;
    bool walkingFlag = false;
};

} // namespace dz
