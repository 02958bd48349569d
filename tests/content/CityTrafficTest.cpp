// The city's traffic as the game reads it: the road notation of
// "maps/Zarvello.json" goes through readRoadNetwork and PathFactory, and every
// route a car can take is held against the road the picture paints (the road
// mask written beside the map, itself checked against the picture's pixels).
// The vehicle kinds load as item descriptions with the four states a vehicle
// selects.

#include <array>
#include "core/RandomSource.hpp"
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/SelectRandomly.hpp"
#include "resources/ResourceManager.hpp"
#include "support/Display.hpp"
#include "support/LogCapture.hpp"
#include "traffic/PathFactory.hpp"
#include "traffic/RoadNetwork.hpp"
#include "traffic/RoadNotation.hpp"
#include "world/Item.hpp"
#include "world/ItemInfo.hpp"

namespace {

using Json = nlohmann::json;

// Takes a name relative to the resource folder. A file that cannot be opened leaves the stream
// without input, so the parse throws and the test fails there instead of going on with an empty
// document.
Json readJson(const std::string& name)
{
    std::ifstream stream(std::string(DZ_RESOURCE_DIR) + "/" + name);
    return Json::parse(stream);
}

// What the city's picture shows on every tile: '#' road that traffic drives
// on, '=' pavement, '.' anything else.
class RoadMask {
public:
    RoadMask() : json(readJson("maps/Zarvello.roads.json"))
    {
        // The rows are copied into strings because the route tests look up tiles thousands of
        // times. The width and height still come from the file's own "columns" and "rows" entries,
        // not from these strings.
        for (const auto& row : json.at("tiles")) {
            rows.push_back(row.get<std::string>());
        }
    }

    int columns() const { return json.at("columns"); }
    int rowCount() const { return json.at("rows"); }
    bool inside(sf::Vector2i tile) const
    {
        return tile.x >= 0 && tile.y >= 0 && tile.x < columns() && tile.y < rowCount();
    }
    // Row first, then column. Both lookups are checked: a negative coordinate turns into a huge
    // index and throws, so test a tile that may lie off the map with inside() first.
    char at(sf::Vector2i tile) const
    {
        return rows.at(static_cast<std::size_t>(tile.y)).at(static_cast<std::size_t>(tile.x));
    }
    // The bounds test has to come first, as at() throws off the map. Tiles beyond the border
    // therefore count as no road, which also ends the runs in runAcross at the map's edge.
    bool road(sf::Vector2i tile) const { return inside(tile) && at(tile) == '#'; }

