/*
 * Drives the traffic simulation from two sides: as a separate program, judged by its exit status
 * and printed text, and as objects inside the test process, judged by their values. Where a map
 * file is needed, a test writes a small town into its own temporary folder and passes the path on,
 * so tests share no files. The program's standard error is merged into its output, so one string
 * holds both figures and complaints. The in-process tests cover repeatable runs, grounds and
 * vehicle kinds that have no pictures, and the cap on cars.
 */
#include "traffic/TrafficSimulation.hpp"

#include <sys/wait.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>

#include <boost/filesystem.hpp>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/Clock.hpp"
#include "support/Fifo.hpp"
#include "support/RunProgram.hpp"
#include "support/TempDir.hpp"
#include "traffic/TownKit.hpp"

namespace {

using nlohmann::json;

// A 40 x 30 tile town: a two-lane road across from west to east and back,
// and one down from the north, crossing it.
json crossTown()
{
    // An entry is a tile column, a tile row and a driving direction. Columns run from 0 to 39, so
    // "39,9,left" starts on the eastern edge, and the road down column 20 crosses rows 9 and 10.
    return dz::test::townMap(json::array({"0,10,right", "39,9,left", "20,0,down"}),
        json::array({"20,9,T0,single,single"}),
        json::array({dz::test::carKind("car", 32, 6, 9), dz::test::carKind("bus", 56, 4, 6)}));
}

using dz::test::runProgram;

// Splits at the first ": ", so "left per minute: 3.5" gives the key "left per minute" and the text
// "3.5". Lines without that separator are skipped, and a name printed twice keeps its last value.
std::map<std::string, std::string> figuresIn(const std::string& output)
{
    std::map<std::string, std::string> figures;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const auto colon = line.find(": ");
        if (colon != std::string::npos) {
            figures[line.substr(0, colon)] = line.substr(colon + 2);
        }
    }
    return figures;
}

TEST(TrafficSimulation, RunsWithoutADisplayAndPrintsOneFigureALine)
{
    const dz::test::TempDir folder;
    const auto map = dz::test::Town::writeFiles(folder, crossTown(), 40, 30);
    // No display at all: a graphics context would end the program.
    const auto [output, status] =
        runProgram(fmt::format("env -u DISPLAY '{}' --map '{}' --minutes 2 --seed 3 2>&1", DZ_TRAFFIC_SIM, map));
    ASSERT_EQ(status, 0) << output;
    const auto figures = figuresIn(output);
    for (const char* name :
        {"spawned", "left", "left per minute", "most alive", "overlaps", "longest wait (s)", "deadlocks"}) {
        SCOPED_TRACE(name);
        // Has to be an ASSERT: the at() calls below would throw on a figure that was not printed.
        ASSERT_EQ(figures.count(name), 1u) << output;
    }
    const auto spawned = std::stoul(figures.at("spawned"));
    const auto left = std::stoul(figures.at("left"));
    EXPECT_GT(left, 0u);
    // Cars still on the road when time runs out have spawned but not left, so the two figures need
    // not be equal.
    EXPECT_GE(spawned, left);
    EXPECT_LE(std::stoul(figures.at("most alive")), 25u);
    EXPECT_GT(std::stoul(figures.at("most alive")), 0u);
    // The run lasts two minutes, so 7 cars gone must print as about 3.5. The tolerance leaves room
    // for rounding in the printed text.
    EXPECT_NEAR(std::stod(figures.at("left per minute")), static_cast<double>(left) / 2.0, 0.01);
}

TEST(TrafficSimulation, RefusesBadArgumentsAndMissingFiles)
{
    const dz::test::TempDir folder;
    const auto map = dz::test::Town::writeFiles(folder, crossTown(), 40, 30);
    // In order: a run of no length, a seed that is not a number, no map at all, and a map path
    // where no file exists.
    const std::string cases[] = {
        fmt::format("--map '{}' --minutes 0", map),
        fmt::format("--map '{}' --seed many", map),
        "--minutes 3",
        fmt::format("--map '{}'", (folder / "maps/Nowhere.json").string()),
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments);
        const auto [output, status] = runProgram(fmt::format("'{}' {} 2>&1", DZ_TRAFFIC_SIM, arguments));
        EXPECT_NE(status, 0);
        // A nonzero status alone could also come from a crash or a program that did not start; the
        // prefix shows that the program itself reported the problem.
        EXPECT_NE(output.find("dz-traffic-sim: "), std::string::npos) << output;
    }
}

