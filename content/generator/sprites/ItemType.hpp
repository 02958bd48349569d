#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/AssetCatalog.hpp"
#include "kit/Canvas.hpp"
#include "kit/SheetBuilder.hpp"

namespace dz::content {

// An item type of the maps, written as its description "items/<id>.json"
// and its sprite sheet "items/<id>.png" with one animated state, "idle".
struct ItemType {
    std::string id;
    std::string name;
    std::string description;
    bool obtainable;
    int frameWidth;
    int frameHeight;
    unsigned timeStep;
    std::optional<HitBox> hitbox;
    std::function<std::vector<Canvas>()> frames;
    // Seconds until a taken item lies there again; 0, the game's own
    // default, is left out of the description.
    float respawnDelay = 0.F;
};

// Registers each type's sheet and description with the sprites family.
void addItemTypes(AssetCatalog& catalog, const std::vector<ItemType>& types);

} // namespace dz::content
