/*
 * Keeps the player's inventory, health, cash and walking pace, and reports changes of health and
 * cash through signals. Health is clamped before it is stored and announced, so listeners get a
 * value from 0 to 100. The actions join the facing direction and an action word into a state name
 * and pass it to the item's animation. The regular update runs the item's own tick before it
 * considers a walking step.
 */
#include "world/Player.hpp"

#include "ui/InventoryWindow.hpp"

#include <algorithm>
#include <cstdint>

namespace dz {

namespace {

// The null test matters because addItem stores whatever pointer it is given.
bool hasId(const std::shared_ptr<Item>& item, const std::string& id)
{
    return item && item->getDescription().id == id;
}

int clampHealth(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, 100));
}

} // namespace

const std::vector<std::string>& Player::stateNames()
{
    // Built once, on the first call: four directions times six suffixes give 24 names. The empty
    // suffix yields the standing state, such as "up".
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const char* direction : {"up", "down", "left", "right"}) {
            for (const char* suffix : {"", "_walking", "_punch", "_arrow", "_spellcast", "_dance"}) {
                all.push_back(std::string(direction) + suffix);
            }
        }
        return all;
    }();
    return names;
}

void Player::addItem(std::shared_ptr<Item> item)
{
    inventory.push_back(std::move(item));
}

bool Player::hasItem(const std::string& id) const
{
    return std::any_of(inventory.begin(), inventory.end(), [&id](const auto& item) { return hasId(item, id); });
}

bool Player::hasItem(const std::shared_ptr<Item>& item) const
{
    // Compares pointers, so another item of the same type does not count.
    return std::find(inventory.begin(), inventory.end(), item) != inventory.end();
}

void Player::removeItem(const std::string& id)
{
    // Takes out the first match only; further items of the same type stay.
    const auto found =
        std::find_if(inventory.begin(), inventory.end(), [&id](const auto& item) { return hasId(item, id); });
    if (found != inventory.end()) {
        inventory.erase(found);
    }
}

void Player::removeItem(const std::shared_ptr<Item>& item)
{
    const auto found = std::find(inventory.begin(), inventory.end(), item);
    if (found != inventory.end()) {
        inventory.erase(found);
    }
}

std::vector<InventoryEntry> Player::getInventoryEntries() const
{
    std::vector<InventoryEntry> entries;
    entries.reserve(inventory.size());
    for (const auto& item : inventory) {
        // Null entries are skipped, so a position in this list need not match one in the
        // inventory.
        if (item) {
            entries.push_back({item->getDescription().id, item->getDescription().name});
        }
    }
    return entries;
}

std::shared_ptr<Item> Player::getItemByName(const std::string& id) const
{
    const auto found =
        std::find_if(inventory.begin(), inventory.end(), [&id](const auto& item) { return hasId(item, id); });
    return found == inventory.end() ? nullptr : *found;
}

void Player::setHealth(int value)
{
    health = clampHealth(value);
    healthChanged(static_cast<unsigned>(health));
}

// Computed in 64 bits, so an amount beyond the int range cannot wrap around
// into a healthy player.
void Player::reduceHealth(unsigned amount)
{
    // With health 30 and amount 4000000000 the result is -3999999970, which clamps to 0.
    health = clampHealth(static_cast<std::int64_t>(health) - amount);
    healthChanged(static_cast<unsigned>(health));
}

void Player::increaseHealth(unsigned amount)
{
    health = clampHealth(static_cast<std::int64_t>(health) + amount);
    healthChanged(static_cast<unsigned>(health));
}

void Player::setBalance(float value)
{
    balance = value;
    balanceChanged(balance);
}

void Player::setWalking(bool flag)
{
    walkingFlag = flag;
    // Restarts even when the flag does not change, so the next step is a full interval after the
    // latest call.
    walkingClock.restart();
}

void Player::punch()
{
    interruptState(actionState("punch"));
}

void Player::arrow()
{
    interruptState(actionState("arrow"));
}

void Player::spellcast()
{
    // Queued, where punch and arrow interrupt the current state.
    queueState(actionState("spellcast"));
}

void Player::dance()
{
    queueState(actionState("dance"));
}

bool Player::update()
{
    Item::update();
    // At most one step per call: after a 200 ms gap the player takes one step, not two, because
    // the restart drops the surplus.
    if (walkingFlag && walkingClock.getElapsedTime().asMilliseconds() >= StepMilliseconds) {
        animationStep();
        walkingClock.restart();
    }
    return false;
}

sf::Vector2f Player::getGlobalCenter() const
{
    const auto bounds = getGlobalBounds();
    return {bounds.left + bounds.width / 2.f, bounds.top + bounds.height / 2.f};
}

std::string Player::actionState(const std::string& action) const
{
    const char* word = "";
    switch (direction) {
    case Up: word = "up"; break;
    case Down: word = "down"; break;
    case Left: word = "left"; break;
    case Right: word = "right"; break;
    // A direction outside the four leaves the word empty, giving a name such as "_punch".
    default: break;
    }
    return std::string(word) + "_" + action;
}

} // namespace dz
