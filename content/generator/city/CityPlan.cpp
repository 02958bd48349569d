/*
 * Lays out the city as hand-placed tile coordinates and derives from them what a map needs: ground
 * types, road crossings, traffic entry points and named zones. All of it starts from plan(), which
 * builds the layout once and shares it read-only. groundMap() paints the roads onto a grid,
 * intersections() reads that grid to see which arms of a crossing carry on, and zones() layers
 * names over both. Nothing derived is cached, so each call does the work again. Crossings point
 * back into the shared plan, which therefore has to stay in place for as long as they are used.
 */
#include "city/CityPlan.hpp"
#include "world/SceneNames.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <stdexcept>
#include <tuple>

namespace dz::content::city {

// Both ends of the rectangle are inclusive, hence the - 1: a road with at = 12 and a width of 4
// covers columns 12 to 15. The field at is the first tile across the road, its left column or top
// row, and not its middle line.
TileRect Road::area() const
{
    if (axis == Axis::Vertical) {
        return {at, from, at + width() - 1, to};
    }
    return {from, at, to, at + width() - 1};
}

// The vertical road gives the box its width and the horizontal road gives it its height. Both road
// pointers have to be set before this is called.
TileRect Intersection::box() const
{
    return {position.x, position.y, position.x + vertical->width() - 1, position.y + horizontal->width() - 1};
}

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. A district without an entry makes at() throw std::out_of_range, so a new enumerator
// needs a line here too.
const DistrictInfo& districtInfo(District district)
{
    static const std::map<District, DistrictInfo> infos{
        {District::Woods, {"Old Pine Woods", "Old Pine Woods: tall pines, short signal, one abandoned summer camp."}},
        {District::Chinatown, {"Chinatown", "Chinatown: lanterns, lucky cats and the best dumplings in Zarvello."}},
        {District::Downtown, {"Downtown", "Downtown: glass towers, lawyers in a hurry and pigeons in charge."}},
        {District::Medical, {"Medical District", "Medical District: where Zarvello goes to say \"ouch\" politely."}},
        {District::Euclid, {"Euclid Heights", "Euclid Heights: lawns, hedges and neighbours who wave too much."}},
        {District::Park, {"Zarvello Park", "Zarvello Park: ducks, swings and a mime who will not talk about it."}},
        {District::Airport, {"Airport Road", "Airport Road: hangars, runways and the smell of jet fuel and hot dogs."}},
    };
    return infos.at(district);
}

// The tests run from the top and the first match wins, so their order is part of the map. For
// example, (85, 57) passes x < 86 and y < 58 and is Chinatown, while its neighbour (86, 57) falls
// through to Downtown. Coordinates are not checked against the map: any pair gets a district.
District districtAt(int x, int y)
{
    // The districts are cut along the middle of the streets between them, so
    // every tile off the streets falls in exactly one.
    if (x < 86) {
        if (y < 58) {
            return (y < 16 || x < 14) ? District::Woods : District::Chinatown;
        }
        return District::Euclid;
    }
    if (y < 16) {
        return District::Medical;
    }
    if (x >= 130 && y < 58) {
        return District::Medical;
    }
    // Has to come before the park test, because x >= 158 also satisfies x >= 130. Tile (170, 60)
    // stops here as Airport, while (140, 60) goes on to Park.
    if (y >= 102 || x >= 158) {
        return District::Airport;
    }
    if (x >= 130) {
        return District::Park;
    }
    return District::Downtown;
}

namespace {

// Entries are filled in by position, so a reordered field in the plan's structs would silently
// shift values of the same type. The order within the lists matters as well: later features cover
// earlier ones, and zones() lets later roads, spots and buildings overwrite earlier ones.
Plan makePlan()
{
    Plan p;
    using enum Axis;
    using enum Lanes;
    // Roads made of several entries share one text, because zones() joins entries into one zone
    // only if both name and description are equal.
    const std::string ring = "Ring Road: the long way round, and the cars never tire of it.";
    const std::string hospitalDrive = "Hospital Drive: ambulances only. Also taxis. Also everybody.";
    const std::string departures = "Departures Loop: drop off, wave, drive on. No hugging in the bus lane.";
    // The last three numbers are at, from and to, all inclusive. A crossing is found only where
    // each road spans the full width of the other, so a street that ends at a junction must run to
    // its far side: the ring's top row is 14, and the streets that begin there start at 14, not
    // below it. Pine Road does the reverse and stops at 13, just short of the ring, so it adds an
    // arm to the ring's corner without making a second crossing.
    p.roads = {
        // The ring road around the city centre; its north-west corner carries on
        // north as Pine Road and its south-east corner east as Airport Road.
        {"Ring Road", "Ring Rd", ring, Horizontal, Double, 14, 12, 159},
        {"Ring Road", "Ring Rd", ring, Horizontal, Double, 100, 12, 159},
        {"Ring Road", "Ring Rd", ring, Vertical, Double, 12, 14, 103},
        {"Ring Road", "Ring Rd", ring, Vertical, Double, 156, 14, 103},
        {"Pine Road", "Pine Rd", "Pine Road: leads north into the woods. The woods did not ask for it.", Vertical,
            Double, 12, 0, 13},
        {"Airport Road", "Airport Rd", "Airport Road: everything at the end of it is leaving.", Horizontal, Double,
            100, 160, 191},
        // The two avenues cross the whole map.
        {"Zarvello Avenue", "Zarvello Ave", "Zarvello Avenue: four lanes, two directions, zero patience.", Vertical,
            Double, 84, 0, 119},
        {"Central Avenue", "Central Ave", "Central Avenue: the main artery. Mind the clots.", Horizontal, Double, 56,
            0, 191},
        // Streets.
        {"Jade Street", "Jade St", "Jade Street: red lanterns all the way down to the suburbs.", Vertical, Single, 40,
            14, 119},
        {"Dragon Street", "Dragon St", "Dragon Street: no dragons reported since the last budget cut.", Vertical,
            Single, 62, 14, 103},
        {"Court Street", "Court St", "Court Street: lawyers cross here without looking. Do not copy them.", Vertical,
            Single, 106, 14, 103},
        {"Mercy Street", "Mercy St", "Mercy Street: named by an optimist.", Vertical, Single, 128, 0, 103},
        {"Lotus Street", "Lotus St", "Lotus Street: smells of tea, sounds of karaoke.", Horizontal, Single, 34, 0,
            129},
        {"Maple Street", "Maple St", "Maple Street: quiet, leafy, suspiciously well swept.", Horizontal, Single, 78,
            12, 129},
        // The hospital's ambulance loop and the airport's drop-off loop.
        {"Hospital Drive", "Hospital Dr", hospitalDrive, Vertical, Single, 132, 14, 44},
        {"Hospital Drive", "Hospital Dr", hospitalDrive, Vertical, Single, 152, 14, 44},
        {"Hospital Drive", "Hospital Dr", hospitalDrive, Horizontal, Single, 43, 132, 153},
        {"Departures Loop", "Departures", departures, Vertical, Single, 170, 92, 103},
        {"Departures Loop", "Departures", departures, Vertical, Single, 184, 92, 103},
        {"Departures Loop", "Departures", departures, Horizontal, Single, 92, 170, 185},
    };

    using enum Style;
    // Shortens the entries below. onSelect stays empty unless it is given, and Camp Evergreen is
    // the one door here that passes it.
    const auto enter = [](std::string name, std::string description, std::string scene,
                           std::string onSelect = {}) {
        return Entrance{std::move(name), std::move(description), std::move(scene), std::move(onSelect)};
    };
    // The last field is the entrance. Where it is left empty, zones() offers no scene and, if the
    // building has a facade, builds a shut-door zone from the sign instead, so the sign's wording
    // reaches the player as a name.
    p.buildings = {
        // The eight doors of the city.
        {Apartment, {46, 63, 57, 74}, "EUCLID HOUSE", Ink::Clay,
            enter("Euclid House", "Euclid House, your home. Press SPACE to go in.", scenes::EuclidHouse)},
        {Hospital, {136, 19, 149, 39}, "HOSPITAL", Ink::Clear,
            enter("Hospital", "Zarvello General Hospital. Press SPACE to get patched up.", scenes::Hospital)},
        {Courthouse, {90, 38, 103, 52}, "COURTHOUSE", Ink::Clear,
            enter("Courthouse", "The Courthouse. Justice is blind, but it reads the papers. SPACE to enter.",
                scenes::CourthouseInterior)},
        {PoliceStation, {110, 39, 125, 52}, "POLICE", Ink::Clear,
            enter("Police Station", "Police Station. Lost something? Found something? Press SPACE.",
                scenes::PoliceStationInterior)},
        {FireStation, {91, 63, 102, 74}, "FIRE STATION", Ink::Clear,
            enter("Fire Station", "Fire Station No. 1. Press SPACE to meet the dalmatian.", scenes::FireStationInterior)},
        {Pagoda, {45, 20, 58, 30}, "GOLDEN DRAGON", Ink::Maroon,
            enter("Golden Dragon", "Golden Dragon restaurant. Dumplings! Press SPACE to go in.",
                scenes::ChineseRestaurantInterior)},
        {Cabin, {40, 2, 47, 8}, "CAMP OFFICE", Ink::Clear,
            enter("Camp Evergreen", "Camp Evergreen. Closed since 1987. The door is open. Press SPACE.",
                scenes::DeathCampInterior, "onCampGate")},
        {Terminal, {165, 79, 190, 88}, "ZARVELLO AIRPORT", Ink::Clear,
            enter("Zarvello Airport", "Zarvello Airport. Flights to anywhere sunny. Press SPACE to go in.",
                scenes::ZarvelloAirport)},

        // Chinatown.
        {Pagoda, {18, 20, 24, 28}, "TEA", Ink::Maroon, {}},
        {Pagoda, {26, 20, 31, 28}, "HERBS", Ink::Teal, {}},
        {Pagoda, {33, 20, 38, 28}, "KARAOKE", Ink::Plum, {}},
        {Pagoda, {66, 20, 73, 28}, "BAKERY", Ink::Orange, {}},
        {Pagoda, {75, 20, 82, 28}, "MAHJONG", Ink::Forest, {}},
        {Pagoda, {18, 39, 27, 50}, "KUNG FU", Ink::Maroon, {}},
        {Shop, {30, 43, 37, 50}, "GIFTS", Ink::Rose, {}},
        {Pagoda, {44, 38, 51, 50}, "LAUNDRY", Ink::Teal, {}},
        {Pagoda, {66, 39, 73, 50}, "GROCERY", Ink::Red, {}},
        {Pagoda, {75, 39, 82, 50}, "FORTUNES", Ink::Plum, {}},

        // Downtown.
        {Tower, {90, 19, 96, 30}, "TIMES", Ink::Ocean, {}},
        {Tower, {98, 19, 104, 30}, "INSURE", Ink::Stone, {}},
        {Tower, {110, 19, 118, 30}, "MEGACORP", Ink::Teal, {}},
        {Tower, {120, 19, 126, 30}, "HOTEL", Ink::Plum, {}},
        {Shop, {90, 82, 96, 90}, "PIZZA", Ink::Maroon, {}},
        {Shop, {98, 82, 104, 90}, "CINEMA", Ink::Indigo, {}},
        {Tower, {110, 81, 117, 93}, "BANK", Ink::Ocean, {}},
        {Shop, {119, 84, 126, 92}, "DINER", Ink::Red, {}},

        // Euclid Heights.
        {House, {18, 62, 23, 67}, "", Ink::Sky, {}},
        {House, {25, 62, 30, 67}, "", Ink::Lemon, {}},
        {House, {32, 62, 37, 67}, "", Ink::Peach, {}},
        {House, {18, 70, 23, 75}, "", Ink::Lime, {}},
        {House, {25, 70, 30, 75}, "", Ink::Ice, {}},
        {House, {32, 70, 37, 75}, "", Ink::Sand, {}},
        {Shop, {66, 64, 73, 72}, "CORNER SHOP", Ink::Forest, {}},
        {Shop, {75, 64, 82, 72}, "LAUNDROMAT", Ink::Sky, {}},
        {House, {18, 82, 23, 87}, "", Ink::Peach, {}},
        {House, {25, 82, 30, 87}, "", Ink::Sky, {}},
        {House, {32, 82, 37, 87}, "", Ink::Lemon, {}},
        {House, {18, 91, 23, 96}, "", Ink::Sand, {}},
        {House, {25, 91, 30, 96}, "", Ink::Lime, {}},
        {House, {32, 91, 37, 96}, "", Ink::Ice, {}},
        {Apartment, {45, 82, 58, 92}, "SCHOOL", Ink::Maroon, {}},
        {House, {66, 82, 71, 87}, "", Ink::Lemon, {}},
        {House, {74, 82, 79, 87}, "", Ink::Peach, {}},
        {House, {66, 91, 71, 96}, "", Ink::Sky, {}},
        {House, {74, 91, 79, 96}, "", Ink::Sand, {}},
        {House, {2, 62, 8, 67}, "", Ink::Lime, {}},
        {House, {2, 71, 8, 76}, "", Ink::Peach, {}},
        {House, {2, 81, 8, 86}, "", Ink::Sky, {}},
        {House, {2, 90, 8, 95}, "", Ink::Lemon, {}},
        {House, {2, 106, 8, 111}, "", Ink::Sand, {}},
        {House, {16, 106, 22, 111}, "", Ink::Ice, {}},
        {House, {26, 106, 32, 111}, "", Ink::Peach, {}},
        {House, {46, 106, 52, 111}, "", Ink::Lime, {}},
        {House, {56, 106, 62, 111}, "", Ink::Sky, {}},
        {House, {68, 106, 74, 111}, "", Ink::Lemon, {}},

        // Medical District.
        {Clinic, {133, 47, 140, 53}, "PHARMACY", Ink::Clear, {}},
        {Clinic, {144, 47, 151, 53}, "DENTIST", Ink::Clear, {}},
        {Clinic, {90, 2, 103, 10}, "MED SCHOOL", Ink::Clear, {}},
        {Clinic, {164, 3, 176, 11}, "LABS", Ink::Clear, {}},
        {Clinic, {178, 40, 189, 49}, "CLINIC", Ink::Clear, {}},

        // Airport Road.
        {Warehouse, {90, 106, 101, 114}, "CARGO", Ink::Clear, {}},
        {Hangar, {104, 106, 117, 115}, "HANGAR 2", Ink::Clear, {}},
        {Warehouse, {161, 62, 168, 70}, "RENTALS", Ink::Clear, {}},

        // Camp Evergreen's other cabins.
        {Cabin, {24, 3, 29, 8}, "", Ink::Clear, {}},
        {Cabin, {31, 3, 36, 8}, "", Ink::Clear, {}},
        {Cabin, {51, 3, 56, 8}, "", Ink::Clear, {}},
    };

    using enum FeatureKind;
    // Painted in list order, so a detail has to follow the ground it lies on: the pond comes after
    // the park's lawn, and the fountain after its plaza. The runway is the exception. It is listed
    // before the lawn that overlaps it, and the partition after the list moves it to the end. That
    // partition has to be the stable one, or the order of all the other features would be lost.
    p.features = {
        // The woods first: everything else is painted over them.
        {Pines, {0, 0, 83, 12}},
        {Pines, {0, 0, 10, 54}},
        {Campground, {21, 1, 60, 11}},
        {Path, {16, 10, 39, 11}},
        // Chinatown squares and gardens.
        {Plaza, {17, 29, 38, 32}},
        {Plaza, {43, 31, 60, 32}},
        {Plaza, {43, 19, 44, 32}},
        {Plaza, {59, 19, 60, 32}},
        {Garden, {65, 29, 82, 32}},
        {Plaza, {17, 51, 38, 54}},
        {Garden, {53, 38, 60, 54}},
        {Plaza, {65, 51, 82, 54}},
        // Downtown.
        {Plaza, {89, 31, 104, 32}},
        {Plaza, {109, 31, 126, 32}},
        {Plaza, {89, 53, 104, 54}},
        {Plaza, {109, 53, 126, 54}},
        {Plaza, {89, 75, 104, 76}},
        {Plaza, {109, 61, 126, 76}},
        {Fountain, {115, 66, 120, 71}},
        {Trees, {109, 61, 111, 76}},
        {Parking, {89, 93, 104, 98}},
        {Plaza, {109, 94, 126, 98}},
        // Euclid Heights.
        {Garden, {17, 61, 38, 76}},
        {Garden, {43, 61, 45, 76}},
        {Garden, {58, 61, 60, 76}},
        {Lawn, {43, 93, 60, 98}},
        {Garden, {17, 81, 38, 98}},
        {Garden, {65, 81, 82, 98}},
        {Garden, {0, 61, 10, 98}},
        {Garden, {0, 105, 83, 119}},
        {Trees, {0, 112, 83, 119}},
        // The park.
        {Lawn, {131, 61, 154, 98}},
        {Trees, {131, 61, 154, 98}},
        {Path, {131, 77, 154, 78}},
        {Path, {141, 61, 142, 98}},
        {Pond, {145, 63, 153, 72}},
        {Playground, {134, 80, 146, 89}},
        // Medical District.
        {Lawn, {135, 19, 150, 41}},
        {Lawn, {131, 46, 154, 54}},
        {Helipad, {133, 2, 143, 11}},
        {Parking, {105, 2, 126, 11}},
        {Lawn, {145, 0, 155, 12}},
        {Trees, {145, 0, 155, 12}},
        {Lawn, {161, 0, 191, 54}},
        {Trees, {161, 13, 176, 54}},
        {Parking, {178, 15, 190, 36}},
        // Airport Road.
        {Parking, {169, 62, 190, 75}},
        {Lawn, {161, 71, 168, 77}},
        {Lawn, {173, 95, 182, 98}},
        {Runway, {120, 106, 191, 117}},
        {Lawn, {161, 105, 191, 119}},
        {Lawn, {88, 116, 119, 119}},
        {Lawn, {131, 105, 155, 119}},
    };
    // The runway goes over the lawn painted around it.
    std::stable_partition(p.features.begin(), p.features.end(),
        [](const Feature& feature) { return feature.kind != Runway; });

    // These rectangles are tied by hand to the features above. The playground and the pond repeat
    // theirs exactly, and City Plaza reaches two tiles past the fountain on each side (113 to 122
    // around 115 to 120). Moving a feature means moving its spot as well.
    p.spots = {
        {"Playground", "The playground: swings, a slide and a sandbox with a strict no-adults policy.",
            {134, 80, 146, 89}, "onPlayground"},
        {"Duck Pond", "The duck pond. The ducks run this park and they know it.", {145, 63, 153, 72}, "onDuckPond"},
        {"City Plaza", "City Plaza. Toss a coin in the fountain for luck (SPACE).", {113, 64, 122, 73}, "onFountain"},
    };

    // A position of -1, -1 is no tile of the map. It marks the coins and dollars that may turn up
    // anywhere, so code that reads x and y as a tile must test for it first.
    p.items = {
        // Characters, person-sized.
        {"hotdog_vendor", 109, 64, 0.F, 1.F},
        // A row back from the pavement, so people can pass in front of him.
        {"street_musician", 124, 73, 0.F, 1.F},
        {"tourist", 89, 61, 0.F, 1.F},
        {"newsstand", 89, 51, 0.F, 1.F},
        {"lucky_cat", 47, 31, 0.F, 1.F},
        {"lemonade_stand", 58, 74, 0.F, 1.F},
        {"mime", 137, 70, 0.F, 1.F},
        {"pigeons", 118, 74, 0.F, 1.F},
        // The badge an officer lost in the park.
        {"police_badge", 151, 94, 0.F, {}},
        // Money on the pavements, some back after a while, some anywhere.
        {"coin", 20, 33, 45.F, {}},
        {"coin", 70, 55, 45.F, {}},
        {"coin", 99, 60, 45.F, {}},
        {"coin", 125, 77, 45.F, {}},
        {"coin", 140, 61, 45.F, {}},
        {"coin", 39, 79, 45.F, {}},
        {"coin", 61, 99, 45.F, {}},
        {"coin", 160, 99, 45.F, {}},
        {"coin", 13, 12, 45.F, {}},
        {"coin", 88, 13, 45.F, {}},
        {"coin", -1, -1, 60.F, {}},
        {"coin", -1, -1, 60.F, {}},
        {"coin", -1, -1, 60.F, {}},
        {"coin", -1, -1, 60.F, {}},
        {"dollar", 136, 92, 120.F, {}},
        {"dollar", 29, 53, 120.F, {}},
        {"dollar", 105, 96, 120.F, {}},
        {"dollar", 180, 91, 120.F, {}},
        {"dollar", -1, -1, 180.F, {}},
        {"dollar", -1, -1, 180.F, {}},
    };
    // Matched by the first field of the items, so all coins share one function, wherever they lie.
    // police_badge has no entry, so a lookup must allow for an item without a script.
    p.itemScripts = {
        {"coin", "onCoin"},
        {"dollar", "onDollar"},
        {"hotdog_vendor", "onHotDogVendor"},
        {"street_musician", "onStreetMusician"},
        {"tourist", "onTourist"},
        {"newsstand", "onNewsstand"},
        {"lucky_cat", "onLuckyCat"},
        {"lemonade_stand", "onLemonadeStand"},
        {"mime", "onMime"},
        {"pigeons", "onPigeons"},
    };
    // Two rows below Euclid House, which covers columns 46 to 57 and rows 63 to 74, and just above
    // Maple Street's pavement in row 77. If the house or the street moves, this has to follow.
    p.start = {53, 76};
    return p;
}

} // namespace

// The static is built on the first call, and the language makes that first call safe to race
// between threads. The object never moves or changes afterwards, which is what lets Intersection
// hold plain pointers to its roads.
const Plan& plan()
{
    static const Plan built = makePlan();
    return built;
}

// Returns a fresh grid each time. Tiles that no road or pavement touches stay Lot, and zones()
// relies on that to tell streets from building land.
TileGrid<Ground> groundMap()
{
    TileGrid<Ground> ground(Columns, Rows, Ground::Lot);
    const auto& roads = plan().roads;
    // Pavements first, one tile each side and one past each end (the corners);
    // then the asphalt of every road, which wins where roads cross.
    for (const auto& road : roads) {
        // The pavement rectangles may start off the map: Pine Road begins at row 0, so its
        // pavement begins at row -1. fill() has to cope with such rectangles.
        const auto area = road.area();
        if (road.axis == Axis::Vertical) {
            ground.fill({area.left - 1, area.top - 1, area.left - 1, area.bottom + 1}, Ground::Sidewalk);
            ground.fill({area.right + 1, area.top - 1, area.right + 1, area.bottom + 1}, Ground::Sidewalk);
        } else {
            ground.fill({area.left - 1, area.top - 1, area.right + 1, area.top - 1}, Ground::Sidewalk);
            ground.fill({area.left - 1, area.bottom + 1, area.right + 1, area.bottom + 1}, Ground::Sidewalk);
        }
    }
    // Must remain a second loop. If each road laid pavement and asphalt together, Jade Street's
    // pavement in column 39 would cut through the ring road, which is listed earlier, and
    // intersections() would then miss the western arm of that crossing.
    for (const auto& road : roads) {
        ground.fill(road.area(), Ground::Lane);
    }
    return ground;
}

// The words stand in the order of the Shape enumerators, whose value is used as the index, so both
// must change together. A value past the ninth word makes at() throw. The returned text is a
// literal and needs no freeing.
const char* shapeWord(Shape shape)
{
    static constexpr std::array<const char*, 9> Words{"L0", "L90", "L180", "L270", "T0", "T90", "T180", "T270",
        "CROSS"};
    return Words.at(static_cast<std::size_t>(shape));
}

namespace {

// The number in a shape's name is a clockwise turn. T0 lacks its northern arm, T90 the eastern,
// T180 the southern and T270 the western. L0 joins north and east, L90 east and south, and so on
// round.
Shape shapeOf(bool north, bool south, bool west, bool east)
{
    const int arms = int{north} + int{south} + int{west} + int{east};
    if (arms == 4) {
        return Shape::Cross;
    }
    if (arms == 3) {
        if (!north) {
            return Shape::T0;
        }
        if (!east) {
            return Shape::T90;
        }
        if (!south) {
            return Shape::T180;
        }
        // With three arms, and north, east and south all present, the missing one can only be
        // west.
        return Shape::T270;
    }
    if (arms == 2) {
        if (north && east) {
            return Shape::L0;
        }
        if (east && south) {
            return Shape::L90;
        }
        if (south && west) {
            return Shape::L180;
        }
        if (north && west) {
            return Shape::L270;
        }
    }
    // Reached with fewer than two arms, or with two that face each other, such as north and south
    // alone. Neither is a junction, so a badly placed road in the plan stops the build of the
    // crossings here instead of giving a wrong shape.
    throw std::logic_error("roads overlap without forming an intersection");
}

} // namespace

// Tries every horizontal road against every vertical one. Arms are read from the painted ground
// and not from the two roads' own lengths, so a third road that carries on from a corner counts as
// well. At (12, 14) the ring turns, but Pine Road's asphalt lies to the north, so the arms are
// north, south and east and the result is T270, not L90.
std::vector<Intersection> intersections()
{
    const auto ground = groundMap();
    // The contains() test comes first so that a look past the edge of the map answers "no lane"
    // instead of reading outside the grid.
    const auto lane = [&ground](int x, int y) { return ground.contains(x, y) && ground.at(x, y) == Ground::Lane; };
    std::vector<Intersection> result;
    for (const auto& horizontal : plan().roads) {
        if (horizontal.axis != Axis::Horizontal) {
            continue;
        }
        for (const auto& vertical : plan().roads) {
            if (vertical.axis != Axis::Vertical) {
                continue;
            }
            const auto h = horizontal.area();
            const auto v = vertical.area();
            // Each road must span the other completely; touching or a partial overlap is not
            // enough. Court Street (rows 14 to 103) passes for Central Avenue at row 56. Pine Road
            // fails against the ring at row 14, because it ends at row 13.
            const bool crosses = v.left >= h.left && v.right <= h.right && h.top >= v.top && h.bottom <= v.bottom;
            if (!crosses) {
                continue;
            }
            const TileRect box{v.left, h.top, v.right, h.bottom};
            // An arm carries on where both driven lanes continue past the box.
            const int southLane = box.left;
            // Traffic keeps to the right: southbound cars use the vertical road's first column and
            // westbound cars the horizontal road's first row, with the opposite lane offset()
            // tiles further on. entries() places cars by the same rule, so the two have to agree.
            const int northLane = box.left + vertical.offset();
            const int westLane = box.top;
            const int eastLane = box.top + horizontal.offset();
            const bool north = lane(southLane, box.top - 1) && lane(northLane, box.top - 1);
            const bool south = lane(southLane, box.bottom + 1) && lane(northLane, box.bottom + 1);
            const bool west = lane(box.left - 1, westLane) && lane(box.left - 1, eastLane);
            const bool east = lane(box.right + 1, westLane) && lane(box.right + 1, eastLane);
            // The pointers lead to the roads inside plan(), not to copies, since the loops run
            // over references.
            result.push_back({{box.left, box.top}, shapeOf(north, south, west, east), &horizontal, &vertical});
        }
    }
    // Listed row by row, west to east, as a map author would.
    std::sort(result.begin(), result.end(), [](const Intersection& a, const Intersection& b) {
        return std::tie(a.position.y, a.position.x) < std::tie(b.position.y, b.position.x);
    });
    return result;
}

// Gives one entry for each end of a road that reaches the map's edge, in the lane that drives
// inwards. Pine Road (rows 0 to 13) gives only "down" at (12, 0), while a road that crosses the
// whole map gives two. Roads that touch no edge give none.
std::vector<Entry> entries()
{
    std::vector<Entry> result;
    for (const auto& road : plan().roads) {
        const auto area = road.area();
        if (road.axis == Axis::Vertical) {
            if (area.top <= 0) {
                result.push_back({{road.at, 0}, "down"});
            }
            if (area.bottom >= Rows - 1) {
                result.push_back({{road.at + road.offset(), Rows - 1}, "up"});
            }
        } else {
            if (area.left <= 0) {
                result.push_back({{0, road.at + road.offset()}, "right"});
            }
            if (area.right >= Columns - 1) {
                result.push_back({{Columns - 1, road.at}, "left"});
            }
        }
    }
    return result;
}

namespace {

// Identity of a zone while zones() is collecting: two labels are the same zone only if all four
// texts match.
struct Label {
    std::string name;
    std::string description;
    std::string scene;
    std::string onSelect;

