// The city and the ten areas as the game loads them: every map picture and
// map file goes through dz::Background, the class the scenes use, and its
// zones are checked for what the player relies on: a name on every tile of
// the city, doors that lead where their sign says, and a way back from
// everywhere.

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/System/Err.hpp>
#include <boost/any.hpp>
#include <gtest/gtest.h>

#include "resources/ResourceManager.hpp"
#include "support/Display.hpp"
#include "support/SfmlErrors.hpp"
#include "world/Background.hpp"
#include "world/BlockedAreas.hpp"
#include "world/MapLabels.hpp"

namespace {

// The city and its ten areas, by the names that load() takes and that a door's transition holds.
// The last test expects exactly this set to be reachable from the city, so a new scene has to be
// added here as well.
const std::vector<std::string> SceneNames{"Zarvello", "EuclidHouse", "Hospital", "CourthouseInterior",
    "PoliceStationInterior", "FireStationInterior", "ChineseRestaurantInterior", "DeathCampInterior", "ArizonaDesert",
    "ZarvelloAirport", "Africa"};

using dz::test::SfmlErrors;

// Loads scenes for the tests below. The render target is shared by the whole suite, while the
// display and the resource manager are made afresh for each test.
class CityMap : public ::testing::Test {
protected:
    // Runs once before the first test, so load() can dereference target without checking it.
    static void SetUpTestSuite()
    {
        target = std::make_unique<sf::RenderTexture>();
        ASSERT_TRUE(target->create(1280, 720));
    }

    static void TearDownTestSuite() { target.reset(); }

    // Builds the background of one scene and fails the test if SFML reported anything meanwhile.
    // The failure is not fatal, so the caller still gets the background and can go on checking it.
    std::unique_ptr<dz::Background> load(const std::string& scene)
    {
        // Has to exist before the background is constructed, or messages from loading its picture
        // would be missed.
        SfmlErrors errors;
        auto background = std::make_unique<dz::Background>(scene, resources, *target);
        EXPECT_EQ(errors.text(), "") << scene;
        return background;
    }

    // Looks up the zone at a tile position, not a pixel position. Where there is no zone the
    // result is an empty Zone, so a test comparing names fails with a readable message instead of
    // an exception from any_cast.
    static dz::Zone zoneAt(const dz::Background& background, int x, int y)
    {
        const auto info = background.getTileInfo(sf::Vector2f(static_cast<float>(x), static_cast<float>(y)));
        if (info.type != dz::TileInfo::Type::Zone) {
            return {};
        }
        return boost::any_cast<dz::Zone>(info.info);
    }

