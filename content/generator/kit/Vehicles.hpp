#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/Canvas.hpp"

namespace dz::content {

// The vehicle kinds of the city, as the entries of the map file's
// "vehicles" -> "assets" list: sprite sheet, states with hit boxes, speed
// range, damage and horn.
nlohmann::ordered_json vehicleAssets();

// The "texture" of every vehicle kind, in the order of vehicleAssets().
std::vector<std::string> vehicleTextures();

// The sprite sheet drawn on one of vehicleTextures(); throws
// std::invalid_argument for any other name.
Canvas vehicleSheet(const std::string& texture);

// A car of the city's traffic, nose up, outlined, without shadow: parked cars
// in the pictures are the same cars.
Canvas carSprite(Ink body);

} // namespace dz::content