// Under a watchdog: a FIFO would block the program for good, and a picture
// header claiming 30000 x 30000 pixels would be decoded into gigabytes.
TEST(TrafficSimulation, AFifoOrAHugePictureIsRefusedNamingTheFile)
{
    const dz::test::TempDir folder;
    const auto map = dz::test::Town::writeFiles(folder, crossTown(), 40, 30);
    // Reads the files afresh on each call, so the same command serves both halves of the test. On
    // a hang, timeout ends the program after 20 seconds, and by force 5 seconds later, with a
    // status other than the 1 expected below.
    const auto run = [&map] {
        return runProgram(fmt::format("timeout -k 5 20 '{}' --map '{}' --minutes 1 2>&1", DZ_TRAFFIC_SIM, map));
    };
    std::string picture = folder.read("maps/Town.png");
    // A PNG stores its width at byte 16 and its height at byte 20, each as four bytes with the
    // highest first; 0x7530 is 30000. The explicit length 4 is needed because the text starts with
    // zero bytes, where a plain C string would end.
    for (const std::size_t at : {16u, 20u}) {
        picture.replace(at, 4, std::string("\x00\x00\x75\x30", 4));
    }
    folder.write("maps/Town.png", picture);
    const auto [huge, hugeStatus] = run();
    // The status is in the form wait() returns, so WEXITSTATUS means something only once WIFEXITED
    // holds.
    ASSERT_TRUE(WIFEXITED(hugeStatus)) << huge;
    EXPECT_EQ(WEXITSTATUS(hugeStatus), 1) << huge;
    EXPECT_NE(huge.find(fmt::format("the map picture '{}' is 30000x30000 pixels, more than the 64 megapixels",
                  (folder / "maps/Town.png").string())),
        std::string::npos)
        << huge;

    // The name must be free before a FIFO can be made there. The huge picture stays in place, so
    // the map file has to be refused before the picture is.
    boost::filesystem::remove(map);
    ASSERT_TRUE(dz::test::makeFifo(map));
    const auto [fifo, fifoStatus] = run();
    ASSERT_TRUE(WIFEXITED(fifoStatus)) << fifo;
    EXPECT_EQ(WEXITSTATUS(fifoStatus), 1) << fifo;
    EXPECT_NE(fifo.find(fmt::format("could not read the map file '{}': it is not a regular file", map)),
        std::string::npos)
        << fifo;
}

TEST(TrafficSimulation, AKindThatWouldNeverArriveIsRefusedNamingItAndTheMapFile)
{
    const dz::test::TempDir folder;
    auto crawler = dz::test::carKind("crawler", 32, 6, 9);
    crawler["speed"]["x"] = -2;
    const auto map = dz::test::Town::writeFiles(folder,
        dz::test::townMap(json::array({"0,10,right"}), json::array(), json::array({crawler})), 40, 30);
    const auto [output, status] = runProgram(fmt::format("'{}' --map '{}' 2>&1", DZ_TRAFFIC_SIM, map));
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find(fmt::format("map file '{}': vehicle 'crawler': speed \"x\" must be a number above 0, but is -2", map)),
        std::string::npos)
        << output;
}

TEST(TrafficSimulation, TheSameSeedGivesTheSameRun)
{
    const dz::test::TempDir folder;
    dz::TrafficSimulation simulation(dz::test::Town::writeFiles(folder, crossTown(), 40, 30));
    EXPECT_EQ(simulation.getMapSize(), sf::Vector2i(40, 30));
    const auto first = simulation.run(sf::seconds(90), 11);
    // Runs on the same object on purpose: anything the first run left behind would show up as a
    // difference here.
    const auto again = simulation.run(sf::seconds(90), 11);
    EXPECT_EQ(first.spawned, again.spawned);
    EXPECT_EQ(first.left, again.left);
    EXPECT_EQ(first.longestWait, again.longestWait);
    // Keeps the comparisons above from passing on two empty runs.
    EXPECT_GT(first.spawned, 0u);
    EXPECT_EQ(first.duration, sf::seconds(90));
}

