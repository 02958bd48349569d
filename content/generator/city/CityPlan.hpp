#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/Palette.hpp"
#include "kit/TileGrid.hpp"

namespace dz::content::city {

// The one description of Zarvello. The map picture, the zones, the road
// notation the traffic drives on, the road mask and the item placements of the
// city are all derived from it, so they cannot disagree.
//
// Everything is measured in map tiles of 16 x 16 pixels; the city is shown at
// twice that size.
constexpr int Columns = 192;
constexpr int Rows = 120;
constexpr int TilePixels = 16;
constexpr float MapScale = 2.F;

enum class Axis { Vertical, Horizontal };
enum class Lanes { Single, Double };

// A straight piece of road. Its lanes start at `at` (the first column of a
// vertical road, the first row of a horizontal one) and it runs from tile
// `from` to tile `to` along its length. A single road is two tiles wide (one
// lane each way), a double road four (two lanes each way). Traffic keeps to
// the right: southbound vehicles use the first column, northbound ones the
// column after the centre line; westbound the first row, eastbound the row
// after the centre line.
struct Road {
    std::string name;
    std::string shortName; // for corners: "Central Ave / Jade St"
    std::string description;
    Axis axis;
    Lanes lanes;
    int at;
    int from;
    int to;

    int width() const { return lanes == Lanes::Single ? 2 : 4; }
    // The gap between the two driven lanes: 1 for single roads, 2 for double.
    int offset() const { return lanes == Lanes::Single ? 1 : 2; }
    TileRect area() const;
};

enum class District { Woods, Chinatown, Downtown, Medical, Euclid, Park, Airport };

struct DistrictInfo {
    std::string name;
    std::string description;
};
const DistrictInfo& districtInfo(District district);
// Every tile that is not street belongs to the district this answers.
District districtAt(int x, int y);

// How a building is painted. Every style has a roof seen from above and a
// front wall facing south (the picture's slight view from above), where its
// door, windows and sign are.
enum class Style {
    Tower, // downtown office block, flat roof with machinery
    Shop, // low shop with an awning
    Pagoda, // Chinatown, red roof with golden eaves
    House, // gabled family house
    Apartment, // brick block of flats
    Hospital,
    Courthouse,
    PoliceStation,
    FireStation,
    Terminal, // the airport
    Cabin, // log cabin in the woods
    Hangar,
    Warehouse,
    Clinic,
};

// A door the player can go through: the 2 x 2 tiles in front of a building's
// door (or a gate) are a zone with a transition to `scene`.
struct Entrance {
    std::string name;
    std::string description;
    std::string scene;
    std::string onSelect; // script function asked before going in; empty for none
};

struct Building {
    Style style;
    TileRect rect; // roof and front wall together
    std::string sign; // painted over the door; empty for none
    Ink wall = Ink::Clear; // Clear: the style's own colour
    std::optional<Entrance> entrance;
    int doorColumn = -1; // first of the two door columns; -1 centres the door

    // The two columns of the door (left one) and the 2 x 2 doorstep in front of it.
    int door() const { return doorColumn >= 0 ? doorColumn : rect.left + rect.width() / 2 - 1; }
    TileRect doorZone() const { return {door(), rect.bottom + 1, door() + 1, rect.bottom + 2}; }
    // Where SPACE reaches the door: the door itself and its doorstep, so the
    // player standing at the door (whose middle is a tile above the feet)
    // is already there.
    TileRect entryZone() const { return {door(), rect.bottom, door() + 1, rect.bottom + 2}; }
    // A signed building without a way in answers its door with a line.
    bool facade() const { return !entrance && !sign.empty(); }
};

// Ground and furniture that are not buildings.
enum class FeatureKind {
    Lawn, // grass
    Plaza, // cobbles
    Parking, // asphalt with bays and parked cars
    Pond,
    Playground,
    Trees, // round trees scattered over the area
    Pines, // the woods
    Garden, // hedged garden with flowers
    Runway,
    Campground, // trodden dirt
    Helipad,
    Fountain,
    Path, // dirt footpath
};

struct Feature {
    FeatureKind kind;
    TileRect rect;
};

// A zone that is not a street, a district or a door: a place with its own name
// and, if the player presses SPACE there, its own script function.
struct Spot {
    std::string name;
    std::string description;
    TileRect rect;
    std::string onSelect;
};

// An item placed on the city map; -1 is a random tile.
struct Placement {
    std::string item;
    int x;
    int y;
    float respawnDelay = 0.F;
    std::optional<float> scale; // both axes; none fits the item to one tile
};

struct Plan {
    std::vector<Road> roads;
    std::vector<Building> buildings;
    std::vector<Feature> features;
    std::vector<Spot> spots;
    std::vector<Placement> items;
    // The script function "lua/Zarvello.lua" runs when A is pressed on an
    // item of that type; types not listed are simply picked up.
    std::map<std::string, std::string> itemScripts;
    TileXY start;
};

const Plan& plan();

// --- derived from the plan ---------------------------------------------------

enum class Ground {
    Lot, // inside a block or outside the streets: the district's own ground
    Sidewalk,
    Lane, // asphalt that traffic drives on
};

// What every tile is, street-wise.
TileGrid<Ground> groundMap();

enum class Shape { L0, L90, L180, L270, T0, T90, T180, T270, Cross };
const char* shapeWord(Shape shape);

// Where a vertical and a horizontal road overlap. Its shape follows from which
// of its four sides the asphalt carries on.
struct Intersection {
    TileXY position; // top-left tile of the overlap
    Shape shape;
    const Road* horizontal;
    const Road* vertical;
    TileRect box() const;
};
std::vector<Intersection> intersections();

// Where vehicles come into the map: the inbound lane of every road that
// reaches the border, pointing inward.
struct Entry {
    TileXY tile;
    std::string direction; // "up", "down", "left", "right"
};
std::vector<Entry> entries();

// A zone of the map file: a name, its description, and the tile rectangles
// (inclusive) it covers. The zones of the city never overlap and cover every
// tile, so the HUD always has a name to show.
struct ZoneArea {
    std::string name;
    std::string description;
    std::string scene; // transition target; empty for none
    std::string onSelect;
    std::vector<TileRect> rects;
};
std::vector<ZoneArea> zones();

// The script function a facade's door zone runs.
constexpr const char* ClosedDoorFunction = "onClosedDoor";
// "KUNG FU" -> "Kung Fu": how a facade's sign names its door zone.
std::string signName(const std::string& sign);

} // namespace dz::content::city
