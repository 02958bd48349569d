#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "ui/CityMapWindow.hpp"

namespace dz {

// Reads the names a map shows on its overview (the optional "labels" key of
// a map file): a list of {"text", "x", "y", "kind", "vertical"} where x and
// y are the label's centre in tiles, "kind" is "district", "street" or
// "place", and "vertical" (optional, false) turns it with a north-south
// street. A map without the key has no labels. A label missing a key or with
// a wrong type raises the JSON library's error; an unknown kind raises
// std::runtime_error naming it.
std::vector<CityMapContent::Label> readMapLabels(const nlohmann::json& map);

} // namespace dz