TEST(TrafficSimulation, AGroundWithoutPictureKnowsItsTilesAndScale)
{
    struct Case {
        json background;
        sf::Vector2f scale;
        sf::FloatRect tiles;
    };
    // The rectangle counts tiles: 640 / 16 = 40 across and 480 / 8 = 60 down, whatever the scale.
    // Without "tiles" the results amount to 16-pixel tiles, 640 / 16 = 40 and 480 / 16 = 30, and
    // both "auto" and a missing scale give 1.
    const Case cases[] = {
        {{{"scale", {{"x", 2}, {"y", 3}}}, {"tiles", {{"x", 16}, {"y", 8}}}}, {2.f, 3.f}, {0.f, 0.f, 40.f, 60.f}},
        {{{"scale", "auto"}}, {1.f, 1.f}, {0.f, 0.f, 40.f, 30.f}},
        {json::object(), {1.f, 1.f}, {0.f, 0.f, 40.f, 30.f}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.background.dump());
        const dz::Background ground("Town", {{"background", entry.background}}, {640, 480});
        EXPECT_EQ(ground.getScale(), entry.scale);
        EXPECT_EQ(ground.getWorldTileRect(), entry.tiles);
        EXPECT_EQ(ground.getName(), "Town");
        ASSERT_NE(ground.getMapJson(), nullptr);
    }
}

TEST(TrafficSimulation, KindsWithoutPicturesKeepTheirHitBoxesOrTakeTheirFrame)
{
    const dz::test::TempDir folder;
    dz::ResourceManager resources(folder.path(), nullptr);
    auto plain = dz::test::carKind("plain", 32, 5, 5);
    // The reference matters: erasing from a copy would leave the hit boxes in plain.
    for (auto& state : plain["states"]) {
        state.erase("hitbox");
    }
    const auto map = dz::test::townMap(json::array(), json::array(), json::array({dz::test::carKind("bus", 56, 4, 6), plain}));
    const auto background = std::make_shared<dz::Background>("Town", map, sf::Vector2u{640, 480});
    const auto factory = dz::VehicleFactory::withoutPictures(resources, background, map);
    ASSERT_EQ(factory->getVehicleInfos().size(), 2u);
    const auto& bus = factory->getVehicleInfos()[0];
    EXPECT_EQ(bus.states.at("left").hitbox, dz::UnsignedRect(0, 0, 56, 16));
    EXPECT_EQ(bus.texturePointer, nullptr);
    const auto& frameSized = factory->getVehicleInfos()[1];
    EXPECT_EQ(frameSized.states.at("up").hitbox, dz::UnsignedRect(0, 0, 34, 34));

    auto climber = dz::test::carKind("climber", 32, 5, 5);
    // The name is checked even though no picture is going to be loaded.
    climber["texture"] = "../../car.png";
    EXPECT_THROW(dz::VehicleFactory::withoutPictures(
                     resources, background, dz::test::townMap(json::array(), json::array(), json::array({climber}))),
        std::runtime_error);
}

} // namespace

namespace {

TEST(TrafficSimulation, ARoadMadeForMeasuringKeepsTheCapItWasGiven)
{
    // Three roads in, cars entering during every fifth second: a cap of
    // two is reached at once, and the game's cap is never exceeded.
    const dz::test::TempDir folder;
    const dz::TrafficSimulation simulation(dz::test::Town::writeFiles(folder, crossTown(), 40, 30));
    const dz::ManualTime time;
    for (const std::size_t cap : {std::size_t{2}, dz::Traffic::MaxVehicles}) {
        SCOPED_TRACE(cap);
        const auto traffic = simulation.makeTraffic(cap);
        std::size_t most = 0;
        sf::Time now;
        // 3600 steps of 17 ms make about 61 simulated seconds, enough for a dozen of the
        // five-second rounds in which cars enter.
        for (int frame = 0; frame < 60 * 60; ++frame, now += sf::milliseconds(17)) {
            traffic->step(now, nullptr);
            most = std::max(most, traffic->getVehicles().size());
        }
        EXPECT_LE(most, cap);
        // With a cap of 2 both limits meet, so the peak must be exactly 2. A larger cap must let
        // at least 3 cars be on the road at once, which shows that the argument is really used.
        EXPECT_GE(most, std::min<std::size_t>(cap, 3));
    }
}

} // namespace
