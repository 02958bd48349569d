/*
 * Describes ten playable scenes as plain tables and turns each into a picture and a JSON map file.
 * makeAreas gathers the tables once, all() keeps them for the life of the program, and addAreas
 * registers two producers per area that refer back into that list. mapFile assembles the JSON from
 * zonesOf, itemsOf and blockedOf, while paint finds the matching painter by scene name. Positions
 * are in tiles throughout. A table and its painter are joined by the scene name alone, so both
 * have to use the same one.
 */
#include "areas/Areas.hpp"

#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Families.hpp"
#include "areas/AreaKit.hpp"
#include "kit/SheetBuilder.hpp"
#include "world/SceneNames.hpp"

namespace dz::content::areas {

namespace {

// Spans two columns and two rows from the given top left tile: the camp's exit at 29, 37 becomes
// 29,37,30,38. onSelect stays empty, so zonesOf writes a transition with no script beside it. Pass
// what when the door leads somewhere other than the city, since the text is built from it and not
// from scene.
Door exitTo(const std::string& scene, const std::string& name, int x, int y, const std::string& what = "the city")
{
    // Door wants the name first and the scene third, unlike the parameters. All of them are
    // strings, so a mix-up would still compile.
    return {name, "Press SPACE to go back to " + what + ".", scene, {x, y, x + 1, y + 1}};
}

// Shared by the six room areas, which keeps their doors on the same tiles.
Door roomExit()
{
    return exitTo(scenes::City, "Exit", ExitColumn, ExitRow);
}

// Puts the player in the left column of the exit door, on the fourth row from the bottom, so a
// room is entered in line with its door.
const TileXY RoomStart{ExitColumn, RoomRows - 4};
// The same scales mapFile gives the player, so people placed at Person or Walker match the
// player's size. Person belongs in areas with fillWindow true, Walker in the scrolling ones.
constexpr double Person = RoomFigureScale;
constexpr double Walker = OutdoorFigureScale;
// Animals and small creatures are painted on small frames and placed larger.

Area euclidHouseArea()
{
    // The values follow Area's field order. Among the spots, order matters: Bed lies inside
    // Bedroom, Television inside Living Room and Fridge inside Kitchen, and zonesOf lets a later
    // spot overwrite an earlier one. Listing Bedroom after Bed would swallow the bed and its
    // script. The cat's scale comes to 2 * 1.25 = 2.5.
    return {scenes::EuclidHouse, "Euclid House", "Home sweet flat. The rent is due; the cat does not care.", RoomColumns,
        RoomRows, true, RoomStart, "up", {roomExit()},
        {
            {"Bedroom", "Your bedroom. The bed is unmade, as is tradition.", {1, 3, 10, 12}},
            {"Bed", "Your bed. Press SPACE to take a nap.", {2, 3, 3, 6}, "onBed"},
            {"Living Room", "The living room. The sofa remembers your shape.", {11, 3, 27, 16}},
            {"Television", "The television. Press SPACE to watch something.", {16, 3, 21, 6}, "onTelevision"},
            {"Kitchen", "The kitchen. It smells faintly of toast.", {28, 3, 38, 13}},
            {"Fridge", "The fridge hums a tune only it knows. Press SPACE.", {37, 3, 38, 5}, "onFridge"},
        },
        {
            {"cat", 6, 14, 2 * Person, "onCat"},
            {"wallet", 32, 9, 0.0, "onWallet"},
        },
        "music/home.wav"};
}

Area hospitalArea()
{
    // The lollipop's 0.0 and {} only hold the places of scale and onSelect, because the respawn
    // delay comes after them; itemsOf leaves both out of the file.
    return {scenes::Hospital, "Zarvello General", "Zarvello General. Please take a number and a deep breath.", RoomColumns,
        RoomRows, true, RoomStart, "up", {roomExit()},
        {
            {"Reception", "The reception desk. The nurse sees everyone, eventually.", {12, 3, 27, 9}},
            {"Ward", "The ward. Quiet please: people are getting better.", {1, 8, 12, 17}},
            {"Waiting Area", "The waiting area. Press SPACE to sit and wait.", {27, 9, 38, 17}, "onWaitingArea"},
            {"Vending Machine", "A vending machine: crisps and regret. Press A in front of it.", {35, 3, 38, 6}},
        },
        {
            {"nurse", 21, 7, Person, "onNurse"},
            {"doctor", 8, 13, Person, "onDoctor"},
            {"vending_machine", 36, 2, Person, "onVendingMachine"},
            {"lollipop", 15, 7, 0.0, {}, 90.F},
        },
        "music/hospital.wav"};
}

Area courthouseArea()
{
    // The gavel gives just its type and tile, so Placement's defaults apply: fitted to one tile,
    // no script, no respawn.
    return {scenes::CourthouseInterior, "Courthouse", "All rise! Or sit. The judge is not fussy before lunch.", RoomColumns,
        RoomRows, true, RoomStart, "up", {roomExit()},
        {
            {"Judge's Bench", "The bench of the Honourable Judge Marbleton.", {12, 3, 27, 7}},
            {"Clerk's Desk", "The clerk's desk, buried under forms about forms.", {2, 3, 10, 8}},
            {"Witness Stand", "The witness stand. Press SPACE to testify.", {29, 3, 36, 8}, "onWitnessStand"},
            {"Public Gallery", "The public gallery. The benches creak in legal Latin.", {2, 9, 37, 17}},
        },
        {
            {"judge", 19, 6, Person, "onJudge"},
            {"clerk", 6, 6, Person, "onClerk"},
            {"gavel", 34, 10},
        },
        "music/courthouse.wav"};
}

Area policeStationArea()
{
    // No spot here lies inside another, so their order decides only the order of the zones in the
    // file. The donut has a script and a respawn delay, and itemsOf writes both.
    return {scenes::PoliceStationInterior, "Police Station", "Zarvello Police. We serve, we protect, we drink coffee.",
        RoomColumns, RoomRows, true, RoomStart, "up", {roomExit()},
        {
            {"Front Desk", "The front desk. Take a number. The number is always 7.", {12, 3, 26, 10}},
            {"Holding Cells", "The holding cells. Press SPACE to peek in.", {1, 3, 10, 11}, "onCells"},
            {"Notice Board", "The notice board. Press SPACE to read the posters.", {28, 3, 33, 4},
                "onNoticeBoard"},
            {"Office", "The office: desks, computers and an ocean of coffee.", {27, 5, 38, 12}},
            {"Break Corner", "The break corner. The donuts are evidence.", {27, 13, 38, 17}},
        },
        {
            {"police_officer", 22, 8, Person, "onOfficer"},
            {"donut", 31, 14, 0.0, "onDonut", 60.F},
        },
        "music/police.wav"};
}

Area fireStationArea()
{
    // The script for the dog sits on the dalmatian item, not on the Spot's Bed zone beneath it,
    // which only has a description.
    return {scenes::FireStationInterior, "Fire Station", "Fire Station No. 1. Smells of rubber boots and heroism.",
        RoomColumns, RoomRows, true, RoomStart, "up", {roomExit()},
        {
            {"Engine Bay", "The engine bay. Engine 1 gleams like a red promise.", {1, 3, 12, 17}},
            {"Fire Pole", "The fire pole. Press SPACE to slide down it.", {21, 7, 23, 10}, "onFirePole"},
            {"Lockers", "The lockers. Each one smells of smoke and socks.", {25, 3, 38, 9}},
            {"Spot's Bed", "Spot's bed, and usually Spot. Mind the wagging tail.", {28, 14, 32, 16}},
        },
        {
            {"fire_captain", 14, 9, Person, "onCaptain"},
            {"firefighter", 26, 11, Person, "onFirefighter"},
            {"dalmatian", 29, 14, 2.0, "onDalmatian"},
            {"fire_helmet", 35, 10, 0.0, "onHelmet"},
        },
        "music/firestation.wav"};
}

Area restaurantArea()
{
    // Counter and Aquarium end on row 6 and Dining Room starts on row 7, so listing the big room
    // first or last makes no difference.
    return {scenes::ChineseRestaurantInterior, "Golden Dragon", "The Golden Dragon. Every table is the lucky table.",
        RoomColumns, RoomRows, true, RoomStart, "up", {roomExit()},
        {
            {"Dining Room", "The dining room. It smells of ginger and good ideas.", {1, 7, 38, 17}},
            {"Counter", "The counter. A golden cat waves at the till.", {26, 3, 38, 6}},
            {"Aquarium", "The aquarium. A goldfish named Fortune. Press SPACE.", {2, 3, 9, 6}, "onAquarium"},
        },
        {
            {"waiter", 23, 8, Person, "onWaiter"},
            {"diner", 6, 12, Person, "onDiner"},
            {"chopsticks", 31, 7},
        },
        "music/restaurant.wav"};
}

Area campArea()
{
    // Jetty runs out over Lake Evergreen around columns 48 to 51, rows 13 to 15. Being listed
    // later it wins those tiles, so standing there does not run onLake. The three camp_note
    // placements share one item type and differ by tile and script.
    return {scenes::DeathCampInterior, "Camp Evergreen", "Camp Evergreen. The crickets have been in charge since 1987.", 64,
        40, false, {30, 34}, "up", {exitTo(scenes::City, "Trail to Zarvello", 29, 37)},
        {
            {"Lake Evergreen", "Lake Evergreen. Something splashes. Press SPACE.", {48, 5, 63, 24}, "onLake"},
            {"Jetty", "The old jetty. Every plank has an opinion.", {45, 13, 51, 15}},
            {"Dead Campfire", "The campfire, cold since 1987. Press SPACE to poke it.", {29, 20, 33, 24},
                "onCampfire"},
            {"Cabin Chipmunk", "Cabin Chipmunk. Someone carved 'HELP' and then 'NEVER MIND'.", {16, 13, 21, 17}},
            {"Cabin Badger", "Cabin Badger. The bunk beds are stacked five high.", {24, 13, 29, 17}},
            {"Cabin Moose", "Cabin Moose. The door creaks in the key of E minor.", {36, 13, 41, 17}},
            {"Cabin Raccoon", "Cabin Raccoon. Occupied by raccoons. They pay no rent.", {16, 26, 21, 30}},
            {"Mess Hall", "The mess hall. Today's menu: mystery, again.", {39, 26, 46, 30}},
        },
        {
            {"ranger", 27, 25, Walker, "onRanger"},
            {"owl", 44, 21, 2 * Walker, "onOwl"},
            {"logbook", 50, 14},
            // In front of the cabins, low enough to stay clear of the HUD
            // where the player arrives.
            {"camp_note", 18, 20, 0.0, "onNoteChipmunk"},
            {"camp_note", 26, 20, 0.0, "onNoteBadger"},
            {"camp_note", 38, 20, 0.0, "onNoteMoose"},
        },
        "music/camp.wav"};
}

Area airportArea()
{
    // The two gates are written out instead of using exitTo because they are larger and carry a
    // script as well as a scene. The departures board fits between them, in columns 23 to 40. The
    // city exit ends on row 35, the last of the 36.
    return {scenes::ZarvelloAirport, "Zarvello Airport", "Zarvello Airport. Keep your luggage and your dignity with you.",
        64, 36, false, {31, 31}, "up",
        {
            exitTo(scenes::City, "Exit to the City", 31, 34),
            {"Gate A", "Gate A: flights to Arizona. Press SPACE to board.", scenes::ArizonaDesert, {1, 0, 22, 7},
                "onGateA"},
            {"Gate B", "Gate B: flights to Africa. Press SPACE to board.", scenes::Africa, {41, 0, 62, 7}, "onGateB"},
        },
        {
            {"Departures Board", "The departures board. Press SPACE to read it.", {23, 4, 40, 9},
                "onDeparturesBoard"},
            {"Ticket Desk", "The ticket desk: flights to Arizona and Africa.", {21, 10, 42, 15}},
            {"Waiting Area", "Rows of seats, all of them facing the wrong way.", {4, 16, 21, 28}},
            {"Lounge", "The lounge. Soft music, hard seats.", {42, 16, 59, 28}},
        },
        {
            // Out in front of the desk, below the HUD where the player arrives.
            {"ticket_agent", 31, 16, Walker, "onTicketAgent"},
            {"traveller", 48, 21, Walker, "onTraveller"},
            {"sunglasses", 12, 22},
        },
        "music/airport.wav"};
}

Area desertArea()
{
    // The way out leads to the airport, hence the fourth argument to exitTo. The three
    // cactus_fruit placements become one item type with three instances, each with its own respawn
    // delay of 60.
    return {scenes::ArizonaDesert, "Arizona Desert", "The Arizona desert: cacti, sunshine and one very long road.", 64, 40,
        false, {31, 31}, "up", {exitTo(scenes::ZarvelloAirport, "Airport Shuttle", 31, 34, "the airport")},
        {
            {"Desert Highway", "The desert highway. Next gas station: 112 miles.", {0, 17, 63, 22}},
            {"Canyon View", "The canyon. Press SPACE to shout into it.", {44, 6, 63, 16}, "onCanyon"},
            {"Dusty's Stall", "Dusty's stall: cactus fruit bought and sold.", {8, 8, 17, 13}},
        },
        {
            {"trader", 12, 12, Walker, "onTrader"},
            {"tortoise", 36, 26, 2 * Walker, "onTortoise"},
            {"cactus_fruit", 20, 27, 0.0, {}, 60.F},
            {"cactus_fruit", 7, 32, 0.0, {}, 60.F},
            {"cactus_fruit", 45, 30, 0.0, {}, 60.F},
        },
        "music/desert.wav"};
}

Area africaArea()
{
    // The elephant's tile lies inside the Watering Hole spot, so that place has both a zone script
    // and an item script.
    return {scenes::Africa, "Africa", "The savanna. The giraffes are taller than you were told.", 64, 40, false, {30, 33},
        "up", {exitTo(scenes::ZarvelloAirport, "Airstrip", 30, 36, "the airport")},
        {
            {"Safari Camp", "The safari camp: a hut, a jeep and very strong coffee.", {5, 7, 18, 17}},
            {"Watering Hole", "The watering hole. Everybody comes here. Press SPACE.", {35, 13, 55, 27},
                "onWateringHole"},
        },
        {
            {"safari_guide", 14, 15, Walker, "onGuide"},
            {"giraffe", 27, 7, 1.6 * Walker, "onGiraffe"},
            {"elephant", 41, 26, 1.6 * Walker, "onElephant"},
            {"souvenir", 10, 15},
        },
        "music/africa.wav"};
}

// The order here is the order in which addAreas registers the files. A new area needs a row in
// painters too, or paint throws when its picture is asked for.
std::vector<Area> makeAreas()
{
    return {euclidHouseArea(), hospitalArea(), courthouseArea(), policeStationArea(), fireStationArea(),
        restaurantArea(), campArea(), airportArea(), desertArea(), africaArea()};
}

// Built afresh on each call. The keys must equal Area::scene exactly, since paint looks them up
// with at.
std::map<std::string, Picture (*)()> painters()
{
    return {
        {scenes::EuclidHouse, euclidHouse},
        {scenes::Hospital, hospital},
        {scenes::CourthouseInterior, courthouse},
        {scenes::PoliceStationInterior, policeStation},
        {scenes::FireStationInterior, fireStation},
        {scenes::ChineseRestaurantInterior, chineseRestaurant},
        {scenes::DeathCampInterior, camp},
        {scenes::ZarvelloAirport, airport},
        {scenes::ArizonaDesert, desert},
        {scenes::Africa, africa},
    };
}

using Json = nlohmann::ordered_json;

// Gives "left,top,right,bottom" without spaces, for example "29,37,30,38".
std::string rectText(const TileRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
        + std::to_string(r.bottom);
}

// The zones of an area: its title everywhere, its spots cut out of that and
// its doors cut out of both, so no zone hides another. Each region is written
// as the rectangles that cover it.
Json zonesOf(const Area& area)
{
    // Each tile holds the id of the zone that owns it: 0 for the area's title, then the spots from
    // 1, then the doors. Euclid House has six spots and one door, so its spots are 1 to 6,
    // firstDoor is 7 and rects has 8 entries.
    TileGrid<int> grid(area.columns, area.rows, 0);
    const int firstDoor = 1 + static_cast<int>(area.spots.size());
    for (std::size_t i = 0; i < area.spots.size(); ++i) {
        // A later fill replaces the ids of an earlier one, which is how a spot listed after its
        // room is cut out of it.
        grid.fill(area.spots[i].rect, 1 + static_cast<int>(i));
    }
    // Doors go in last so that no spot can cover a way out.
    for (std::size_t i = 0; i < area.doors.size(); ++i) {
        grid.fill(area.doors[i].rect, firstDoor + static_cast<int>(i));
    }
    // One empty list per id, so an id that owns no tiles still has an entry to look up.
    std::vector<Json> rects(static_cast<std::size_t>(firstDoor) + area.doors.size(), Json::array());
    for (const auto& [id, rect] : coverWithRects(grid)) {
        // An id may come back more than once, because a room with a piece cut out of it takes
        // several rectangles.
        rects.at(static_cast<std::size_t>(id)).push_back(rectText(rect));
    }
    Json zones = Json::array();
    // Takes the zone by value so it can add the rectangles to its own copy. A zone whose tiles
    // were all overwritten has an empty list and is dropped.
    const auto add = [&zones](Json zone, const Json& list) {
        if (!list.empty()) {
            zone["rects"] = list;
            zones.push_back(zone);
        }
    };
    add({{"name", area.title}, {"description", area.description}}, rects[0]);
    for (std::size_t i = 0; i < area.spots.size(); ++i) {
        const auto& spot = area.spots[i];
        Json zone{{"name", spot.name}, {"description", spot.description}};
        if (!spot.onSelect.empty()) {
            zone["onSelect"] = spot.onSelect;
        }
        // The index has to mirror the ids filled in above: 1 + i for spots, firstDoor + i for
        // doors.
        add(zone, rects[1 + i]);
    }
    for (std::size_t i = 0; i < area.doors.size(); ++i) {
        const auto& door = area.doors[i];
        Json zone{{"name", door.name}, {"description", door.description},
            {"transition", {{"enabled", true}, {"scene", door.scene}}}};
        // A gate ends up with both keys, the transition and the script; a plain exit has the
        // transition alone.
        if (!door.onSelect.empty()) {
            zone["onSelect"] = door.onSelect;
        }
        add(zone, rects[static_cast<std::size_t>(firstDoor) + i]);
    }
    return zones;
}

// Items grouped by type in the order the description first names them; an
// instance carries its own script function and respawn delay.
Json itemsOf(const Area& area)
{
    Json items = Json::object();
    for (const auto& placement : area.items) {
        // Without this check the second camp_note would replace the list that already holds the
        // first. ordered_json keeps keys as inserted, so types stay in order of first use.
        if (!items.contains(placement.item)) {
            items[placement.item] = {{"instances", Json::array()}};
        }
        Json instance{{"x", placement.x}, {"y", placement.y}};
        // Zero means "not given" for the scale, as it does for the respawn delay below, and the
        // key is left out.
        if (placement.scale > 0.0) {
            instance["scale"] = {{"x", placement.scale}, {"y", placement.scale}};
        }
        if (!placement.onSelect.empty()) {
            instance["onSelect"] = placement.onSelect;
        }
        if (placement.respawnDelay > 0.F) {
            instance["respawn-delay"] = placement.respawnDelay;
        }
        items[placement.item]["instances"].push_back(instance);
    }
    return items;
}

} // namespace

// The list is built on the first call and never changes or moves afterwards, so references into it
// stay valid until the program ends. byScene and the lambdas in addAreas depend on that.
const std::vector<Area>& all()
{
    static const std::vector<Area> areas = makeAreas();
    return areas;
}

// Searches in list order and returns a reference into the shared list. An unknown name throws
// std::out_of_range with the name in the message.
const Area& byScene(const std::string& scene)
{
    for (const auto& area : all()) {
        if (area.scene == scene) {
            return area;
        }
    }
    throw std::out_of_range("no area " + scene);
}

// Runs the painter anew each time. It is called once for the image and again by blockedOf, so a
// painter must give the same result on both runs or the blocked tiles will not match the picture.
Picture paint(const Area& area)
{
    return painters().at(area.scene)();
}

// The tiles the picture blocks, in the zones' notation; the doors, the
// spots people stand on to talk and the player's arrival stay open.
Json blockedOf(const Area& area)
{
    Json list = Json::array();
    // The loop binds to a member of the temporary Picture, which keeps the whole picture alive
    // until the loop ends. An accessor returning a reference into it would not do that before
    // C++23.
    for (const auto& tiles : paint(area).blocked) {
        list.push_back(std::to_string(tiles.left) + "," + std::to_string(tiles.top) + "," + std::to_string(tiles.right)
            + "," + std::to_string(tiles.bottom));
    }
    return list;
}

std::string mapFile(const Area& area)
{
    Json background{{"tiles", {{"x", T}, {"y", T}}}, {"position", {{"x", 0}, {"y", 0}}}};
    // Rooms are scaled to the window under a fixed camera. Larger areas are drawn at scale 2 with
    // a camera that follows the player, and only they get zoom limits.
    if (area.fillWindow) {
        background["scale"] = "auto";
        background["camera"] = "fixed";
    } else {
        background["scale"] = {{"x", 2}, {"y", 2}};
        background["camera"] = "follow";
        background["zoom"] = {{"min", 0.5}, {"max", 1.0}};
    }
    // Must choose by the same flag as the tables do between Person and Walker, or the player and
    // the people around them differ in size.
    const double playerScale = area.fillWindow ? RoomFigureScale : OutdoorFigureScale;
    // The keys reach the file in this order. The four script names are the same for all areas,
    // while names of single spots and items come from the tables.
    Json map{
        {"background", background},
        {"player",
            {{"start", {{"x", area.start.x}, {"y", area.start.y}}}, {"scale", {{"x", playerScale}, {"y", playerScale}}},
                {"origin", {{"x", 0}, {"y", 0}}}, {"stepsize", 16}, {"state", area.facing}}},
        {"background-music", {{"file", area.music}, {"volume", 100}, {"loop", true}, {"enabled", true}}},
        {"onInit", "onInit"},
        {"onEnter", "onEnter"},
        {"onExit", "onExit"},
        {"onTileUpdate", "onTileUpdate"},
        {"zones", zonesOf(area)},
        {"items", itemsOf(area)},
        {"blocked", blockedOf(area)},
    };
    return jsonText(map);
}

} // namespace dz::content::areas

namespace dz::content {

void addAreas(AssetCatalog& catalog)
{
    // The loop variable has to be a reference: the lambdas capture it by reference and may run
    // after this function returns, which works because it names an element of the static list and
    // not a local copy.
    for (const auto& area : areas::all()) {
        catalog.addPicture("areas", "maps/" + area.scene + ".png", [&area] { return areas::paint(area).canvas.toImage(1); });
        catalog.addText("areas", "maps/" + area.scene + ".json", [&area] { return areas::mapFile(area); });
    }
}

} // namespace dz::content