    // The road tiles in a line through `tile` across the way a vehicle drives:
    // first and last of the run, or nothing when the tile is no road.
    std::pair<int, int> runAcross(sf::Vector2i tile, bool vertical) const
    {
        // A vehicle driving up or down has its lanes side by side in x, one driving left or right
        // has them in y. On a vertical road covering x 10 to 13, tile x 11 gives {10, 13}.
        const sf::Vector2i step = vertical ? sf::Vector2i(1, 0) : sf::Vector2i(0, 1);
        sf::Vector2i low = tile;
        sf::Vector2i high = tile;
        while (road(low - step)) {
            low -= step;
        }
        while (road(high + step)) {
            high += step;
        }
        return vertical ? std::pair{low.x, high.x} : std::pair{low.y, high.y};
    }

private:
    Json json;
    std::vector<std::string> rows;
};

// The factory gets its grid size from the mask, so routes are generated for the same map area that
// the tests check them against.
dz::PathFactory cityRoads(const Json& map)
{
    const RoadMask mask;
    dz::PathFactory factory({mask.columns(), mask.rowCount()});
    dz::readRoadNetwork(map, factory);
    return factory;
}

TEST(CityRoads, MaskMatchesTheMapAndTheRoadsArePaintedAsphalt)
{
    dz::test::HeldDisplay display;
    const RoadMask mask;
    sf::Image picture;
    ASSERT_TRUE(picture.loadFromFile(std::string(DZ_RESOURCE_DIR) + "/maps/Zarvello.png"));
    // One mask tile is 16 by 16 pixels. This must hold before the loops below, because getPixel
    // does not check its coordinates.
    ASSERT_EQ(picture.getSize(), sf::Vector2u(mask.columns() * 16u, mask.rowCount() * 16u));
    // Asphalt is dark grey with a few lighter specks and the white and yellow
    // of markings and crossings; grass, pavement and roofs are not.
    const std::set<std::uint32_t> asphaltInks{0x393d4cffu, 0x62697affu, 0x1b1726ffu, 0xffffffffu, 0xd0d5daffu,
        0xfbe27affu, 0x9aa0adffu};
    int roads = 0;
    for (int y = 0; y < mask.rowCount(); ++y) {
        for (int x = 0; x < mask.columns(); ++x) {
            if (!mask.road({x, y})) {
                continue;
            }
            ++roads;
            int dark = 0;
            int foreign = 0;
            for (unsigned py = 0; py < 16; ++py) {
                for (unsigned px = 0; px < 16; ++px) {
                    const auto colour = picture.getPixel(x * 16u + px, y * 16u + py).toInteger();
                    // toInteger packs the colour as red, green, blue, alpha, so a pixel matches
                    // only when it is fully opaque. The dark ink is itself in the set and never
                    // counts as foreign.
                    dark += colour == 0x393d4cffu ? 1 : 0;
                    foreign += asphaltInks.count(colour) == 0 ? 1 : 0;
                }
            }
            // Of a tile's 256 pixels at least 80, a little under a third, must be the dark ink,
            // which leaves room for markings. At most 12 may have a colour outside the set.
            ASSERT_GE(dark, 80) << "tile " << x << "," << y << " is marked road but not painted asphalt";
            ASSERT_LE(foreign, 12) << "tile " << x << "," << y << " has something on the road";
        }
    }
    // Without a lower bound a mask with hardly any road would pass, since the loop skips every
    // other tile.
    EXPECT_GT(roads, 2000);
}

TEST(CityRoads, EntryPointsLieOnAllFourBordersAndPointInward)
{
    const RoadMask mask;
    const auto factory = cityRoads(readJson("maps/Zarvello.json"));
    const auto& edges = factory.getEdges();
    EXPECT_GE(edges.size(), 8u);
    std::set<unsigned> borders;
    for (const auto& edge : edges) {
        SCOPED_TRACE(std::to_string(edge.position.x) + "," + std::to_string(edge.position.y));
        ASSERT_TRUE(mask.road(edge.position));
        const auto& p = edge.position;
        // The rows are tested before the columns, so an entry point in a corner belongs to the top
        // or bottom border and has to point down or up.
        if (p.y == 0) {
            EXPECT_EQ(edge.direction, dz::Direction::Down);
        } else if (p.y == mask.rowCount() - 1) {
            EXPECT_EQ(edge.direction, dz::Direction::Up);
        } else if (p.x == 0) {
            EXPECT_EQ(edge.direction, dz::Direction::Right);
        } else if (p.x == mask.columns() - 1) {
            EXPECT_EQ(edge.direction, dz::Direction::Left);
        } else {
            ADD_FAILURE() << "entry point off the border";
        }
        borders.insert(edge.direction);
        EXPECT_TRUE(mask.road(p + dz::directionStep(edge.direction)));
    }
    // Each border demands its own inward direction above, so four different directions mean that
    // all four borders have an entry point.
    EXPECT_EQ(borders.size(), 4u);
}

TEST(CityRoads, ManyIntersectionsOfEveryShape)
{
    const auto map = readJson("maps/Zarvello.json");
    std::map<dz::IntersectionType, int> shapes;
    for (const auto& entry : map.at("vehicles").at("intersections")) {
        const auto parsed = dz::IntersectionParser{}.parse(entry.get<std::string>());
        ASSERT_TRUE(parsed) << entry;
        ++shapes[std::get<1>(*parsed)];
    }
    int total = 0;
    for (const auto& [shape, count] : shapes) {
        total += count;
    }
    EXPECT_GE(total, 20);
    // Nine is four turned L shapes, four turned T shapes and the crossing. This check must stay
    // ahead of the next line, where operator[] would add a missing Cross with count zero and
    // change the size.
    EXPECT_EQ(shapes.size(), 9u) << "every L, T and crossing orientation";
    EXPECT_GE(shapes[dz::IntersectionType::Cross], 10);
}

// Every state a vehicle can be in while the route generator runs: its tile,
// its direction and whether it may turn there.
struct Drive {
    sf::Vector2i tile;
    unsigned direction;
    // False only for the tile right after a turn was taken: a turning point there is ignored, and
    // the step after it may turn again.
    bool mayTurn;

