// The city's traffic on the real map, run by the program authors use:
// build/bin/dz-traffic-sim. Cars never overlap and nobody waits for ever.

#include <map>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "support/RunProgram.hpp"

namespace {

using dz::test::runProgram;

std::map<std::string, double> figuresIn(const std::string& output)
{
    std::map<std::string, double> figures;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const auto colon = line.find(": ");
        if (colon != std::string::npos) {
            figures[line.substr(0, colon)] = std::stod(line.substr(colon + 2));
        }
    }
    return figures;
}

TEST(CityTrafficSim, CarsNeverOverlapAndNeverWaitForEverOnTheCity)
{
    const std::string map = std::string(DZ_RESOURCE_DIR) + "/maps/Zarvello.json";
    // Three minutes: long enough for a car stuck for more than a minute to show.
    for (int seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        const auto [output, status] =
            runProgram(fmt::format("'{}' --map '{}' --minutes 3 --seed {} 2>&1", DZ_TRAFFIC_SIM, map, seed));
        ASSERT_EQ(status, 0) << output;
        const auto figures = figuresIn(output);
        ASSERT_EQ(figures.count("deadlocks"), 1u) << output;
        EXPECT_EQ(figures.at("overlaps"), 0.0) << output;
        EXPECT_EQ(figures.at("deadlocks"), 0.0) << output;
        EXPECT_GT(figures.at("spawned"), 0.0) << output;
        EXPECT_GT(figures.at("left"), 0.0) << output;
        EXPECT_LE(figures.at("most alive"), 25.0) << output;
        EXPECT_LE(figures.at("longest wait (s)"), 60.0) << output;
    }
}

} // namespace