    // Lets Label be a map key. A field left out of this comparison would make labels that differ
    // only there count as equal, and their zones would merge.
    bool operator<(const Label& other) const
    {
        return std::tie(name, description, scene, onSelect)
            < std::tie(other.name, other.description, other.scene, other.onSelect);
    }
};

} // namespace

// Turns a sign in capitals into a readable name: "KUNG FU" becomes "Kung Fu". Only a space starts
// a new word, and an empty sign gives an empty name.
std::string signName(const std::string& sign)
{
    std::string name;
    bool wordStart = true;
    for (const char letter : sign) {
        // std::toupper and std::tolower are undefined for negative values, which a plain char can
        // hold, hence the unsigned byte.
        const auto byte = static_cast<unsigned char>(letter);
        name += static_cast<char>(wordStart ? std::toupper(byte) : std::tolower(byte));
        wordStart = letter == ' ';
    }
    return name;
}

// Paints zone ids onto a grid in layers, each over the last: districts, streets, crossings, spots
// and finally doors. Every tile thus ends with exactly one id, that of the most specific place.
// The grid is then cut into rectangles for each id.
std::vector<ZoneArea> zones()
{
    std::vector<Label> labels;
    std::map<Label, int> known;
    // Returns the id of an equal label or adds a new one, the id being its index in labels. All
    // four Ring Road entries carry the same name and text, so they get one id and end up as one
    // zone.
    const auto labelOf = [&labels, &known](const Label& label) {
        const auto found = known.find(label);
        if (found != known.end()) {
            return found->second;
        }
        labels.push_back(label);
        return known[label] = static_cast<int>(labels.size()) - 1;
    };

    // The -1 is only a placeholder. The loops below give every tile a district, which they must,
    // because the ids are used as vector indexes at the end.
    TileGrid<int> grid(Columns, Rows, -1);
    for (int y = 0; y < Rows; ++y) {
        for (int x = 0; x < Columns; ++x) {
            const auto& district = districtInfo(districtAt(x, y));
            grid.at(x, y) = labelOf({district.name, district.description, {}, {}});
        }
    }
    // Streets with their pavements, then the corners where two meet.
    const auto ground = groundMap();
    for (const auto& road : plan().roads) {
        const int id = labelOf({road.name, road.description, {}, {}});
        // Widened by the pavement on both sides but not past the ends. Where roads overlap, the
        // later one takes the tiles until the crossings are painted below.
        auto area = road.area();
        if (road.axis == Axis::Vertical) {
            area = {area.left - 1, area.top, area.right + 1, area.bottom};
        } else {
            area = {area.left, area.top - 1, area.right, area.bottom + 1};
        }
        for (int y = area.top; y <= area.bottom; ++y) {
            for (int x = area.left; x <= area.right; ++x) {
                if (ground.contains(x, y) && ground.at(x, y) != Ground::Lot) {
                    grid.at(x, y) = id;
                }
            }
        }
    }
    for (const auto& crossing : intersections()) {
        // A corner of one road (the ring, a loop) keeps that road's name.
        std::string name = crossing.horizontal->name;
        if (crossing.vertical->name != name) {
            // Always the horizontal road first, as in "Central Ave / Jade St". Jade Street meets
            // the ring twice, and both crossings get the same name and so share one zone.
            name = crossing.horizontal->shortName + " / " + crossing.vertical->shortName;
        }
        const auto box = crossing.box();
        // The description stays empty, so a ring corner named "Ring Road" is still a different
        // label, and a different zone, from the road itself.
        const int id = labelOf({name, {}, {}, {}});
        // One tile wider than the box on each side, to take in the pavement corners.
        for (int y = box.top - 1; y <= box.bottom + 1; ++y) {
            for (int x = box.left - 1; x <= box.right + 1; ++x) {
                // grid and ground have the same size, so one contains() check covers both.
                if (grid.contains(x, y) && ground.at(x, y) != Ground::Lot) {
                    grid.at(x, y) = id;
                }
            }
        }
    }
    for (const auto& spot : plan().spots) {
        grid.fill(spot.rect, labelOf({spot.name, spot.description, {}, spot.onSelect}));
    }
    for (const auto& building : plan().buildings) {
        if (building.entrance) {
            const auto& door = *building.entrance;
            // Painted after the streets and spots so that a door keeps its whole entry zone, even
            // where that reaches onto ground already named.
            grid.fill(building.entryZone(), labelOf({door.name, door.description, door.scene, door.onSelect}));
        } else if (building.facade()) {
            // "BANK" gives the name "Bank" and the text "Bank: the door is shut. Press SPACE to
            // knock." All such doors call the same function and lead to no scene.
            const auto name = signName(building.sign);
            grid.fill(building.entryZone(),
                labelOf({name, name + ": the door is shut. Press SPACE to knock.", {}, ClosedDoorFunction}));
        }
    }

    // Kept in the order of labels, so that an id from the grid is also the index of its zone here.
    std::vector<ZoneArea> result(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        result[i] = {labels[i].name, labels[i].description, labels[i].scene, labels[i].onSelect, {}};
    }
    for (const auto& [id, rect] : coverWithRects(grid)) {
        result[static_cast<std::size_t>(id)].rects.push_back(rect);
    }
    // Drops labels whose tiles were all painted over by later layers. This has to come last:
    // erasing shifts the zones, and ids no longer match their indexes afterwards.
    std::erase_if(result, [](const ZoneArea& zone) { return zone.rects.empty(); });
    return result;
}

} // namespace dz::content::city
