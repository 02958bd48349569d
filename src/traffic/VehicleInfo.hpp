#pragma once

#include "world/ItemInfo.hpp"

#include <cstdint>
#include <string>

#include <SFML/System/Vector2.hpp>
#include <nlohmann/json_fwd.hpp>

namespace dz {

// One kind of vehicle from the city map's "vehicles" → "assets" list: an
// item description (sprite sheet with the states "up", "down", "left" and
// "right") plus how the kind drives.
struct VehicleInfo : ItemInfo {
    std::string hornSound; // "sounds/{}.wav" with the kind's "horn"
    sf::Vector2f speed;    // x: slowest, y: fastest, in pixels per movement step before scaling
    std::uint16_t damage = 0; // health taken from the player per collision
    ItemInstanceInfo instance; // placement keys read from the same object
};

// Reads one kind: the item keys, then "speed" (an {"x", "y"} object,
// required), "damage" (optional, 0 to 65535) and "horn" (required). The id
// becomes the kind's "name"; the texture is left for the vehicle factory.
// A missing or mistyped key raises the JSON library's error.
void from_json(const nlohmann::json& json, VehicleInfo& info);

} // namespace dz