    // Orders by all four fields, as std::set needs. States that differ only in mayTurn must stay
    // distinct, because they can go on to different tiles.
    bool operator<(const Drive& other) const
    {
        return std::tie(tile.x, tile.y, direction, mayTurn)
            < std::tie(other.tile.x, other.tile.y, other.direction, other.mayTurn);
    }
};

// The generator's rules, step by step: the moves that follow `drive` (one,
// or two at an optional turn: declined first, then taken).
std::vector<Drive> nextDrives(const dz::PathFactory& factory, const Drive& drive)
{
    const dz::TurningPoint* turn = nullptr;
    if (drive.mayTurn) {
        // The first turning point listed for the tile decides; any later one on the same tile is
        // not looked at.
        for (const auto& point : factory.getTurningPoints()) {
            if (point.position == drive.tile) {
                turn = &point;
                break;
            }
        }
    }
    const auto moved = [&drive](unsigned direction, bool mayTurn) {
        return Drive{drive.tile + dz::directionStep(direction), direction, mayTurn};
    };
    if (!turn) {
        return {moved(drive.direction, true)};
    }
    // A single direction is taken as it is. A combined one loses the direction the vehicle arrives
    // in: with Up and Right combined, arriving Up leaves Right and arriving Right leaves Up.
    // Arriving in a direction that is not part of it leaves no single direction, which the route
    // test reports.
    const unsigned turned
        = dz::isSingleDirection(turn->direction) ? turn->direction : turn->direction ^ drive.direction;
    if (!turn->isOptional) {
        return {moved(turned, false)};
    }
    // The declined turn must stay first: the search for closed circuits follows front() as the
    // default way.
    return {moved(drive.direction, true), moved(turned, false)};
}

TEST(CityRoads, EveryPossibleRouteKeepsToTheRightOnPaintedRoadAndTheDefaultWayLeadsOut)
{
    const RoadMask mask;
    const auto factory = cityRoads(readJson("maps/Zarvello.json"));
    // Every state reachable from an entry point, with every optional turn
    // taken and declined.
    std::set<Drive> seen;
    std::vector<Drive> open;
    for (const auto& edge : factory.getEdges()) {
        const Drive start{edge.position + dz::directionStep(edge.direction), edge.direction, true};
        // States are marked when they are queued, not when they are expanded, so each is expanded
        // once at most and the search ends even where roads form loops.
        if (seen.insert(start).second) {
            open.push_back(start);
        }
    }
    while (!open.empty()) {
        const auto drive = open.back();
        open.pop_back();
        // Being off the map means the vehicle got out. This has to come before the road check,
        // which would fail for such a tile.
        if (!mask.inside(drive.tile)) {
            continue;
        }
        ASSERT_TRUE(dz::isSingleDirection(drive.direction))
            << "a vehicle at " << drive.tile.x << "," << drive.tile.y << " would stop dead";
        ASSERT_TRUE(mask.road(drive.tile)) << "a route leaves the road at " << drive.tile.x << "," << drive.tile.y;
        // On a plain stretch of road (two or four lanes across), vehicles use
        // the half to the right of the centre line.
        const bool vertical = drive.direction == dz::Direction::Up || drive.direction == dz::Direction::Down;
        const auto [first, last] = mask.runAcross(drive.tile, vertical);
        const int width = last - first + 1;
        // Other widths occur where roads meet or a side road widens the run, and there the run has
        // no centre line to judge by.
        if (width == 2 || width == 4) {
            const int position = vertical ? drive.tile.x : drive.tile.y;
            const bool secondHalf = position >= first + width / 2;
            // With a run of x 10 to 13, Up belongs on 12 or 13 and Down on 10 or 11. With y
            // growing downwards, Right belongs on the lower half of a horizontal road and Left on
            // the upper.
            const bool wantsSecondHalf
                = drive.direction == dz::Direction::Up || drive.direction == dz::Direction::Right;
            EXPECT_EQ(secondHalf, wantsSecondHalf)
                << "wrong side of the road at " << drive.tile.x << "," << drive.tile.y;
        }
        for (const auto& next : nextDrives(factory, drive)) {
            if (seen.insert(next).second) {
                open.push_back(next);
            }
        }
    }
    EXPECT_GT(seen.size(), 3000u);

    // A vehicle that declines every optional turn still leaves the map: no
    // closed circuit of forced turns anywhere a vehicle can be.
    const std::size_t limit = static_cast<std::size_t>(mask.columns() + mask.rowCount()) * 4;
    std::set<Drive> leadsOut;
    for (const auto& start : seen) {
        std::vector<Drive> way;
        Drive drive = start;
        // Stops at the map's edge or at a state already known to lead there, so shared stretches
        // are walked once. A circuit does neither and grows until it hits the limit.
        while (mask.inside(drive.tile) && !leadsOut.count(drive)) {
            way.push_back(drive);
            ASSERT_LT(way.size(), limit) << "a circuit through " << start.tile.x << "," << start.tile.y;
            drive = nextDrives(factory, drive).front();
        }
        // Added only after the walk has ended, so no state counts as leading out before its whole
        // way is proven.
        leadsOut.insert(way.begin(), way.end());
    }
}

TEST(CityRoads, GeneratedRoutesDriveOnRoadFromEntryToTheMapsEdge)
{
    const RoadMask mask;
    const auto map = readJson("maps/Zarvello.json");
    const auto factory = cityRoads(map);
    ASSERT_TRUE(factory.hasEdges());
    dz::test::LogCapture traffic("Traffic");
    // The fixed seed makes the 400 routes repeatable; the counts checked after the loop depend on
    // which routes are drawn.
    const dz::RandomSource::Scope seeded(dz::RandomSource::game(), 20240611u);
    std::set<std::pair<int, int>> starts;
    std::size_t turns = 0;
    for (int route = 0; route < 400; ++route) {
        SCOPED_TRACE("route " + std::to_string(route));
        const auto path = factory.makeRiboPath();
        ASSERT_TRUE(path);
        const auto& points = path->points;
        ASSERT_GE(points.size(), 2u);
        starts.insert({static_cast<int>(points.front().x), static_cast<int>(points.front().y)});
        // The first point is the entry and the last the exit, so five points mean three turns. The
        // assertion above keeps this unsigned subtraction from wrapping.
        turns += points.size() - 2;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const sf::Vector2i from(points[i]);
            const sf::Vector2i to(points[i + 1]);
            // Must be an assertion that stops the test: on a diagonal leg the tile loop below
            // could step past its end point and never finish.
            ASSERT_TRUE(from.x == to.x || from.y == to.y) << "a diagonal leg";
            // The sign of the leg on each axis: from (5, 3) to (2, 3) gives (-1, 0).
            const sf::Vector2i step((to.x > from.x) - (to.x < from.x), (to.y > from.y) - (to.y < from.y));
            // The end point is left out. A corner is checked as the start of the next leg, and the
            // last point of all is meant to lie off the map.
            for (sf::Vector2i tile = from; tile != to; tile += step) {
                ASSERT_TRUE(mask.road(tile)) << "off the road at " << tile.x << "," << tile.y;
            }
        }
        EXPECT_FALSE(mask.inside(sf::Vector2i(points.back()))) << "the route ends inside the map";
        EXPECT_TRUE(mask.road(sf::Vector2i(points[points.size() - 2])));
    }
    EXPECT_EQ(starts.size(), factory.getEdges().size()) << "every entry point is used";
    EXPECT_GT(turns, 400u);
    EXPECT_EQ(traffic.text(), "");
}