    // Members are constructed in this order and destroyed in reverse, so the display is held for
    // the whole life of the resource manager.
    dz::test::HeldDisplay display;
    dz::ResourceManager resources{DZ_RESOURCE_DIR, nullptr};
    static std::unique_ptr<sf::RenderTexture> target;
};

std::unique_ptr<sf::RenderTexture> CityMap::target;

TEST_F(CityMap, LoadsAsALargeFollowingMapShownTwiceItsSize)
{
    const auto city = load("Zarvello");
    ASSERT_NE(city->getTexture(), nullptr);
    const auto size = city->getTexture()->getSize();
    EXPECT_LE(size.x, 8192u);
    EXPECT_LE(size.y, 8192u);
    // The fixed limit of 8192 holds on any machine; this one depends on the graphics driver the
    // test runs on.
    EXPECT_LE(size.x, sf::Texture::getMaximumSize());
    EXPECT_EQ(city->getScale(), sf::Vector2f(2.f, 2.f));
    EXPECT_EQ(city->getTileSize(), sf::Vector2f(16.f, 16.f));
    const auto tiles = city->getWorldTileRect();
    EXPECT_GE(tiles.width, 176.f);
    EXPECT_GE(tiles.height, 112.f);
    EXPECT_EQ(city->getCameraMode(), dz::CameraMode::Follow);
    EXPECT_FLOAT_EQ(city->getZoomMin(), 0.5f);
    EXPECT_FLOAT_EQ(city->getZoomMax(), 1.0f);
    ASSERT_NE(city->getMapJson(), nullptr);
    EXPECT_EQ(city->getMapJson()->at("background-music").at("file"), "music/zarvello.wav");
}

TEST_F(CityMap, EveryTileHasANameAndNoZoneLeavesTheMap)
{
    const auto city = load("Zarvello");
    const auto tiles = city->getWorldTileRect();
    for (const auto& zone : city->getZones()) {
        SCOPED_TRACE(zone.name);
        EXPECT_GE(zone.rect.left, 0.f);
        EXPECT_GE(zone.rect.top, 0.f);
        EXPECT_GE(zone.rect.width, 0.f);
        EXPECT_GE(zone.rect.height, 0.f);
        // Zone edges are inclusive, so left + width is the last tile covered and must stay below
        // the map's width. On a map 176 tiles wide the last valid column is 175.
        EXPECT_LT(zone.rect.left + zone.rect.width, tiles.width);
        EXPECT_LT(zone.rect.top + zone.rect.height, tiles.height);
    }
    // Zones never overlap, so the order they are looked up in cannot hide one.
    int unnamed = 0;
    for (int y = 0; y < static_cast<int>(tiles.height); ++y) {
        for (int x = 0; x < static_cast<int>(tiles.width); ++x) {
            // Counts the zones over this tile directly from their rectangles, because a lookup by
            // position returns a single zone and could not reveal an overlap.
            int covering = 0;
            for (const auto& zone : city->getZones()) {
                const auto& r = zone.rect;
                // Both edges count: a zone with left 4 and width 1 covers columns 4 and 5, and one
                // with width 0 still covers one column. Neighbouring zones therefore must not
                // share an edge value.
                covering += (x >= r.left && x <= r.left + r.width && y >= r.top && y <= r.top + r.height) ? 1 : 0;
            }
            unnamed += covering == 0 ? 1 : 0;
            if (covering > 1) {
                ADD_FAILURE() << "tile " << x << "," << y << " lies in " << covering << " zones";
                // Stops at the first overlap, since a misplaced zone would otherwise report a
                // failure for tile after tile.
                return;
            }
        }
    }
    EXPECT_EQ(unnamed, 0);
}

TEST_F(CityMap, DistrictsStreetsAndPlacesCarryTheirNames)
{
    const auto city = load("Zarvello");
    struct Case {
        int x;
        int y;
        std::string name;
    };
    // Tile positions with the name expected there. "Airport Road" is listed twice because both a
    // district and a street carry it.
    const std::vector<Case> cases{
        {30, 5, "Old Pine Woods"},
        {30, 45, "Chinatown"},
        {95, 70, "Downtown"},
        {145, 50, "Medical District"},
        {30, 90, "Euclid Heights"},
        {150, 95, "Zarvello Park"},
        {175, 115, "Airport Road"},
        {140, 84, "Playground"}, // where the playground's sound comes from
        {150, 67, "Duck Pond"},
        {85, 30, "Zarvello Avenue"},
        {50, 57, "Central Avenue"},
        {40, 57, "Central Ave / Jade St"},
        {180, 101, "Airport Road"},
        {13, 65, "Ring Road"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(zoneAt(*city, entry.x, entry.y).name, entry.name);
    }
}

TEST_F(CityMap, TheOverviewNamesEveryDistrictStreetAndPlaceOnItself)
{
    const auto city = load("Zarvello");
    ASSERT_NE(city->getMapJson(), nullptr);
    const auto labels = dz::readMapLabels(*city->getMapJson());
    std::set<std::string> named;
    for (const auto& label : labels) {
        SCOPED_TRACE(label.text);
        named.insert(label.text);
        // Each name stands on the zone it names, so the HUD and the map agree.
        EXPECT_EQ(zoneAt(*city, static_cast<int>(label.centre.x), static_cast<int>(label.centre.y)).name, label.text);
    }
    // Every district, street and place has its name on the map; crossings
    // ("Central Ave / Jade St"), doors and shut shop doors do not.
    std::set<std::string> expected;
    for (const auto& zone : city->getZones()) {
        if (!zone.transition && zone.onSelect != "onClosedDoor" && zone.name.find('/') == std::string::npos) {
            expected.insert(zone.name);
        }
    }
    // Comparing whole sets catches a zone without a label as well as a label without a zone.
    EXPECT_EQ(named, expected);
    EXPECT_GE(named.size(), 20u);
}

TEST_F(CityMap, EachDoorCoversItsDoorAndTheStepInFrontAndLeadsToItsScene)
{
    const auto city = load("Zarvello");
    // The name on the door's zone, and the scene it must lead to.
    const std::map<std::string, std::string> doors{
        {"Euclid House", "EuclidHouse"},
        {"Hospital", "Hospital"},
        {"Courthouse", "CourthouseInterior"},
        {"Police Station", "PoliceStationInterior"},
        {"Fire Station", "FireStationInterior"},
        {"Golden Dragon", "ChineseRestaurantInterior"},
        {"Camp Evergreen", "DeathCampInterior"},
        {"Zarvello Airport", "ZarvelloAirport"},
    };
    std::map<std::string, int> found;
    for (const auto& zone : city->getZones()) {
        if (!zone.transition) {
            continue;
        }
        SCOPED_TRACE(zone.name);
        ++found[zone.name];
        // Fatal on purpose: at() on the next line would throw for a name that is not in the table.
        ASSERT_EQ(doors.count(zone.name), 1u);
        EXPECT_EQ(zone.transition->scene, doors.at(zone.name));
        EXPECT_TRUE(zone.transition->enabled);
        EXPECT_FALSE(zone.description.empty());
        // Inclusive edges: two tiles wide, three deep (the door in the
        // building's front and the two-tile step before it).
        EXPECT_EQ(zone.rect.width, 1.f);
        EXPECT_EQ(zone.rect.height, 2.f);
        // Standing on any of the six tiles finds the door.
        for (int dy = 0; dy <= 2; ++dy) {
            for (int dx = 0; dx <= 1; ++dx) {
                const int x = static_cast<int>(zone.rect.left) + dx;
                const int y = static_cast<int>(zone.rect.top) + dy;
                EXPECT_EQ(zoneAt(*city, x, y).name, zone.name);
            }
        }
    }
    // The names found were all checked against the table, so equal sizes mean that no door is
    // missing. The loop after this rules out two doors with the same name.
    EXPECT_EQ(found.size(), doors.size());
    for (const auto& [name, count] : found) {
        EXPECT_EQ(count, 1) << name;
    }
}

TEST_F(CityMap, BuildingsAndWaterHoldTheFeetWhileStreetsDoorstepsAndTheStartStayOpen)
{
    const auto city = load("Zarvello");
    const auto blocked = dz::readBlockedAreas(*city);
    // Tells whether the middle of a tile lies in a blocked area. Testing the middle keeps the
    // answer clear of rectangle edges, where contains() counts the left and top but not the right
    // and bottom. tileToPixel brings the point into the same units as the areas.
    const auto solid = [&](int x, int y) {
        const auto middle = city->tileToPixel({x + 0.5f, y + 0.5f});
        return std::any_of(blocked.begin(), blocked.end(), [&](const sf::FloatRect& area) { return area.contains(middle); });
    };
    // Streets, but not "Airport Road", which also names its district.
    std::set<std::string> streets;
    std::set<std::string> districts;
    for (const auto& label : dz::readMapLabels(*city->getMapJson())) {
        // Labels of any kind other than Street go into districts, places included.
        auto& names = label.kind == dz::CityMapContent::LabelKind::Street ? streets : districts;
        names.insert(label.text);
    }
    // A name used for both a street and a district cannot tell the two zones apart. Keeping it
    // would demand open ground across the whole district, buildings included, so such a name is
    // dropped from the street check.
    for (const auto& name : districts) {
        streets.erase(name);
    }
    int doors = 0;
    int streetTiles = 0;
    for (const auto& zone : city->getZones()) {
        const int left = static_cast<int>(zone.rect.left);
        const int top = static_cast<int>(zone.rect.top);
        // With inclusive edges this is the last column itself, hence the <= in the loops below.
        const int right = left + static_cast<int>(zone.rect.width);
        const int bottom = top + static_cast<int>(zone.rect.height);
        // Shut shop doors lead nowhere, but they need the same solid front and open step as doors
        // with a transition.
        if (zone.transition || zone.onSelect == "onClosedDoor") {
            // The door is in the building's front; the two rows before it are the step.
            SCOPED_TRACE(zone.name);
            ++doors;
            for (int x = left; x <= right; ++x) {
                // For a zone with top 10, row 10 is the solid front and rows 11 and 12 must be
                // free to stand on.
                EXPECT_TRUE(solid(x, top));
                EXPECT_FALSE(solid(x, top + 1));
                EXPECT_FALSE(solid(x, top + 2));
            }
        }
        // Crossings are recognised by the slash in their name, as they have no label of their own
        // to put them in streets.
        if (streets.count(zone.name) != 0 || zone.name.find('/') != std::string::npos) {
            for (int y = top; y <= bottom; ++y) {
                for (int x = left; x <= right; ++x) {
                    ++streetTiles;
                    EXPECT_FALSE(solid(x, y)) << zone.name << " at " << x << "," << y;
                }
            }
        }
    }
    // The checks above sit inside filters and would pass without testing anything if no zone
    // matched. These lower bounds make sure that enough doors and street tiles were really
    // visited.
    EXPECT_GE(doors, 20);
    EXPECT_GE(streetTiles, 2000);
    // The water of the duck pond and the fountain's basin, and the middle
    // of a roof.
    EXPECT_TRUE(solid(149, 67));
    EXPECT_TRUE(solid(117, 68));
    EXPECT_TRUE(solid(93, 24));
    const auto& start = city->getMapJson()->at("player").at("start");
    // A start inside a blocked area would put the player in a wall or in water from the first
    // moment.
    EXPECT_FALSE(solid(start.at("x").get<int>(), start.at("y").get<int>()));
}

TEST_F(CityMap, ThePlayerStartsOnTheMapInEuclidHeights)
{
    const auto city = load("Zarvello");
    const auto& player = city->getMapJson()->at("player");
    const int x = player.at("start").at("x");
    const int y = player.at("start").at("y");
    EXPECT_LT(x, static_cast<int>(city->getWorldTileRect().width));
    EXPECT_LT(y, static_cast<int>(city->getWorldTileRect().height));
    EXPECT_EQ(zoneAt(*city, x, y).name, "Euclid Heights");
    EXPECT_GT(player.at("scale").at("x").get<float>(), 0.f);
    EXPECT_EQ(player.at("state"), "down");
}

TEST_F(CityMap, EveryAreaLoadsStartsInsideAndEveryDoorLeadsToAKnownScene)
{
    const std::set<std::string> known(SceneNames.begin(), SceneNames.end());
    // For each scene, the scenes its doors lead to. It is filled while the areas load and searched
    // as a graph afterwards.
    std::map<std::string, std::set<std::string>> leadsTo;
    for (const auto& scene : SceneNames) {
        SCOPED_TRACE(scene);
        const auto background = load(scene);
        ASSERT_NE(background->getTexture(), nullptr);
        ASSERT_NE(background->getMapJson(), nullptr);
        const auto tiles = background->getWorldTileRect();
        EXPECT_GE(tiles.width, 20.f);
        const auto& start = background->getMapJson()->at("player").at("start");
        EXPECT_LT(start.at("x").get<float>(), tiles.width);
        EXPECT_LT(start.at("y").get<float>(), tiles.height);
        EXPECT_GT(background->getMapJson()->at("player").at("scale").at("x").get<float>(), 0.f);
        // A name where the player arrives, so the HUD is never blank.
        EXPECT_FALSE(zoneAt(*background, start.at("x"), start.at("y")).name.empty());
        for (const auto& zone : background->getZones()) {
            EXPECT_LT(zone.rect.left + zone.rect.width, tiles.width) << zone.name;
            EXPECT_LT(zone.rect.top + zone.rect.height, tiles.height) << zone.name;
            if (zone.transition) {
                // A misspelt scene name in a map file shows up here, together with the door that
                // holds it.
                EXPECT_EQ(known.count(zone.transition->scene), 1u) << zone.name << " -> " << zone.transition->scene;
                leadsTo[scene].insert(zone.transition->scene);
            }
        }
    }
    // From the city every area can be reached, and from every area the city.
    const auto reachable = [&leadsTo](const std::string& from) {
        // The starting scene counts as reached, so the result can be compared with the full set of
        // known scenes.
        std::set<std::string> seen{from};
        std::vector<std::string> open{from};
        while (!open.empty()) {
            // Copied rather than referenced, because pop_back() destroys the element.
            const auto scene = open.back();
            open.pop_back();
            // A scene without doors gets an empty entry from operator[], so the search simply ends
            // there.
            for (const auto& next : leadsTo[scene]) {
                // insert() reports true only for a scene not seen before. Each scene is therefore
                // queued once, and the search ends although doors lead back and forth.
                if (seen.insert(next).second) {
                    open.push_back(next);
                }
            }
        }
        return seen;
    };
    // Areas may be several doors away: the desert is reached from the city by way of the airport.
    EXPECT_EQ(reachable("Zarvello"), known);
    for (const auto& scene : SceneNames) {
        // One reachable scene is enough here: whoever can get back to the city can get everywhere
        // from there, by the check above.
        EXPECT_EQ(reachable(scene).count("Zarvello"), 1u) << scene;
    }
    // Exact sets, so an extra door fails as much as a missing one: the desert and Africa can be
    // left only through the airport.
    EXPECT_EQ(leadsTo["ZarvelloAirport"], (std::set<std::string>{"Zarvello", "ArizonaDesert", "Africa"}));
    EXPECT_EQ(leadsTo["ArizonaDesert"], std::set<std::string>{"ZarvelloAirport"});
    EXPECT_EQ(leadsTo["Africa"], std::set<std::string>{"ZarvelloAirport"});
}

} // namespace
