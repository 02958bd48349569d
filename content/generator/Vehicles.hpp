#pragma once

#include <nlohmann/json.hpp>

#include "Canvas.hpp"

namespace dz::content {

// The vehicle kinds of the city, as the entries of the map file's
// "vehicles" -> "assets" list: sprite sheet, states with hit boxes, speed
// range, damage and horn. Their pictures are made by addVehicles().
nlohmann::ordered_json vehicleAssets();

// A car of the city's traffic, nose up, outlined, without shadow: parked cars
// in the pictures are the same cars.
Canvas carSprite(Ink body);

} // namespace dz::content