TEST(CityVehicles, KindsLoadWithTheirFourStatesFitALaneAndHonk)
{
    dz::test::HeldDisplay display;
    dz::ResourceManager resources(DZ_RESOURCE_DIR, nullptr);
    const auto map = readJson("maps/Zarvello.json");
    const auto& assets = map.at("vehicles").at("assets");
    ASSERT_GE(assets.size(), 4u);
    std::set<std::string> names;
    std::set<std::string> horns;
    for (const auto& asset : assets) {
        auto info = asset.get<dz::ItemInfo>();
        info.id = info.name;
        SCOPED_TRACE(info.name);
        names.insert(info.name);
        info.texturePointer = resources.cacheTexture(info.texture);
        // This and the next two checks stop the test, because the pointer and both optional values
        // are dereferenced further down.
        ASSERT_NE(info.texturePointer, nullptr);
        ASSERT_TRUE(info.size);
        ASSERT_TRUE(info.scale);
        EXPECT_EQ(*info.scale, sf::Vector2f(2.f, 2.f)); // like the map
        const auto textureSize = info.texturePointer->getSize();
        for (const std::string state : {"up", "down", "left", "right"}) {
            SCOPED_TRACE(state);
            ASSERT_EQ(info.states.count(state), 1u);
            const auto& s = info.states.at(state);
            ASSERT_TRUE(s.hitbox);
            // One lane wide: sixteen map pixels across the way it drives.
            const bool upright = state == "up" || state == "down";
            // Width and height swap roles with the heading: a car facing up is at most 16 wide and
            // at least 24 high, one facing left at most 16 high and at least 24 wide.
            EXPECT_LE(upright ? s.hitbox->width : s.hitbox->height, 16u);
            EXPECT_GE(upright ? s.hitbox->height : s.hitbox->width, 24u);
            // A state's own frame count goes before the one of the kind. The frames lie side by
            // side, so together they must fit the texture's width.
            const unsigned frames = s.frameCount.value_or(info.frameCount);
            EXPECT_LE(frames * info.size->x, textureSize.x);
            // source.y counts rows of frames, not pixels: row 3 with frames 32 high needs a
            // texture at least 128 high.
            EXPECT_LE((static_cast<unsigned>(s.source.y) + 1) * info.size->y, textureSize.y);
        }
        dz::ItemInstanceInfo placement = asset.get<dz::ItemInstanceInfo>();
        dz::Item vehicle(info, placement);
        for (const std::string state : {"up", "down", "left", "right"}) {
            EXPECT_NO_THROW(vehicle.setBaseState(state));
        }
        const auto speed = asset.at("speed");
        EXPECT_GT(speed.at("x").get<float>(), 0.f);
        // x and y are checked as the lower and upper end of a range, not as speeds along two axes:
        // 0 < x <= y < 16.
        EXPECT_LE(speed.at("x").get<float>(), speed.at("y").get<float>());
        EXPECT_LT(speed.at("y").get<float>(), 16.f); // a step never skips a tile
        EXPECT_GT(asset.at("damage").get<int>(), 0);
        const auto horn = asset.at("horn").get<std::string>();
        horns.insert(horn);
        sf::SoundBuffer buffer;
        EXPECT_TRUE(buffer.loadFromFile(resources.getFilename("sounds/" + horn + ".wav")));
    }
    for (const std::string kind : {"taxi", "police-car", "bus"}) {
        EXPECT_EQ(names.count(kind), 1u) << kind;
    }
    EXPECT_TRUE(horns.count("carhorn1") && horns.count("carhorn2"));
    // The set drops repeated names, so the kinds must have at least four different horns between
    // them.
    EXPECT_GE(horns.size(), 4u);
}

} // namespace
