#include "ui/InventoryWindow.hpp"

#include <fmt/format.h>

namespace dz {

namespace {

constexpr float ShortGrowth = 175.f;
constexpr float LongGrowth = 350.f;

} // namespace

InventoryWindow::InventoryWindow(Screen& parent, const std::vector<InventoryEntry>& carried, bool debug)
    : OptionsWindow(parent), debug(debug)
{
    setAlignment(Alignment::Center);
    setText("You are carrying...");

    for (const auto& entry : carried) {
        auto& group = groups[entry.id];
        if (group.count++ == 0) {
            group.name = entry.name;
        }
    }

    // Up to 4 types fit the box; 5 to 9 need twice its height, 10 or more
    // four times. On a small canvas the box is only as tall as the canvas
    // allows, and the list scrolls (OptionsWindow).
    if (groups.size() > 9) {
        setHeight(requestedSize.y + LongGrowth);
    }
    if (groups.size() >= 5) {
        setHeight(requestedSize.y + ShortGrowth);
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
        const auto& name = group.name;
        addOption(debug ? fmt::format("{} ({}) x {}", name, id, group.count) : fmt::format("{} x {}", name, group.count));
    }
}

} // namespace dz
