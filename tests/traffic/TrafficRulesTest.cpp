#include "traffic/Traffic.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/Clock.hpp"
#include "core/RandomSource.hpp"
#include "support/SfmlPrinters.hpp"
#include "traffic/TownKit.hpp"
#include "traffic/Vehicle.hpp"

namespace {

using nlohmann::json;
using dz::test::carKind;
using dz::test::Town;
using dz::test::townMap;

// 32 world pixels a tile in every town of the kit.
constexpr float Tile = 32.f;
// The room a car keeps to the car ahead: half a tile.
constexpr float Gap = Tile / 2.f;
const sf::Time Frame = sf::milliseconds(17);
// Game time outside every fifth second: nothing spawns.
const sf::Time Quiet = sf::seconds(1.f);

std::string describe(const sf::FloatRect& box)
{
    return fmt::format("({}, {}, {} x {})", box.left, box.top, box.width, box.height);
}

// Whether any two cars' hit boxes overlap, and which.
std::optional<std::string> overlapping(const dz::Traffic& traffic)
{
    const auto& cars = traffic.getVehicles();
    for (std::size_t a = 0; a < cars.size(); ++a) {
        for (std::size_t b = a + 1; b < cars.size(); ++b) {
            if (cars[a]->getGlobalHitBox().intersects(cars[b]->getGlobalHitBox())) {
                return describe(cars[a]->getGlobalHitBox()) + " and " + describe(cars[b]->getGlobalHitBox());
            }
        }
    }
    return std::nullopt;
}

// A town with roads and cars of one speed, a manual clock, and a driver
// that steps the traffic frame by frame.
class TrafficRules : public ::testing::Test {
protected:
    void makeTown(const json& edges, const json& intersections, const json& turningPoints = json::array(),
        float speed = 5.f, int columns = 40, int rows = 30)
    {
        town = std::make_unique<Town>(
            townMap(edges, intersections, json::array({carKind("car", 32, speed, speed)}), turningPoints), columns,
            rows);
    }

    dz::Traffic& traffic() { return *town->traffic; }

    // A car on the route from entry point `entry`, where that route starts.
    std::shared_ptr<dz::Vehicle> addCar(std::size_t entry)
    {
        auto car = town->traffic->getFactory().createVehicle(entry);
        EXPECT_NE(car, nullptr);
        traffic().addVehicle(car);
        return car;
    }

    // Steps `frames` frames at game time `at`, checking after each that no
    // two cars overlap; `check` runs after every frame too.
    template <typename Check>
    void drive(int frames, sf::Time at, const sf::FloatRect* obstacle, Check check)
    {
        for (int frame = 0; frame < frames; ++frame) {
            time.advance(Frame);
            traffic().step(at, obstacle);
            const auto overlap = overlapping(traffic());
            ASSERT_FALSE(overlap) << "frame " << frame << ": " << *overlap;
            check();
        }
    }
    void drive(int frames, sf::Time at = Quiet, const sf::FloatRect* obstacle = nullptr)
    {
        drive(frames, at, obstacle, [] {});
    }

