#include "ui/InventoryWindow.hpp"

#include <fmt/format.h>

#include "world/Item.hpp"
#include "world/Player.hpp"

namespace dz {

namespace {

constexpr float ShortGrowth = 175.f;
constexpr float LongGrowth = 350.f;

} // namespace

InventoryWindow::InventoryWindow(Screen& parent, const std::shared_ptr<Player>& player, bool debug)
    : OptionsWindow(parent), debug(debug)
{
    setAlignment(Alignment::Center);
    setText("You are carrying...");

    if (player) {
        for (const auto& item : player->getInventory()) {
            if (!item) {
                continue;
            }
            auto& group = groups[item->getDescription().id];
            if (group.count++ == 0) {
                group.item = item;
            }
        }
    }

    // Up to 4 types fit the box; 5 to 9 need twice its height, 10 or more four times.
    if (groups.size() > 9) {
        setHeight(box->getSize().y + LongGrowth);
    }
    if (groups.size() >= 5) {
        setHeight(box->getSize().y + ShortGrowth);
    }
    updateOptions();
}

void InventoryWindow::setDebug(bool flag)
{
    debug = flag;
    updateOptions();
}

void InventoryWindow::updateOptions()
{
    clearOptions();
    for (const auto& [id, group] : groups) {
        const auto& name = group.item->getDescription().name;
        addOption(debug ? fmt::format("{} ({}) x {}", name, id, group.count) : fmt::format("{} x {}", name, group.count));
    }
}

} // namespace dz
