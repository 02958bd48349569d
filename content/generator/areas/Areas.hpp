#pragma once

#include <string>
#include <vector>

#include "areas/AreaKit.hpp"
#include "kit/Canvas.hpp"
#include "kit/TileGrid.hpp"

namespace dz::content::areas {

// A door of an area: the tiles the player presses SPACE on, and the scene it
// leads to. A door with a script function asks it first (a gate that wants a
// ticket).
struct Door {
    std::string name;
    std::string description;
    std::string scene;
    TileRect rect;
    std::string onSelect = {};
};

// A named part of an area: the HUD shows its name while the player is in it,
// and SPACE there runs its script function if it has one.
struct Spot {
    std::string name;
    std::string description;
    TileRect rect;
    std::string onSelect = {};
};

// One item the map places, on a tile of the area.
struct Placement {
    std::string item; // the item type id, "items/<id>.json"
    int x;
    int y;
    double scale = 0.0; // 0: the game fits the item to one tile
    std::string onSelect = {};
    float respawnDelay = 0.F;
};

// One of the ten scenes beyond the city: its picture and what its map file
// says, from one description so the doors and spots sit where the picture
// draws them.
struct Area {
    std::string scene; // "EuclidHouse", ...
    std::string title; // what the HUD shows where no spot is
    std::string description;
    int columns;
    int rows;
    bool fillWindow; // rooms fill the window; larger areas scroll with the player
    TileXY start;
    std::string facing; // the player's state on arrival
    std::vector<Door> doors;
    std::vector<Spot> spots;
    std::vector<Placement> items;
    std::string music; // "music/<name>.wav"
};

// The player's sprite scale in rooms and outdoors; people placed in an area
// use the same scale so they stand as tall as Dabbo.
constexpr double RoomFigureScale = 1.25;
constexpr double OutdoorFigureScale = 1.0;

const std::vector<Area>& all();
const Area& byScene(const std::string& scene);
Picture paint(const Area& area);
std::string mapFile(const Area& area);

// The painters, one per area (AreaRooms.cpp and AreaOutdoors.cpp).
Picture euclidHouse();
Picture hospital();
Picture courthouse();
Picture policeStation();
Picture fireStation();
Picture chineseRestaurant();
Picture camp();
Picture airport();
Picture desert();
Picture africa();

} // namespace dz::content::areas
