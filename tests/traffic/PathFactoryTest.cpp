/*
 * Checks the routes that PathFactory draws at random over a tile map: where they start, where they
 * may turn, how they end, and what gets logged when one cannot leave. Tests build a factory from
 * entries and turning points, ask it for routes, and compare whole lists of waypoints. Where the
 * outcome depends on the draw, many routes are collected as text and compared as a set or by
 * count. The fixture's seed makes those draws repeatable. Waypoints are tile coordinates, and a
 * route holds only its entry, the turns it took and its end, not the tiles between them.
 */
#include "traffic/PathFactory.hpp"
#include "core/RandomSource.hpp"

#include "core/Logging.hpp"
#include "core/SelectRandomly.hpp"
#include "support/SfmlPrinters.hpp"
#include "traffic/Intersection.hpp"

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

namespace {

using dz::Direction;
using dz::PathFactory;
using dz::TurningPoint;
using Points = std::vector<sf::Vector2f>;

// Readable values for the last member of a TurningPoint: false for a turn that has to be taken,
// true for one that a route may pass.
constexpr bool Forced = false;
constexpr bool Optional = true;

// Serves as failure message and also as key: two routes count as the same shape when their texts
// are equal. That works because the coordinates here are small whole numbers, which print exactly.
std::string describe(const Points& points)
{
    std::ostringstream text;
    for (const auto& point : points) {
        text << "(" << point.x << ", " << point.y << ") ";
    }
    return text.str();
}

// Seeds both random sources, so a failing run can be replayed.
class PathFactoryTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one starts from the same seed
    // whichever tests ran before it. The scope is a member so that it lasts for the whole test
    // body.
    const dz::RandomSource::Scope seeded{dz::RandomSource::game(), 2024};

    // Edges and turning points both replace the factory's lists, so their order here does not
    // matter. Tests that need a factory without entries, or a second list, build their own.
    static PathFactory factory(sf::Vector2i size, std::vector<TurningPoint> edges, std::vector<TurningPoint> turns)
    {
        PathFactory made(size);
        made.setEdges(std::move(edges));
        made.setTurningPoints(std::move(turns));
        return made;
    }

    // Every route from `made` over many draws, counted by its waypoints.
    static std::map<std::string, int> routeShapes(const PathFactory& made, int draws)
    {
        // The counts add up to `draws`: value() throws when no route was made, so a missing route
        // fails the test instead of being left out of the counts.
        std::map<std::string, int> shapes;
        for (int draw = 0; draw < draws; ++draw) {
            ++shapes[describe(made.makeRiboPath().value().points)];
        }
        return shapes;
    }
};

TEST_F(PathFactoryTest, StraightRoadRunsFromTheEntryToTheFirstTileOutside)
{
    // The map has columns 0 to 19, so a route going right along row 10 ends at x = 20. The tiles
    // between give no waypoints, which leaves two points.
    const auto made = factory({20, 20}, {{{0, 10}, Direction::Right, false}}, {});
    const auto path = made.makeRiboPath();
    // An ASSERT, not an EXPECT, because the lines below dereference the optional.
    ASSERT_TRUE(path);
    EXPECT_EQ(path->points, (Points{{0.f, 10.f}, {20.f, 10.f}})) << describe(path->points);
    EXPECT_EQ(path->currentIndex, 0u);
    EXPECT_EQ(path->lapCount, 0u);
    EXPECT_TRUE(path->isLoop);
    EXPECT_FALSE(path->isFinished);
}

