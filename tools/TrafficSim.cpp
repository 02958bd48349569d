// Runs the city's traffic without a window and prints what it saw, one
// figure a line as "name: value":
//
//   dz-traffic-sim --map build/Resources/maps/Zarvello.json --minutes 10 --seed 1
//
// The same seed gives the same run. Messages about the road network go to
// the standard error stream.

#include <cstdint>
#include <iostream>
#include <string>

#include <boost/program_options.hpp>
#include <fmt/format.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "core/Logging.hpp"
#include "traffic/TrafficSimulation.hpp"

namespace {

namespace po = boost::program_options;

// Swaps whatever sinks the root logger holds for a single one on standard error. It has to run
// before the simulation is built, so that messages logged while the map loads can't mix with the
// figures.
void logToStandardError()
{
    initLogging("");
    // The figures own standard output.
    auto root = dz::log::rootLogger();
    root->sinks().clear();
    root->sinks().push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    // Info and debug messages are dropped; warnings and errors still show.
    spdlog::set_level(spdlog::level::warn);
}

void print(const dz::TrafficFigures& figures)
{
    std::cout << fmt::format("spawned: {}\n", figures.spawned) << fmt::format("left: {}\n", figures.left)
              << fmt::format("left per minute: {:.2f}\n", figures.leftPerMinute())
              << fmt::format("most alive: {}\n", figures.mostAlive) << fmt::format("overlaps: {}\n", figures.overlaps)
              << fmt::format("longest wait (s): {:.2f}\n", figures.longestWait.asSeconds())
              << fmt::format("deadlocks: {}\n", figures.deadlocks);
}

// Parses the options, runs the simulation and prints the figures only once it has returned, so a
// run that throws prints none. Errors are left to main.
int run(int argc, char** argv)
{
    po::options_description options("Options");
    options.add_options()("help,h", "show this help")(
        "map", po::value<std::string>()->required(), "the city's map file, e.g. Resources/maps/Zarvello.json")(
        "minutes", po::value<double>()->default_value(10.0), "simulated minutes")(
        "seed", po::value<std::uint32_t>()->default_value(1), "seed of every random choice");
    po::variables_map values;
    po::store(po::parse_command_line(argc, argv, options), values);
    // Help is looked for between store and notify because notify throws when the required --map is
    // absent; checked later, --help alone would fail.
    if (values.count("help") != 0) {
        std::cout << "Usage: dz-traffic-sim --map FILE [--minutes N] [--seed S]\n"
                     "Runs the city's traffic without a window and prints what it saw.\n\n"
                  << options;
        return 0;
    }
    po::notify(values);
    const double minutes = values["minutes"].as<double>();
    // Written as a negated comparison so that NaN is refused too. Exactly 1440 minutes is still
    // accepted.
    if (!(minutes > 0.0) || minutes > 24.0 * 60.0) {
        throw po::error("--minutes must be above 0 and at most a day");
    }
    logToStandardError();
    dz::TrafficSimulation simulation(values["map"].as<std::string>());
    // Minutes become seconds here: the default 10 gives 600, the longest run 86400.
    print(simulation.run(sf::seconds(static_cast<float>(minutes * 60.0)), values["seed"].as<std::uint32_t>()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Bad options and failures while running both end as one line on standard error and exit
    // status 1.
    try {
        return run(argc, argv);
    } catch (const po::error& error) {
        std::cerr << "dz-traffic-sim: " << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "dz-traffic-sim: " << error.what() << "\n";
        return 1;
    }
}
