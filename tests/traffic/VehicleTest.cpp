/*
 * Checks how a car drives a route of tile waypoints over a small map: its placement, steps, turns,
 * finish, laps, sprite choice, and its reaction to obstacles. The fixture writes a map into a
 * temporary folder, builds a background from it, and puts cars on that background. Time is a
 * manual clock shared by the fixture and the cars, so a car moves when a test advances that clock
 * and then calls update. Expected positions are worked out by hand in pixels, as tile number times
 * 32 times the map scale. A last test needs no fixture and checks the rectangle test on its own.
 */
#include "traffic/Vehicle.hpp"

#include "core/Clock.hpp"
#include "resources/ResourceManager.hpp"
#include "support/Display.hpp"
#include "support/SfmlPrinters.hpp"
#include "support/SpriteSheet.hpp"
#include "support/TempDir.hpp"
#include "traffic/Path.hpp"
#include "traffic/TurningPoint.hpp"
#include "world/Background.hpp"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using dz::Direction;
using dz::Vehicle;
using State = dz::Vehicle::VehicleState;

// Builds an open route in tile coordinates. A vehicle's path loops by default, so isLoop has to be
// cleared here, or a car would start another lap instead of finishing.
dz::Path route(std::vector<sf::Vector2f> points)
{
    dz::Path path;
    path.points = std::move(points);
    path.isLoop = false;
    return path;
}

// A 20 × 20 tile map of 32-pixel tiles and a car kind whose sheet has the
// four driving states, one per row, two 32 × 32 frames each, with a hit box
// covering the whole frame.
class VehicleTest : public ::testing::Test {
protected:
    // The map comes last because the background is built from the canvas, which must have been
    // created by then.
    void SetUp() override
    {
        ASSERT_TRUE(canvas.create(1280, 720));
        ASSERT_TRUE(sheet.loadFromImage(dz::test::makeSheet(64, 128, {{0, 0, 64, 128}})));
        info = nlohmann::json::parse(R"({
            "name": "Taxi", "size": {"x": 32, "y": 32}, "frame-count": 2, "time-step": 50,
            "hitbox": {"left": 0, "top": 0, "width": 32, "height": 32},
            "states": [{"id": "up", "source": {"y": 0}}, {"id": "down", "source": {"y": 1}},
                       {"id": "left", "source": {"y": 2}}, {"id": "right", "source": {"y": 3}}],
            "speed": {"x": 10, "y": 10}, "horn": "honk"})")
                   .get<dz::VehicleInfo>();
        // The info holds a plain pointer, so the sheet must outlive the cars. As a fixture member
        // it does, since cars are locals of the test bodies.
        info.texturePointer = &sheet;
        // Deliberately not "down": the first test expects a new car to face down, which shows that
        // this value does not decide the starting sprite.
        info.defaultState = "right";
        useMap(R"({"background": {"tiles": {"x": 32, "y": 32}}})");
    }

    // Writes a picture and its JSON under a fresh name (road1, road2 and so on) and replaces the
    // background. A test that wants another map calls this before makeVehicle, which uses
    // whichever background is current. The picture is 640 pixels a side, 20 tiles of 32.
    void useMap(const std::string& json)
    {
        ++maps;
        const std::string name = "road" + std::to_string(maps);
        boost::filesystem::create_directories(folder / "maps");
        ASSERT_TRUE(dz::test::makeSheet(640, 640).saveToFile((folder / ("maps/" + name + ".png")).string()));
        folder.write("maps/" + name + ".json", json);
        background = std::make_shared<dz::Background>(name, resources, canvas);
    }

    // Setting the path also places the car on the first waypoint and turns it towards the second,
    // so the car is ready to drive when returned. At the default speed and scale a step is 10
    // pixels.
    std::unique_ptr<Vehicle> makeVehicle(const dz::Path& path, float speed = 10.f)
    {
        auto vehicle = std::make_unique<Vehicle>(info, background);
        vehicle->setSpeed(speed);
        vehicle->setPath(path);
        return vehicle;
    }

    // Lets one step become due and updates once.
    bool step(Vehicle& vehicle)
    {
        // One millisecond over the limit: at exactly 100 ms no step is due yet.
        time.advance(sf::milliseconds(101));
        return vehicle.update();
    }

    dz::test::HeldDisplay display;
    dz::ManualTime time;
    dz::test::TempDir folder;
    // Members are initialised in the order they are declared, so the folder must stay above this
    // line, which reads its path.
    dz::ResourceManager resources{folder.path(), nullptr};
    sf::RenderTexture canvas;
    sf::Texture sheet;
    dz::VehicleInfo info;
    std::shared_ptr<dz::Background> background;
    int maps = 0;
};