TEST_F(PathFactoryTest, RoutesEndOneStepOutsideTheMap)
{
    struct Case {
        TurningPoint entry;
        Points points;
    };
    // The end is the first tile outside that the route steps onto, so even an entry facing
    // outwards gets two points: from (19, 5) going right it is (20, 5). An entry that already lies
    // outside does not end the route where it stands: from (-1, 4), left gives (-2, 4), while
    // right crosses the whole map to (20, 4).
    const std::vector<Case> cases{
        {{{0, 10}, Direction::Left, false}, {{0.f, 10.f}, {-1.f, 10.f}}},
        {{{19, 5}, Direction::Right, false}, {{19.f, 5.f}, {20.f, 5.f}}},
        {{{3, 0}, Direction::Up, false}, {{3.f, 0.f}, {3.f, -1.f}}},
        {{{3, 19}, Direction::Down, false}, {{3.f, 19.f}, {3.f, 20.f}}},
        {{{3, 0}, Direction::Down, false}, {{3.f, 0.f}, {3.f, 20.f}}},
        {{{19, 7}, Direction::Left, false}, {{19.f, 7.f}, {-1.f, 7.f}}},
        {{{-1, 4}, Direction::Left, false}, {{-1.f, 4.f}, {-2.f, 4.f}}},
        {{{-1, 4}, Direction::Right, false}, {{-1.f, 4.f}, {20.f, 4.f}}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(describe(testCase.points));
        const auto path = factory({20, 20}, {testCase.entry}, {}).makeRiboPath();
        ASSERT_TRUE(path);
        EXPECT_EQ(path->points, testCase.points) << describe(path->points);
    }
}

TEST_F(PathFactoryTest, ForcedTurnsAreAlwaysTakenButNeverRightAfterATurn)
{
    const TurningPoint entry{{0, 10}, Direction::Right, false};
    struct Case {
        std::string name;
        std::vector<TurningPoint> turns;
        Points points;
    };
    // After a turn the next tile cannot turn the route, even when its turn is forced. Turning down
    // at (5, 10) makes (5, 11) such a tile, so its left turn is passed and the route runs on to
    // (5, 20). A left turn at (5, 12) is two tiles on and counts, giving the end (-1, 12).
    const std::vector<Case> cases{
        {"one forced turn", {{{5, 10}, Direction::Down, Forced}}, {{0.f, 10.f}, {5.f, 10.f}, {5.f, 20.f}}},
        {"neighbour after the turn is passed",
            {{{5, 10}, Direction::Down, Forced}, {{5, 11}, Direction::Left, Forced}},
            {{0.f, 10.f}, {5.f, 10.f}, {5.f, 20.f}}},
        {"two tiles after the turn turns again",
            {{{5, 10}, Direction::Down, Forced}, {{5, 12}, Direction::Left, Forced}},
            {{0.f, 10.f}, {5.f, 10.f}, {5.f, 12.f}, {-1.f, 12.f}}},
        {"a turn straight on still marks a waypoint", {{{5, 10}, Direction::Right, Forced}},
            {{0.f, 10.f}, {5.f, 10.f}, {20.f, 10.f}}},
        {"first point on a tile wins",
            {{{5, 10}, Direction::Up, Forced}, {{5, 10}, Direction::Down, Forced}},
            {{0.f, 10.f}, {5.f, 10.f}, {5.f, -1.f}}},
        {"points off the route change nothing", {{{5, 11}, Direction::Up, Forced}, {{30, 10}, Direction::Up, Forced}},
            {{0.f, 10.f}, {20.f, 10.f}}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto made = factory({20, 20}, {entry}, testCase.turns);
        // Nothing in these cases is left to chance, so the same route has to come out of every
        // draw; one draw alone could match by luck.
        for (int draw = 0; draw < 20; ++draw) {
            const auto path = made.makeRiboPath();
            ASSERT_TRUE(path);
            ASSERT_EQ(path->points, testCase.points) << describe(path->points);
        }
    }
}

// The map reader hands the whole list over at once: it replaces every point
// added before, and the first point on a tile still wins.
TEST_F(PathFactoryTest, ReplacedTurningPointsAreTheOnlyOnesThatCount)
{
    // Had the first list survived, the route would turn at column 5 before reaching column 8. In
    // the second list (8, 10) appears twice and the earlier entry, down, decides; (12, 10) lies
    // beyond that turn and is not reached.
    PathFactory made({20, 20});
    made.setEdges({{{0, 10}, Direction::Right, Forced}});
    made.setTurningPoints({{{5, 10}, Direction::Down, Forced}, {{8, 10}, Direction::Up, Forced}});
    made.setTurningPoints({{{8, 10}, Direction::Down, Forced}, {{8, 10}, Direction::Up, Forced},
        {{12, 10}, Direction::Up, Forced}});
    const Points expected{{0.f, 10.f}, {8.f, 10.f}, {8.f, 20.f}};
    for (int draw = 0; draw < 10; ++draw) {
        const auto path = made.makeRiboPath();
        ASSERT_TRUE(path);
        ASSERT_EQ(path->points, expected) << describe(path->points);
    }
    // An empty list clears the turns as well, and the route runs straight through to x = 20 again.
    made.setTurningPoints({});
    EXPECT_EQ(made.makeRiboPath().value().points, (Points{{0.f, 10.f}, {20.f, 10.f}}));
}

TEST_F(PathFactoryTest, OptionalTurnsAreTakenAboutHalfTheTime)
{
    const auto made = factory({20, 20}, {{{0, 10}, Direction::Right, false}}, {{{5, 10}, Direction::Down, Optional}});
    // Each draw meets just one choice, so there are two possible shapes. The size is asserted
    // first because at() throws for a shape that was not drawn.
    const auto shapes = routeShapes(made, 2000);
    ASSERT_EQ(shapes.size(), 2u);
    const int turned = shapes.at(describe({{0.f, 10.f}, {5.f, 10.f}, {5.f, 20.f}}));
    const int straight = shapes.at(describe({{0.f, 10.f}, {20.f, 10.f}}));
    EXPECT_EQ(turned + straight, 2000);
    // Expected 1000 each, standard deviation about 22.
    EXPECT_GT(turned, 850);
    // Both limits lie 150 from the expected 1000, more than six standard deviations, so a fair
    // choice does not fail here by chance, while a clearly lopsided one does.
    EXPECT_LT(turned, 1150);
}

TEST_F(PathFactoryTest, DecliningAnOptionalTurnKeepsTheNextTileFreeToTurn)
{
    // The two points are neighbours. Taking the first turn leads down column 5; declining it must
    // not count as a turn, so the forced one at (6, 10) still applies. A route straight on to (20,
    // 10) would mean that the decline had blocked the next tile.
    const auto made = factory({20, 20}, {{{0, 10}, Direction::Right, false}},
        {{{5, 10}, Direction::Down, Optional}, {{6, 10}, Direction::Up, Forced}});
    const auto shapes = routeShapes(made, 200);
    const std::set<std::string> expected{
        describe({{0.f, 10.f}, {5.f, 10.f}, {5.f, 20.f}}),
        describe({{0.f, 10.f}, {6.f, 10.f}, {6.f, -1.f}}),
    };
    std::set<std::string> seen;
    for (const auto& [shape, count] : shapes) {
        seen.insert(shape);
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(PathFactoryTest, CrossingCornersOfferStraightOnOrOneTurn)
{
    // A westbound vehicle on row 10 meets the corner (11, 10) first, where
    // the other way is north (a right turn), then (10, 10), where it is south
    // (a left turn).
    const auto made = factory({30, 30}, {{{29, 10}, Direction::Left, false}},
        dz::makeIntersection({10, 10}, dz::IntersectionType::Cross, dz::LaneSize::Single, dz::LaneSize::Single));
    // Passing a corner leaves no waypoint, so going straight on shows up as the entry and the end
    // alone. With 400 draws, all three shapes are as good as certain to appear.
    const auto shapes = routeShapes(made, 400);
    std::set<std::string> seen;
    for (const auto& [shape, count] : shapes) {
        seen.insert(shape);
    }
    const std::set<std::string> expected{
        describe({{29.f, 10.f}, {11.f, 10.f}, {11.f, -1.f}}),
        describe({{29.f, 10.f}, {10.f, 10.f}, {10.f, 30.f}}),
        describe({{29.f, 10.f}, {-1.f, 10.f}}),
    };
    EXPECT_EQ(seen, expected);
}

// A grid of single-lane crossings with entries on every side: whatever the
// draws, each route starts at an entry, runs along rows and columns, turns
// only at turning points and never on the tile right after a turn, and ends
// one step outside the map.
TEST_F(PathFactoryTest, RoutesThroughACrossingGridKeepTheirShape)
{
    // Each crossing covers two columns and two rows: with its corner at (10, 10), traffic runs
    // down column 10, up column 11, left on row 10 and right on row 11. The entries below sit on
    // those same lanes, so each route meets the crossings in its way.
    const sf::Vector2i size(40, 40);
    std::vector<TurningPoint> turns;
    for (const int x : {10, 25}) {
        for (const int y : {10, 25}) {
            const auto corners = dz::makeIntersection({x, y}, dz::IntersectionType::Cross, dz::LaneSize::Single,
                dz::LaneSize::Single);
            turns.insert(turns.end(), corners.begin(), corners.end());
        }
    }
    const std::vector<TurningPoint> edges{
        {{10, 0}, Direction::Down, false}, {{25, 0}, Direction::Down, false},
        {{11, 39}, Direction::Up, false}, {{26, 39}, Direction::Up, false},
        {{39, 10}, Direction::Left, false}, {{39, 25}, Direction::Left, false},
        {{0, 11}, Direction::Right, false}, {{0, 26}, Direction::Right, false},
    };
    const auto made = factory(size, edges, turns);
    // Comparing floats with == is sound here, since both sides are whole tile coordinates that a
    // float holds exactly.
    const auto isTurn = [&turns](sf::Vector2f point) {
        for (const auto& turn : turns) {
            if (sf::Vector2f(turn.position) == point) {
                return true;
            }
        }
        return false;
    };
    const auto inside = [&size](sf::Vector2f point) {
        return point.x >= 0 && point.x < size.x && point.y >= 0 && point.y < size.y;
    };
    // sf::Vector2f has no operator<, so the set needs an order of its own: by x, then by y.
    std::set<sf::Vector2f, bool (*)(const sf::Vector2f&, const sf::Vector2f&)> starts(
        [](const sf::Vector2f& a, const sf::Vector2f& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::size_t longest = 0;
    for (int draw = 0; draw < 2000; ++draw) {
        const auto path = made.makeRiboPath();
        ASSERT_TRUE(path);
        const auto& points = path->points;
        SCOPED_TRACE(describe(points));
        ASSERT_GE(points.size(), 2u);
        starts.insert(points.front());
        longest = std::max(longest, points.size());

        bool isEntry = false;
        for (const auto& edge : edges) {
            isEntry = isEntry || sf::Vector2f(edge.position) == points.front();
        }
        EXPECT_TRUE(isEntry);
        // Each leg may change only one coordinate, so neighbouring waypoints share a column or a
        // row.
        for (std::size_t i = 1; i < points.size(); ++i) {
            EXPECT_TRUE(points[i].x == points[i - 1].x || points[i].y == points[i - 1].y);
        }
        // Looks at the points between entry and end, the only ones that are turns. The distance is
        // checked from the second turn on, because the first leg starts at the entry and has no
        // turn before it. A leg changes one coordinate, so the sum is its length in tiles.
        for (std::size_t i = 1; i + 1 < points.size(); ++i) {
            EXPECT_TRUE(isTurn(points[i]));
            if (i >= 2) {
                const float distance = std::abs(points[i].x - points[i - 1].x) + std::abs(points[i].y - points[i - 1].y);
                EXPECT_GE(distance, 2.f) << "turned on the tile right after a turn";
            }
        }
        const auto last = points.back();
        EXPECT_FALSE(inside(last));
        const auto beforeLast = points[points.size() - 2];
        // Takes one step back along the last leg; the comparisons count as 0 or 1. From (11, 11)
        // to (40, 11) the step back is (39, 11), and from (10, 10) to (-1, 10) it is (0, 10), both
        // inside.
        const sf::Vector2f back(last.x - (last.x > beforeLast.x) + (last.x < beforeLast.x),
            last.y - (last.y > beforeLast.y) + (last.y < beforeLast.y));
        EXPECT_TRUE(inside(back)) << "the end is more than one step outside";
    }
    EXPECT_EQ(starts.size(), edges.size());
    // At least four points means two turns in one route. Without such a route the distance check
    // above would not have run at all.
    EXPECT_GT(longest, 3u);
}

TEST_F(PathFactoryTest, WithoutEntriesNoRouteIsMade)
{
    PathFactory made({20, 20});
    made.setTurningPoints({{{5, 5}, Direction::Up, Forced}});
    EXPECT_FALSE(made.hasEdges());
    EXPECT_FALSE(made.makeRiboPath());

    // The overload that appends reports failure through its result and has to leave the given path
    // as it was.
    dz::Path path;
    path.points = {{1.f, 1.f}};
    EXPECT_FALSE(made.makeRiboPath(path));
    EXPECT_EQ(path.points, (Points{{1.f, 1.f}}));
}

TEST_F(PathFactoryTest, AppendsARouteToAnExistingPath)
{
    const auto made = factory({20, 20}, {{{0, 10}, Direction::Right, false}}, {});
    // Each field is set to something other than what a new route starts with (index 0, lap 0,
    // looping, not finished), so a reset by the factory would show. Only the points grow, and (7,
    // 7) need not line up with the entry.
    dz::Path path;
    path.points = {{7.f, 7.f}};
    path.currentIndex = 1;
    path.lapCount = 3;
    path.isLoop = false;
    path.isFinished = true;
    ASSERT_TRUE(made.makeRiboPath(path));
    EXPECT_EQ(path.points, (Points{{7.f, 7.f}, {0.f, 10.f}, {20.f, 10.f}})) << describe(path.points);
    EXPECT_EQ(path.currentIndex, 1u);
    EXPECT_EQ(path.lapCount, 3u);
    EXPECT_FALSE(path.isLoop);
    EXPECT_TRUE(path.isFinished);
}

// Collects what the "Traffic" logger writes while it lives.
class TrafficLog {
public:
    // Members are initialised in the order they are declared: `text` has to exist before the sink
    // that refers to it, and `logger` before its level is read. The level is lowered to trace so
    // that no message is filtered out by the logger.
    TrafficLog()
        : logger(dz::log::initializeLogger("Traffic")), sink(std::make_shared<spdlog::sinks::ostream_sink_mt>(text)),
          level(logger->level())
    {
        logger->sinks().push_back(sink);
        logger->set_level(spdlog::level::trace);
    }

    ~TrafficLog()
    {
        // Removes whichever sink is last, so this is right only while nothing else has added or
        // removed one since the constructor. Two of these objects must go in reverse order of
        // their creation.
        logger->sinks().pop_back();
        logger->set_level(level);
    }

    std::string str() const { return text.str(); }

private:
    std::ostringstream text;
    dz::log::Logger logger;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink;
    spdlog::level::level_enum level;
};

TEST_F(PathFactoryTest, ClosedCircuitOfForcedTurnsEndsAndIsReportedOnce)
{
    TrafficLog log;
    // Right along row 2, down column 5, left along row 5, up column 2, and
    // right again: the route never reaches the map's border. A second entry
    // comes down column 5 into the same circuit.
    const auto made = factory({10, 10}, {{{0, 2}, Direction::Right, false}, {{5, 0}, Direction::Down, false}},
        {{{5, 2}, Direction::Down, Forced}, {{5, 5}, Direction::Left, Forced}, {{2, 5}, Direction::Up, Forced},
            {{2, 2}, Direction::Right, Forced}});
    // Each ends on the first tile it comes back to going the same way.
    const Points fromTheLeft{{0.f, 2.f}, {2.f, 2.f}, {5.f, 2.f}, {5.f, 5.f}, {2.f, 5.f}, {2.f, 2.f}, {3.f, 2.f}};
    // A repeat needs the same tile and the same direction. This route first enters (5, 2) going
    // down and comes back to it going right, so it turns there once more and ends on (5, 3), the
    // first tile entered downwards twice. From the left, (2, 2) is entered going right and later
    // going up, so the end is (3, 2).
    const Points fromAbove{{5.f, 0.f}, {5.f, 2.f}, {5.f, 5.f}, {2.f, 5.f}, {2.f, 2.f}, {5.f, 2.f}, {5.f, 3.f}};
    std::set<sf::Vector2f, bool (*)(const sf::Vector2f&, const sf::Vector2f&)> starts(
        [](const sf::Vector2f& a, const sf::Vector2f& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    for (int draw = 0; draw < 20; ++draw) {
        const auto path = made.makeRiboPath();
        ASSERT_TRUE(path);
        const auto& points = path->points;
        ASSERT_GE(points.size(), 3u);
        // A tile can be entered in four directions, so a route without a repeat has at most 10 x
        // 10 x 4 steps.
        EXPECT_LE(points.size(), 10u * 10u * 4u);
        const auto last = points.back();
        EXPECT_TRUE(last.x >= 0 && last.x < 10 && last.y >= 0 && last.y < 10) << describe({last});
        const auto beforeLast = points[points.size() - 2];
        EXPECT_TRUE(last.x == beforeLast.x || last.y == beforeLast.y);
        EXPECT_EQ(points, points.front() == sf::Vector2f(0.f, 2.f) ? fromTheLeft : fromAbove) << describe(points);
        starts.insert(points.front());
    }
    // Also needed for the log checks below: with 20 draws over two entries, at least one entry was
    // drawn ten times or more, yet may appear in the log just once.
    ASSERT_EQ(starts.size(), 2u) << "both entries were drawn";
    const auto text = log.str();
    EXPECT_NE(text.find("[error]"), std::string::npos) << text;
    for (const char* entry : {"entry point (0, 2) going right came back to tile (3, 2) going right",
             "entry point (5, 0) going down came back to tile (5, 3) going down"}) {
        SCOPED_TRACE(entry);
        const auto first = text.find(entry);
        ASSERT_NE(first, std::string::npos) << text;
        EXPECT_EQ(text.find(entry, first + 1), std::string::npos) << "reported more than once:\n" << text;
    }
    // One line for each entry, and no more.
    std::size_t lines = 0;
    for (auto at = text.find("road network error"); at != std::string::npos; at = text.find("road network error", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 2u) << text;
}

TEST_F(PathFactoryTest, EveryEntryIsUsed)
{
    const auto made = factory({20, 20},
        {{{0, 1}, Direction::Right, false}, {{0, 2}, Direction::Right, false}, {{0, 3}, Direction::Right, false}}, {});
    const auto shapes = routeShapes(made, 300);
    EXPECT_EQ(shapes.size(), 3u);
    for (const auto& [shape, count] : shapes) {
        SCOPED_TRACE(shape);
        // An even choice gives about 100 each with a standard deviation near 8, so 50 is far below
        // what chance would produce.
        EXPECT_GT(count, 50);
    }
}

TEST_F(PathFactoryTest, ARouteThatComesBackLeavesByPassingOptionalTurnsWithoutAnError)
{
    TrafficLog log;
    // Round the block and back to (2, 2), where turning right is a choice.
    const auto made = factory({10, 10}, {{{0, 2}, Direction::Right, false}},
        {{{2, 2}, Direction::Right, true}, {{5, 2}, Direction::Down, Forced}, {{5, 5}, Direction::Left, Forced},
            {{2, 5}, Direction::Up, Forced}});
    std::set<std::string> endings;
    // One round gives 5 or 6 points, depending on whether the first pass at (2, 2) marks a
    // waypoint, and each further round adds 4. The limit of 12 thus allows two rounds but not a
    // third, which needs 13. An even choice at each return would start a third round in about a
    // quarter of the draws.
    for (int draw = 0; draw < 60; ++draw) {
        const auto path = made.makeRiboPath();
        ASSERT_TRUE(path);
        const auto last = path->points.back();
        // The only way off this map is up column 2.
        EXPECT_EQ(last, sf::Vector2f(2.f, -1.f)) << describe(path->points);
        EXPECT_LE(path->points.size(), 12u) << describe(path->points);
        endings.insert(describe(path->points));
    }
    // Some went round once, some twice before leaving.
    EXPECT_GE(endings.size(), 2u);
    // Unlike the circuit of forced turns, this one has a way out, so coming back to a tile is no
    // road network error.
    EXPECT_EQ(log.str().find("[error]"), std::string::npos) << log.str();
}

} // namespace