    dz::ManualTime time;
    std::unique_ptr<Town> town;
};

TEST_F(TrafficRules, ACarKeepsItsGapBehindTheCarAheadAndTheQueueMovesOffWhenThePlayerStepsAside)
{
    // Three cars in a row on a road east along row 10; the first runs into
    // the player at column 20.
    makeTown(json::array({"0,10,right", "4,10,right", "8,10,right"}), json::array());
    const auto last = addCar(0);
    const auto middle = addCar(1);
    const auto first = addCar(2);
    const sf::FloatRect player{20.f * Tile, 10.f * Tile, Tile, Tile};
    const float gap = Gap;

    drive(400, Quiet, &player, [] {});
    EXPECT_EQ(town->collisions, 1);
    EXPECT_EQ(first->getVehicleState(), dz::Vehicle::VehicleState::Blocked);
    // The queue stands closed up: each car waits within a step of its gap.
    const float step = 5.f * 2.f;
    for (const auto& [behind, ahead] : {std::pair{middle, first}, std::pair{last, middle}}) {
        const sf::FloatRect back = behind->getGlobalHitBox();
        const sf::FloatRect front = ahead->getGlobalHitBox();
        const float space = front.left - (back.left + back.width);
        EXPECT_GE(space, gap) << describe(back) << " behind " << describe(front);
        EXPECT_LT(space, gap + step) << describe(back) << " behind " << describe(front);
    }
    // And it stays so while the player stands there.
    const sf::Vector2f waiting[] = {middle->getPosition(), last->getPosition()};
    drive(60, Quiet, &player, [] {});
    EXPECT_EQ(middle->getPosition(), waiting[0]);
    EXPECT_EQ(last->getPosition(), waiting[1]);
    // The player steps aside: the whole queue drives on, still apart.
    const sf::Vector2f before[] = {first->getPosition(), middle->getPosition(), last->getPosition()};
    drive(30, Quiet, nullptr, [] {});
    EXPECT_GT(first->getPosition().x, before[0].x);
    EXPECT_GT(middle->getPosition().x, before[1].x);
    EXPECT_GT(last->getPosition().x, before[2].x);
    EXPECT_EQ(first->getVehicleState(), dz::Vehicle::VehicleState::Moving);
    // And they all leave the map in the end.
    drive(900);
    EXPECT_TRUE(traffic().getVehicles().empty());
    EXPECT_EQ(traffic().getLeftCount(), 3u);
}

TEST_F(TrafficRules, AFasterCarCatchesUpAndFollowsWithoutTouching)
{
    makeTown(json::array({"0,10,right", "6,10,right"}), json::array());
    const auto slow = addCar(1);
    slow->setSpeed(2.f);
    const auto fast = addCar(0);
    fast->setSpeed(12.f);
    float closest = 1e9f;
    drive(400, Quiet, nullptr, [&] {
        if (traffic().getVehicles().size() == 2) {
            closest = std::min(closest, slow->getGlobalHitBox().left
                    - (fast->getGlobalHitBox().left + fast->getGlobalHitBox().width));
        }
    });
    EXPECT_GE(closest, Gap);
    EXPECT_LT(closest, Gap + 24.f) << "the fast car never caught up";
}

TEST_F(TrafficRules, ANewCarEntersOnlyWhenItsEntryIsClear)
{
    // One entry: the first car of the burst takes it, the next waits until
    // the first has made room.
    makeTown(json::array({"0,10,right"}), json::array());
    std::size_t most = 0;
    drive(120, sf::seconds(5.f), nullptr, [&] { most = std::max(most, traffic().getVehicles().size()); });
    ASSERT_GE(traffic().getVehicles().size(), 2u) << "the entry was never used again";
    EXPECT_LT(most, 4u);
    const auto& cars = traffic().getVehicles();
    for (std::size_t index = 1; index < cars.size(); ++index) {
        const sf::FloatRect ahead = cars[index - 1]->getGlobalHitBox();
        const sf::FloatRect behind = cars[index]->getGlobalHitBox();
        EXPECT_GE(ahead.left - (behind.left + behind.width), Gap) << index;
    }
    EXPECT_EQ(traffic().getSpawnedCount(), cars.size());
}

TEST_F(TrafficRules, CarsComeInFromBeyondTheBorderAndLeaveCompletelyBeforeTheyAreDropped)
{
    struct Case {
        const char* entry;
        const char* across; // leaves the map at the far border
    };
    const Case cases[] = {
        {"0,10,right", "right"},
        {"39,10,left", "left"},
        {"12,0,down", "down"},
        {"12,29,up", "up"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.entry);
        makeTown(json::array({entry.entry}), json::array());
        const sf::FloatRect map{0.f, 0.f, 40.f * Tile, 30.f * Tile};
        // One frame of the spawning second brings exactly one car.
        time.advance(Frame);
        traffic().step(sf::seconds(5.f), nullptr);
        ASSERT_EQ(traffic().getVehicles().size(), 1u);
        const auto car = traffic().getVehicles().front();
        EXPECT_FALSE(car->getGlobalHitBox().intersects(map)) << "popped in at " << describe(car->getGlobalHitBox());
        bool wasOn = false;
        for (int frame = 0; frame < 2000 && !traffic().getVehicles().empty(); ++frame) {
            wasOn = wasOn || car->getGlobalHitBox().intersects(map);
            time.advance(Frame);
            traffic().step(Quiet, nullptr);
        }
        EXPECT_TRUE(wasOn);
        // Where it stood when it was dropped.
        EXPECT_FALSE(car->getGlobalHitBox().intersects(map)) << "dropped at " << describe(car->getGlobalHitBox());
        EXPECT_TRUE(traffic().getVehicles().empty());
        EXPECT_EQ(traffic().getLeftCount(), 1u);
    }
}

TEST_F(TrafficRules, OneCarAtATimeDrivesOnACrossingAndBothGetThrough)
{
    // A single-lane crossing at (20, 9): eastbound on row 10 from column 10,
    // southbound on column 20 from row 0. Cars of one speed reach it at once.
    const sf::FloatRect crossing{20.f * Tile, 9.f * Tile, 2.f * Tile, 2.f * Tile};
    const dz::RandomSource::Scope kept(dz::RandomSource::game());
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        dz::RandomSource::game().reseed(seed);
        makeTown(json::array({"10,10,right", "20,0,down"}), json::array({"20,9,CROSS,single,single"}));
        addCar(0);
        addCar(1);
        int mostOnCrossing = 0;
        drive(1200, Quiet, nullptr, [&] {
            const auto& cars = traffic().getVehicles();
            const int on = static_cast<int>(std::count_if(cars.begin(), cars.end(),
                [&](const auto& car) { return car->getGlobalHitBox().intersects(crossing); }));
            mostOnCrossing = std::max(mostOnCrossing, on);
        });
        EXPECT_EQ(mostOnCrossing, 1);
        EXPECT_EQ(traffic().getLeftCount(), 2u) << "a car got stuck";
    }
}

