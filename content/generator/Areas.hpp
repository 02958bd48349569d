#pragma once

#include <string>
#include <vector>

#include "Canvas.hpp"
#include "TileGrid.hpp"

namespace dz::content::areas {

// A door of an area: the 2 x 2 tiles the player presses SPACE on, and the
// scene it leads to.
struct Door {
    std::string name;
    std::string description;
    std::string scene;
    TileRect rect;
};

// One of the ten scenes beyond the city: its picture and what its map file
// says, from one description so the doors sit where the picture draws them.
struct Area {
    std::string scene; // "EuclidHouse", ...
    std::string title; // what the HUD shows inside
    std::string description;
    int columns;
    int rows;
    bool fillWindow; // rooms fill the window; larger areas scroll with the player
    TileXY start;
    std::string facing; // the player's state on arrival
    std::vector<Door> doors;
};

const std::vector<Area>& all();
Canvas paint(const Area& area);
std::string mapFile(const Area& area);

} // namespace dz::content::areas