TEST_F(VehicleTest, StartsFacingDownOnNoRouteAndDoesNotMove)
{
    Vehicle vehicle(info, background);
    EXPECT_EQ(vehicle.getBaseState(), "down");
    EXPECT_EQ(vehicle.getDirection(), Direction::Down);
    EXPECT_EQ(vehicle.getVehicleState(), State::Moving);
    EXPECT_EQ(vehicle.getSpeed(), 10.f);
    EXPECT_EQ(vehicle.getDamage(), 0u);
    EXPECT_TRUE(vehicle.getPath().points.empty());
    EXPECT_TRUE(vehicle.getPath().isLoop);

    // Without a route, update reports false: having nowhere to go does not count as having
    // finished.
    EXPECT_FALSE(step(vehicle));
    EXPECT_EQ(vehicle.getPosition(), sf::Vector2f(0.f, 0.f));
}

TEST_F(VehicleTest, CrossesTheMapAndFinishesOneStepAfterReachingTheExitTile)
{
    // Tile row 10 lies at y = 10 * 32 = 320 and column 20 at x = 640, the map's right edge. That
    // takes 64 steps of 10 pixels.
    auto vehicle = makeVehicle(route({{0.f, 10.f}, {20.f, 10.f}}));
    EXPECT_EQ(vehicle->getPosition(), sf::Vector2f(0.f, 320.f));
    EXPECT_EQ(vehicle->getDirection(), Direction::Right);
    EXPECT_EQ(vehicle->getBaseState(), "right");
    EXPECT_EQ(vehicle->getWorldPoints(), (std::vector<sf::Vector2f>{{0.f, 320.f}, {640.f, 320.f}}));

    // The index names the waypoint last reached, so it stays 0 through step 63 at x = 630.
    for (int count = 1; count < 64; ++count) {
        ASSERT_FALSE(step(*vehicle)) << "step " << count;
        ASSERT_EQ(vehicle->getPosition(), sf::Vector2f(10.f * count, 320.f)) << "step " << count;
        ASSERT_EQ(vehicle->getPath().currentIndex, 0u) << "step " << count;
    }
    EXPECT_FALSE(step(*vehicle));
    EXPECT_EQ(vehicle->getPosition(), sf::Vector2f(640.f, 320.f));
    EXPECT_EQ(vehicle->getPath().currentIndex, 1u);
    EXPECT_FALSE(vehicle->getPath().isFinished);

    // Landing on the last waypoint does not finish the route. The next due step does, without
    // moving the car.
    EXPECT_TRUE(step(*vehicle));
    EXPECT_TRUE(vehicle->getPath().isFinished);
    EXPECT_EQ(vehicle->getPosition(), sf::Vector2f(640.f, 320.f));
    // No time has passed since the last step, yet the answer stays true: a finished car keeps
    // reporting it.
    EXPECT_TRUE(vehicle->update());
}

TEST_F(VehicleTest, StepsOnlyOnceMoreThan100MillisecondsHavePassed)
{
    auto vehicle = makeVehicle(route({{0.f, 10.f}, {20.f, 10.f}}));
    time.advance(sf::milliseconds(100));
    vehicle->update();
    EXPECT_EQ(vehicle->getPosition().x, 0.f) << "at 100 ms";

    time.advance(sf::milliseconds(1));
    vehicle->update();
    EXPECT_EQ(vehicle->getPosition().x, 10.f) << "at 101 ms";

    // The step restarted the clock.
    time.advance(sf::milliseconds(60));
    vehicle->update();
    EXPECT_EQ(vehicle->getPosition().x, 10.f) << "60 ms after the step";
    // 60 + 41 = 101 ms since the last step. The early update at 60 ms must not have restarted the
    // clock.
    time.advance(sf::milliseconds(41));
    vehicle->update();
    EXPECT_EQ(vehicle->getPosition().x, 20.f) << "101 ms after the step";
}