TEST_F(TrafficRules, NoCarEntersACrossingWithoutRoomBeyondIt)
{
    // A turning point that keeps the way east makes a crossing on row 10 at
    // column 25; a car stands held up by the player just beyond it.
    makeTown(json::array({"0,10,right", "28,10,right"}), json::array(), json::array({"25,10,right"}));
    const auto zones = traffic().getCrossingZones();
    ASSERT_EQ(zones.size(), 1u);
    const auto touchesCrossing = [&zones](const sf::FloatRect& box) { return zones[0].intersects(box); };
    const auto parked = addCar(1);
    ASSERT_FALSE(touchesCrossing(parked->getGlobalHitBox()));
    const auto coming = addCar(0);
    const sf::FloatRect player{29.f * Tile, 10.f * Tile, Tile, Tile};
    drive(600, Quiet, &player, [&] {
        ASSERT_FALSE(touchesCrossing(coming->getGlobalHitBox())) << describe(coming->getGlobalHitBox());
    });
    // It waits there for as long as the crossing is held.
    const sf::Vector2f waiting = coming->getPosition();
    drive(60, Quiet, &player, [] {});
    EXPECT_EQ(coming->getPosition(), waiting);
    EXPECT_GT(coming->getPosition().x, 18.f * Tile) << "it waits at the crossing, not far before it";
    // The player goes: the parked car drives off, and the other follows through.
    drive(900);
    EXPECT_EQ(traffic().getLeftCount(), 2u);
}

TEST_F(TrafficRules, CrossingsTooCloseForTheLongestCarBetweenThemAreOneZoneWithoutHoles)
{
    // Two T-junctions on column 20, rows 9 and 17: their zones reach down to
    // row 13.5 and 21.5, and between them a bus (three and a half tiles) does
    // not fit with its gap, though a car would. A car standing there,
    // outside both, would hold up the bus behind it in the lower one while it
    // waits for the upper one.
    town = std::make_unique<Town>(townMap(json::array({"20,0,down"}),
                                      json::array({"20,9,T90,single,single", "20,17,T90,single,single"}),
                                      json::array({carKind("car", 32, 5, 5), carKind("bus", 56, 4, 6)})),
        40, 30);
    const auto zones = traffic().getCrossingZones();
    ASSERT_EQ(zones.size(), 1u);
    const sf::FloatRect between{21.f * Tile, 14.f * Tile, Tile, 2.f * Tile};
    EXPECT_TRUE(zones[0].intersects(between)) << describe(zones[0]);
    // Far apart they stay two.
    town = std::make_unique<Town>(townMap(json::array({"20,0,down"}),
                                      json::array({"20,4,T90,single,single", "20,20,T90,single,single"}),
                                      json::array({carKind("car", 32, 5, 5), carKind("bus", 56, 4, 6)})),
        40, 30);
    EXPECT_EQ(traffic().getCrossingZones().size(), 2u);
}

} // namespace
