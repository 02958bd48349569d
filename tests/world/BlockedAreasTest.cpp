/*
 * Checks the rules that keep a moving box off blocked ground. Strings of tile corners in a map's
 * JSON become rectangles in world pixels, a wanted step along one axis is cut to what such
 * rectangles allow, and a position on a blocked tile is moved to the nearest open one. The last
 * two work on plain values, so their tests build no map.
 */
#include "world/BlockedAreas.hpp"

#include <memory>
#include <optional>
#include <stdexcept>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "resources/ResourceManager.hpp"
#include "support/SfmlPrinters.hpp"
#include "world/Background.hpp"

namespace {

using Json = nlohmann::json;

std::unique_ptr<dz::Background> ground(const Json& map)
{
    return std::make_unique<dz::Background>("Test", map, sf::Vector2u(640, 480));
}

TEST(BlockedAreas, TileRectanglesBecomeWorldPixelsWithTheMapsScale)
{
    // The first entry has spaces after its commas and the others have none; both forms are read.
    // The third must be put in order before it is measured: columns 5 to 8 start at 5 * 32 = 160
    // and span 4 * 32 = 128 pixels.
    const auto areas = dz::readBlockedAreas(*ground({{"background", {{"scale", {{"x", 2}, {"y", 2}}}}},
        {"blocked", {"10, 0, 11, 29", "3,4,3,4", "8,6,5,2"}}}));
    ASSERT_EQ(areas.size(), 3u);
    // Inclusive edges: tiles 10 and 11, 32 pixels a tile at scale 2.
    EXPECT_EQ(areas[0], sf::FloatRect(320.f, 0.f, 64.f, 960.f));
    EXPECT_EQ(areas[1], sf::FloatRect(96.f, 128.f, 32.f, 32.f));
    // Corners given the other way round name the same tiles.
    EXPECT_EQ(areas[2], sf::FloatRect(160.f, 64.f, 128.f, 160.f));
}

TEST(BlockedAreas, AMapWithoutTheKeyBlocksNothingAndBadEntriesAreRefused)
{
    EXPECT_TRUE(dz::readBlockedAreas(*ground(Json::object())).empty());
    // The text matters here as well as the type, because the message has to quote the entry that
    // has three numbers instead of four.
    try {
        dz::readBlockedAreas(*ground({{"blocked", {"1,2,3"}}}));
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "blocked area '1,2,3' is not \"x1, y1, x2, y2\"");
    }
    // A number inside the list, then a string where the list belongs. Just the refusal is fixed
    // here, not its type or wording.
    EXPECT_THROW(dz::readBlockedAreas(*ground({{"blocked", {5}}})), std::exception);
    EXPECT_THROW(dz::readBlockedAreas(*ground({{"blocked", "1,2,3,4"}})), std::exception);
}

TEST(BlockedAreas, TravelStopsAtTheFirstObstacleAhead)
{
    // A 16 x 16 box at (100, 100); a wall 2 pixels thin 10 pixels to its right.
    const sf::FloatRect box(100.f, 100.f, 16.f, 16.f);
    const std::vector<sf::FloatRect> wall{{126.f, 0.f, 2.f, 400.f}};
    struct Case {
        const char* what;
        float delta;
        bool horizontal;
        std::vector<sf::FloatRect> obstacles;
        float allowed;
    };
    // The box covers 100 to 116 on both axes, so the wall's face at 126 leaves 10. A negative
    // delta keeps its sign: of the two obstacles on the left the nearer ends at 90 + 4 = 94, which
    // allows 94 - 100 = -6.
    const Case cases[] = {
        {"a short step stays short", 4.f, true, wall, 4.f},
        {"a step into the wall ends at its face", 16.f, true, wall, 10.f},
        {"a run cannot pass through a thin wall", 40.f, true, wall, 10.f},
        {"walking away is free", -16.f, true, wall, -16.f},
        {"along the wall is free", 16.f, false, wall, 16.f},
        {"an obstacle beside the path does not hold", 16.f, true, {{120.f, 120.f, 20.f, 20.f}}, 16.f},
        {"touching edges on the other axis do not hold", 16.f, true, {{120.f, 116.f, 20.f, 20.f}}, 16.f},
        {"an obstacle already overlapped lets the box out", 16.f, true, {{110.f, 90.f, 30.f, 30.f}}, 16.f},
        {"the nearest of two holds", -30.f, true, {{60.f, 100.f, 10.f, 10.f}, {90.f, 105.f, 4.f, 4.f}}, -6.f},
        {"upwards", -30.f, false, {{100.f, 80.f, 16.f, 4.f}}, -16.f},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        EXPECT_FLOAT_EQ(dz::freeTravel(box, entry.delta, entry.horizontal, entry.obstacles), entry.allowed);
    }
}


TEST(BlockedAreas, AWalledInTileMovesToTheNearestOpenOneOnTheMap)
{
    // A 6 x 4 map whose columns 0 to 3 are wall, except the tile (0, 3).
    const auto open = [](sf::Vector2f tile) { return tile.x >= 4.f || (tile.x < 1.f && tile.y >= 3.f); };
    struct Case {
        const char* trace;
        sf::Vector2f from;
        std::optional<sf::Vector2f> expected;
    };
    // From (0, 2) the open tile (0, 3) is one step away and column 4 is four. A move shifts by
    // whole tiles, so 2.25 becomes 4.25.
    const Case cases[] = {
        {"already open", {4.5f, 1.f}, sf::Vector2f(4.5f, 1.f)},
        {"one step right", {3.f, 0.f}, sf::Vector2f(4.f, 0.f)},
        {"nearer down than right", {0.f, 2.f}, sf::Vector2f(0.f, 3.f)},
        {"keeps its fraction", {2.25f, 1.5f}, sf::Vector2f(4.25f, 1.5f)},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.trace);
        EXPECT_EQ(dz::nearestOpenTile(entry.from, 6, 4, open), entry.expected);
    }
    // Nothing open on the map, or nothing within the tiles it may try.
    EXPECT_EQ(dz::nearestOpenTile({1.f, 1.f}, 4, 3, [](sf::Vector2f) { return false; }), std::nullopt);
    // The nearest open tile, (0, 3), lies three steps away, yet a limit of 3 finds nothing: the
    // limit counts tiles tried, not distance.
    EXPECT_EQ(dz::nearestOpenTile({0.f, 0.f}, 6, 4, open, 3), std::nullopt);
}
} // namespace