TEST_F(VehicleTest, AStepIsTheSpeedTimesTheVehicleScaleInItsDirection)
{
    struct Case {
        const char* name;
        sf::Vector2f to;
        sf::Vector2f moved;
    };
    // Speed 4 at scale (2, 3) gives 4 * 2 = 8 pixels sideways and 4 * 3 = 12 up or down. Unequal
    // scales reveal a mix-up of the axes. Both start at tile (10, 10), pixel (320, 320), and the
    // name doubles as the expected sprite state.
    const Case cases[] = {
        {"up", {10.f, 0.f}, {320.f, 320.f - 12.f}},
        {"down", {10.f, 20.f}, {320.f, 320.f + 12.f}},
        {"left", {0.f, 10.f}, {320.f - 8.f, 320.f}},
        {"right", {20.f, 10.f}, {320.f + 8.f, 320.f}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        auto vehicle = std::make_unique<Vehicle>(info, background);
        vehicle->setScale(2.f, 3.f);
        vehicle->setSpeed(4.f);
        vehicle->setPath(route({{10.f, 10.f}, each.to}));
        EXPECT_EQ(vehicle->getBaseState(), each.name);
        step(*vehicle);
        EXPECT_EQ(vehicle->getPosition(), each.moved);
    }
}

TEST_F(VehicleTest, AStepPastTheWaypointLandsOnItAndTurnsTowardsTheNext)
{
    // 42 steps of 15 reach x = 630. The 43rd would end at 645 but is cut to the waypoint at 640,
    // and the 5 pixels left over are not carried into the new direction: the next step goes a full
    // 15 up, from 320 to 305.
    auto vehicle = makeVehicle(route({{0.f, 10.f}, {20.f, 10.f}, {20.f, 0.f}}), 15.f);
    for (int count = 1; count <= 42; ++count) {
        step(*vehicle);
    }
    EXPECT_EQ(vehicle->getPosition(), sf::Vector2f(630.f, 320.f));

    step(*vehicle);
    EXPECT_EQ(vehicle->getPosition(), sf::Vector2f(640.f, 320.f));
    EXPECT_EQ(vehicle->getPath().currentIndex, 1u);
    EXPECT_EQ(vehicle->getDirection(), Direction::Up);
    EXPECT_EQ(vehicle->getBaseState(), "up");

    step(*vehicle);
    EXPECT_EQ(vehicle->getPosition(), sf::Vector2f(640.f, 305.f));
}

TEST_F(VehicleTest, DrivingLeftOrUpJumpsOntoAWaypointOnceOnItsTile)
{
    struct Case {
        const char* name;
        std::vector<sf::Vector2f> points;
        sf::Vector2f before; // after 45 steps: inside the waypoint's tile, short of its corner
        sf::Vector2f corner;
        unsigned turn;
    };
    // Tile 5 covers pixels 160 to 191. From 640, step 44 ends at 200, still in tile 6, and step 45
    // at 190, the first position inside tile 5. The index is still 0 there; step 46 then covers
    // the remaining 30 pixels at once instead of 10.
    const Case cases[] = {
        {"left", {{20.f, 10.f}, {5.f, 10.f}, {5.f, 0.f}}, {190.f, 320.f}, {160.f, 320.f}, Direction::Up},
        {"up", {{10.f, 20.f}, {10.f, 5.f}, {0.f, 5.f}}, {320.f, 190.f}, {320.f, 160.f}, Direction::Left},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        auto vehicle = makeVehicle(route(each.points));
        for (int count = 1; count <= 45; ++count) {
            step(*vehicle);
        }
        EXPECT_EQ(vehicle->getPosition(), each.before);
        EXPECT_EQ(vehicle->getPath().currentIndex, 0u);

        step(*vehicle);
        EXPECT_EQ(vehicle->getPosition(), each.corner);
        EXPECT_EQ(vehicle->getPath().currentIndex, 1u);
        EXPECT_EQ(vehicle->getDirection(), each.turn);
    }
}

TEST_F(VehicleTest, BlockedVehicleAnimatesInPlaceAndStepsAtOnceWhenReleased)
{
    auto vehicle = makeVehicle(route({{0.f, 10.f}, {20.f, 10.f}}));
    vehicle->setVehicleState(State::Blocked);
    EXPECT_EQ(vehicle->getVehicleState(), State::Blocked);
    EXPECT_EQ(vehicle->getFrameIndex(), 0u);

    // Blocked cars still animate, and this one update advances a single frame however long the
    // wait was.
    time.advance(sf::milliseconds(500));
    EXPECT_FALSE(vehicle->update());
    EXPECT_EQ(vehicle->getPosition(), sf::Vector2f(0.f, 320.f));
    EXPECT_EQ(vehicle->getFrameIndex(), 1u);

    // Being blocked does not restart the step clock, so the 500 ms still count and the first
    // update after release moves the car. That step restarts the clock, so the second update does
    // nothing.
    vehicle->setVehicleState(State::Moving);
    vehicle->update();
    EXPECT_EQ(vehicle->getPosition(), sf::Vector2f(10.f, 320.f));
    vehicle->update();
    EXPECT_EQ(vehicle->getPosition(), sf::Vector2f(10.f, 320.f));
}

TEST_F(VehicleTest, DirectionChoosesTheSprite)
{
    Vehicle vehicle(info, background);
    // Directions are bits, so 5 is up with left and 10 is down with right. Combinations and 0 fall
    // back to the "down" sprite, while getDirection still returns the value as it was set.
    const std::pair<unsigned, const char*> cases[] = {
        {1, "up"}, {2, "down"}, {4, "left"}, {8, "right"}, {0, "down"}, {5, "down"}, {6, "down"}, {9, "down"},
        {10, "down"},
    };
    for (const auto& [direction, state] : cases) {
        SCOPED_TRACE(direction);
        vehicle.setDirection(direction);
        EXPECT_EQ(vehicle.getDirection(), direction);
        EXPECT_EQ(vehicle.getBaseState(), state);
    }
}

TEST_F(VehicleTest, ACombinedDirectionStandsStillAndIsNeverBlocked)
{
    auto vehicle = makeVehicle(route({{0.f, 10.f}, {20.f, 10.f}}));
    // Must follow setPath, which sets a direction of its own.
    vehicle->setDirection(Direction::Down | Direction::Left);
    for (int count = 0; count < 5; ++count) {
        EXPECT_FALSE(step(*vehicle));
    }
    EXPECT_EQ(vehicle->getPosition(), sf::Vector2f(0.f, 320.f));
    // Even the car's own hit box, a complete overlap, does not block it while its direction is a
    // combination.
    EXPECT_FALSE(vehicle->isBlocked(vehicle->getGlobalHitBox()));
}

TEST_F(VehicleTest, ARouteNeedsTwoWaypoints)
{
    Vehicle vehicle(info, background);
    // A route needs a start and a heading, so both an empty list and a single waypoint are
    // refused.
    EXPECT_THROW(vehicle.setPath(route({})), std::out_of_range);
    EXPECT_THROW(vehicle.setPath(route({{3.f, 4.f}})), std::out_of_range);
}

TEST_F(VehicleTest, IsBlockedByWhatOverlapsItsHitBox)
{
    auto vehicle = makeVehicle(route({{0.f, 10.f}, {20.f, 10.f}}));
    ASSERT_EQ(vehicle->getGlobalHitBox(), sf::FloatRect(0.f, 320.f, 32.f, 32.f));
    // The hit box spans x 0 to 32 and y 320 to 352, and sharing an edge is no overlap. The
    // rectangle at x = 32 is not blocking although the car's next step would enter it: this check
    // uses the present position. The fourth one ends at y 320.5, half a pixel inside.
    const std::pair<sf::FloatRect, bool> cases[] = {
        {{31.f, 330.f, 10.f, 10.f}, true},
        {{32.f, 330.f, 10.f, 10.f}, false},
        {{10.f, 352.f, 10.f, 10.f}, false},
        {{10.f, 310.f, 10.f, 10.5f}, true},
        {{-10.f, 300.f, 60.f, 60.f}, true},
    };
    for (const auto& [rect, blocked] : cases) {
        SCOPED_TRACE(::testing::PrintToString(rect));
        EXPECT_EQ(vehicle->isBlocked(rect), blocked);
    }
}

TEST_F(VehicleTest, AStepThatWouldCarryTheCarPastTheObstacleEndsInIt)
{
    // Steps of 80 pixels, more than the car and the obstacle (32 each)
    // together: the third step starts 8 pixels short of the obstacle and
    // would end beyond it.
    struct Case {
        const char* name;
        std::vector<sf::Vector2f> points;
        sf::FloatRect obstacle;
        sf::Vector2f stop; // a pixel into the obstacle
        sf::Vector2f way;
    };
    // In the first case the car stands at 160 after two steps, its front at 192. A full step would
    // take it to 240, past the obstacle's end at 232. It stops at 169 instead, its front at 201,
    // one pixel in. The other cases mirror this; those driving left and up start at 608 and stop
    // at 439.
    const Case cases[] = {
        {"right", {{0.f, 10.f}, {20.f, 10.f}}, {200.f, 320.f, 32.f, 32.f}, {169.f, 320.f}, {1.f, 0.f}},
        {"left", {{19.f, 10.f}, {0.f, 10.f}}, {408.f, 320.f, 32.f, 32.f}, {439.f, 320.f}, {-1.f, 0.f}},
        {"down", {{10.f, 0.f}, {10.f, 20.f}}, {320.f, 200.f, 32.f, 32.f}, {320.f, 169.f}, {0.f, 1.f}},
        {"up", {{10.f, 19.f}, {10.f, 0.f}}, {320.f, 408.f, 32.f, 32.f}, {320.f, 439.f}, {0.f, -1.f}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Unseen, the car would never stand on the obstacle.
        auto unseen = makeVehicle(route(each.points), 80.f);
        for (int count = 0; count < 4; ++count) {
            EXPECT_FALSE(unseen->getGlobalHitBox().intersects(each.obstacle)) << "step " << count;
            step(*unseen);
        }

        auto vehicle = makeVehicle(route(each.points), 80.f);
        vehicle->setObstacle(each.obstacle);
        step(*vehicle);
        step(*vehicle);
        ASSERT_EQ(vehicle->getPosition(), vehicle->getWorldPoints().front() + 160.f * each.way);
        // Asking for the next step only previews it: the car has not moved, as the real step below
        // ends at the same place.
        EXPECT_EQ(vehicle->nextStep().position, each.stop);
        step(*vehicle);
        EXPECT_EQ(vehicle->getPosition(), each.stop);
        EXPECT_TRUE(vehicle->isBlocked(each.obstacle));
        // On it, and once it is gone, the car drives its full steps again.
        step(*vehicle);
        // An obstacle does not hold a car that already overlaps it, so the first case goes from
        // 169 to 249. Holding a car still takes the Blocked state.
        EXPECT_EQ(vehicle->getPosition(), each.stop + 80.f * each.way);
        vehicle->setObstacle(std::nullopt);
        step(*vehicle);
        EXPECT_EQ(vehicle->getPosition(), each.stop + 160.f * each.way);
    }
}

TEST_F(VehicleTest, AnObstacleBeyondTheTurnIsNotRunInto)
{
    // The fourth step would overshoot the turn at x 256 by 64 pixels, onto
    // the obstacle, but lands on the waypoint and turns down instead.
    auto vehicle = makeVehicle(route({{0.f, 10.f}, {8.f, 10.f}, {8.f, 19.f}}), 80.f);
    // After three steps the car is at 240. On the waypoint at 256 its front is at 288, short of
    // the obstacle's edge at 300, so the waypoint limits the step before the obstacle can.
    const sf::FloatRect obstacle(300.f, 320.f, 32.f, 32.f);
    vehicle->setObstacle(obstacle);
    for (int count = 0; count < 4; ++count) {
        step(*vehicle);
    }
    EXPECT_EQ(vehicle->getPosition(), sf::Vector2f(256.f, 320.f));
    EXPECT_EQ(vehicle->getDirection(), Direction::Down);
    step(*vehicle);
    EXPECT_EQ(vehicle->getPosition(), sf::Vector2f(256.f, 400.f));
    EXPECT_FALSE(vehicle->isBlocked(obstacle));
}

TEST_F(VehicleTest, RouteWaypointsFollowTheMapScale)
{
    // The two axes scale separately: 20 * 32 * 2 = 1280 across and 10 * 32 * 0.5 = 160 down.
    useMap(R"({"background": {"tiles": {"x": 32, "y": 32}, "scale": {"x": 2, "y": 0.5}}})");
    auto vehicle = makeVehicle(route({{0.f, 10.f}, {20.f, 10.f}}));
    EXPECT_EQ(vehicle->getWorldPoints(), (std::vector<sf::Vector2f>{{0.f, 160.f}, {1280.f, 160.f}}));
    EXPECT_EQ(vehicle->getPosition(), sf::Vector2f(0.f, 160.f));
}

// At a map scale of 0.3 the tile computed back from the corner of tile 15
// comes out as 14; the car must still turn at that corner and drive on.
TEST_F(VehicleTest, TurnsOnAWaypointWhoseCornerRoundsIntoThePreviousTile)
{
    useMap(R"({"background": {"tiles": {"x": 32, "y": 32}, "scale": {"x": 0.3, "y": 0.3}}})");
    const sf::Vector2f corner = background->tileToPixel({15.f, 10.f});
    // Guards the premise: if the corner mapped back to tile 15, the rest would pass without
    // testing anything.
    ASSERT_EQ(background->pixelToTile(corner).x, 14.f) << "the rounding this test is about did not occur";

    auto vehicle = makeVehicle(route({{0.f, 10.f}, {15.f, 10.f}, {15.f, 0.f}}));
    int steps = 0;
    // The cap turns a car that misses its corner into a failure instead of an endless loop. A tile
    // is 9.6 pixels here, so the corner at 144 takes 15 steps of 10.
    while (vehicle->getPath().currentIndex == 0 && steps < 100) {
        step(*vehicle);
        ++steps;
    }
    EXPECT_EQ(vehicle->getPosition(), corner);
    EXPECT_EQ(vehicle->getDirection(), Direction::Up);

    bool finished = false;
    // The count carries over, so both legs share the 100 steps.
    while (!finished && steps < 100) {
        finished = step(*vehicle);
        ++steps;
    }
    EXPECT_TRUE(finished);
    EXPECT_EQ(vehicle->getPosition(), background->tileToPixel({15.f, 0.f}));
}

TEST_F(VehicleTest, ALoopingRouteStartsOverAndCountsItsLaps)
{
    // Each side is 2 tiles, 64 pixels, or two steps of 32. The fourth side is not listed: looping
    // adds the way from the last waypoint back to the first.
    dz::Path path = route({{0.f, 10.f}, {2.f, 10.f}, {2.f, 12.f}, {0.f, 12.f}});
    path.isLoop = true;
    auto vehicle = makeVehicle(path, 32.f);
    // Two steps along each side of the square.
    for (int count = 0; count < 8; ++count) {
        EXPECT_FALSE(step(*vehicle));
    }
    // Back at the start the index returns to 0, the lap is counted, and the car already faces the
    // second waypoint again.
    EXPECT_EQ(vehicle->getPath().currentIndex, 0u);
    EXPECT_EQ(vehicle->getPath().lapCount, 1u);
    EXPECT_EQ(vehicle->getPosition(), sf::Vector2f(0.f, 320.f));
    EXPECT_EQ(vehicle->getDirection(), Direction::Right);
    EXPECT_FALSE(vehicle->getPath().isFinished);
}

TEST(IsPathBlocked, RectanglesThatOnlyTouchAreApart)
{
    const sf::FloatRect a{0.f, 0.f, 10.f, 10.f};
    struct Case {
        sf::FloatRect b;
        unsigned direction;
        float distance;
        bool blocked;
    };
    // The first rectangle is tried after moving the given distance. Across a gap of 2, moving 2
    // only touches and moving 3 overlaps; moving away does not block. The last three rows overlap
    // from the start, yet a combined, zero or unknown direction is not blocked.
    const Case cases[] = {
        {{10.f, 0.f, 10.f, 10.f}, Direction::Right, 0.f, false},
        {{10.f, 0.f, 10.f, 10.f}, Direction::Right, 1.f, true},
        {{10.f, 0.f, 10.f, 10.f}, Direction::Left, 5.f, false},
        {{0.f, 12.f, 10.f, 10.f}, Direction::Down, 2.f, false},
        {{0.f, 12.f, 10.f, 10.f}, Direction::Down, 3.f, true},
        {{0.f, 12.f, 10.f, 10.f}, Direction::Up, 3.f, false},
        {{0.f, -14.f, 10.f, 10.f}, Direction::Up, 5.f, true},
        {{-14.f, 0.f, 10.f, 10.f}, Direction::Left, 5.f, true},
        {{5.f, 5.f, 10.f, 10.f}, Direction::Up, 0.f, true},
        {{5.f, 5.f, 10.f, 10.f}, Direction::Down | Direction::Left, 0.f, false},
        {{5.f, 5.f, 10.f, 10.f}, 0u, 0.f, false},
        {{5.f, 5.f, 10.f, 10.f}, 16u, 0.f, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(::testing::PrintToString(each.b) + " direction " + std::to_string(each.direction) + " distance "
            + std::to_string(each.distance));
        EXPECT_EQ(dz::isPathBlocked(a, each.b, each.direction, each.distance), each.blocked);
    }
}

} // namespace
